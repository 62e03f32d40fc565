// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's commands on one whole page: its information, and exporting it or the
// rectangle selected on it as a bitmap file.
#include "CDIB.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "CMyFileDialog.h"
#include "CommandIds.h"
#include "DecodedPage.h"
#include "DjVuSource.h"
#include "FatalErrorGuard.h"
#include "PageDescriptionText.h"
#include "PageRenderer.h"
#include "StringIds.h"
#include "StringTable.h"
#include "WaitCursor.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

namespace {

// The name suffix of an exported selection.
constexpr char kSelectionSuffix[] = "-sel";

} // namespace

QString CDjVuView::ExportFileName(int page, bool selection)
{
    return QStringLiteral("p%1%2.bmp")
        .arg(page + 1, 4, 10, QLatin1Char('0'))
        .arg(selection ? QLatin1String(kSelectionSuffix) : QLatin1String());
}

bool CDjVuView::OnExportCommand(int id)
{
    switch (id) {
    case ID_PAGE_INFORMATION:
        OnPageInformation();
        return true;
    case ID_EXPORT_PAGE:
        OnExportPage(false);
        return true;
    case ID_EXPORT_SELECTION:
        OnExportPage(true);
        return true;
    default:
        return false;
    }
}

bool CDjVuView::OnUpdateExportCommand(int id, CommandState& state)
{
    switch (id) {
    case ID_PAGE_INFORMATION:
    case ID_EXPORT_PAGE:
        // They act on the page of the context menu, and do nothing without one.
        return true;
    case ID_EXPORT_SELECTION:
        state.enabled = !m_rectSelection.IsEmpty();
        return true;
    default:
        return false;
    }
}

void CDjVuView::ShowErrorBox(int text)
{
    QMessageBox box(QMessageBox::Critical, LoadString(IDS_APP_TITLE), LoadString(text),
                    QMessageBox::Ok, this);
    box.exec();
}

std::unique_ptr<CDIB> CDjVuView::RenderAsShown(int page, const DecodedPage* decoded,
                                               Size size) const
{
    if (m_render)
        return m_render(page, decoded, size, m_displaySettings, m_displayMode, m_rotation);
    return RenderPage(decoded, size, m_displaySettings, m_displayMode, m_rotation);
}

void CDjVuView::OnPageInformation()
{
    const int page = m_contextPage;
    if (page < 0 || page >= GetPageCount())
        return;
    QString text;
    bool decoded = false;
    try {
        const WaitCursor wait;
        decoded = m_source->GetPage(page, nullptr) != nullptr;
        if (decoded)
            text = PageInformationText(m_source->GetPageDescription(page));
    } catch (...) {
        ReportRenderingFault();
        return;
    }
    if (!decoded) {
        ShowErrorBox(IDS_DECODE_ERROR);
        return;
    }
    QMessageBox box(QMessageBox::Information, LoadString(IDS_APP_TITLE), text, QMessageBox::Ok,
                    this);
    // Names in a document are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    // The chunks are a table in tab-separated columns: the box is made as wide as its longest
    // line (within the screen) instead of wrapping lines into the columns.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text() != text)
            continue;
        label->setWordWrap(false);
        const int screenWidth = screen() ? screen()->availableGeometry().width() : 1024;
        label->setMinimumWidth(std::min(label->sizeHint().width(), screenWidth * 3 / 4));
    }
    box.exec();
}

void CDjVuView::OnExportPage(bool selection)
{
    if (selection && m_rectSelection.IsEmpty())
        return;
    const int page = selection ? m_rectSelection.page : m_contextPage;
    if (page < 0 || page >= GetPageCount())
        return;
    const Rect selected = m_rectSelection.rect;

    const std::optional<QString> path = CMyFileDialog::GetSaveFileName(
        this, LoadString(IDS_EXPORT_PAGE_TITLE), ExportFileName(page, selection),
        QStringLiteral("bmp"), LoadString(IDS_BITMAP_FILTER),
        QFileInfo(m_source->GetFileName()).absolutePath());
    setFocus();
    if (!path)
        return;

    int failure = 0;
    try {
        const WaitCursor wait;
        if (!GetPage(page).info.infoLoaded) {
            ReadPageInfo(page);
            ScheduleLayout();
        }
        const std::shared_ptr<DecodedPage> decoded = m_source->GetPage(page, nullptr);
        if (!decoded) {
            failure = IDS_DECODE_ERROR;
        } else {
            // The whole page at its own resolution, as the view turns and shows it; the zoom
            // plays no part.
            const Size size = RotatedSize(page);
            std::unique_ptr<CDIB> bitmap = RenderAsShown(page, decoded.get(), size);
            if (selection && bitmap && bitmap->HasBitmap()) {
                const Rect area = ::PageToScreenCoords(selected, size, OwnSize(page), size,
                                                       TotalRotationOf(page), true);
                bitmap = bitmap->Crop(area);
            }
            if (!bitmap || !bitmap->HasBitmap()) {
                failure = IDS_RENDER_ERROR;
            } else {
                // Bilevel pages go out with one bit per pixel, few greys with four.
                if (std::unique_ptr<CDIB> reduced = bitmap->ReduceColors();
                    reduced && reduced->HasBitmap())
                    bitmap = std::move(reduced);
                // A file that cannot be written is reported, where nothing was said before.
                if (!bitmap->Save(*path))
                    failure = IDS_SAVE_FAILED;
            }
        }
    } catch (...) {
        ReportRenderingFault();
        return;
    }
    if (failure != 0)
        ShowErrorBox(failure);
}
