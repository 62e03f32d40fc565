// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog's preview: the page (or two, or the selection) placed on the chosen paper.
#include "AppSettings.h"
#include "CPrintDlg.h"
#include "ContentBounds.h"
#include "DecodedPage.h"
#include "PrintPage.h"
#include "SystemColors.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

/// The paper (portrait size w × h) fitted into area keeping its aspect ratio, centred.
Rect FitPaper(const Rect& area, int w, int h)
{
    long long width = area.Width();
    long long height = area.Height();
    // The cross products compare the two aspect ratios without dividing: if the area is relatively
    // wider than the paper, its height limits the size, otherwise its width does. For an area of
    // 200 × 300 and paper of 2100 × 2970, 594000 is not above 630000, so the width stays 200 and
    // the height becomes 282. Both w and h must be above zero, since either may be the divisor.
    if (width * h > height * w)
        width = height * w / h;
    else
        height = width * h / w;
    const int left = area.left + static_cast<int>((area.Width() - width) / 2);
    const int top = area.top + static_cast<int>((area.Height() - height) / 2);
    return {left, top, left + static_cast<int>(width), top + static_cast<int>(height)};
}

} // namespace

// Gives null for a page outside the document, so callers may ask for the page after the last one
// without checking first.
std::shared_ptr<DecodedPage> CPrintDlg::PreviewPage(int page)
{
    if (!m_source || page < 0 || page >= m_source->GetPageCount())
        return nullptr;
    // Each page is decoded once for the dialog's life, also when that fails.
    const auto it = m_previewPages.find(page);
    if (it != m_previewPages.end())
        return it->second;
    return m_previewPages[page] = m_source->GetPage(page, nullptr);
}

// The bounds depend on the decoded page alone, so they stay valid when settings, paper or printer
// change. A page that can't be decoded gives no bounds and leaves no entry.
std::optional<Rect> CPrintDlg::ContentBoundsOf(int page)
{
    const auto it = m_contentBounds.find(page);
    if (it != m_contentBounds.end())
        return it->second;
    const std::shared_ptr<DecodedPage> decoded = PreviewPage(page);
    if (!decoded)
        return std::nullopt;
    return m_contentBounds[page] = FindContentBounds(decoded.get());
}

// Redraws everything from the settings, range and sheet geometry held by the dialog, so these must
// be up to date before the call. Without a printer or a matching paper the label shows the plain
// background.
void CPrintDlg::UpdatePreview()
{
    if (!m_previewLabel)
        return;
    const QSize size = m_previewLabel->size();
    m_previewImage = QImage(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    m_previewImage.fill(GetSystemQColor(SystemColor::ButtonFace));
    const PaperInfo* paper = nullptr;
    for (const PaperInfo& candidate : m_papers) {
        if (candidate.code == m_settings.paper)
            paper = &candidate;
    }
    // Sizes above zero are needed here because the fitting and the scale divide by them.
    if (m_printer && paper && paper->width > 0 && paper->height > 0) {
        QPainter dc(&m_previewImage);
        int paperWidth = paper->width;
        int paperHeight = paper->height;
        if (m_settings.landscape)
            std::swap(paperWidth, paperHeight);
        // One pixel is kept free at the left and top for the frame, and six at the right and
        // bottom for the shadow: in a label 200 wide the sheet ends at 194 at most and its shadow
        // at 200.
        const Rect sheet =
            FitPaper({1, 1, size.width() - 6, size.height() - 6}, paperWidth, paperHeight);
        dc.fillRect(sheet.Translated(6, 6).ToQRect(), GetSystemQColor(SystemColor::ButtonShadow));
        dc.fillRect(sheet.ToQRect(), GetSystemQColor(SystemColor::Window));
        dc.setPen(GetSystemQColor(SystemColor::WindowFrame));
        dc.drawRect(sheet.left - 1, sheet.top - 1, sheet.Width() + 1, sheet.Height() + 1);

        // Preview pixels per millimetre, as paper sizes are in tenths of a millimetre: 210 pixels
        // for 2100 tenths give 1.0. One value serves both directions because the sheet keeps the
        // paper's aspect ratio.
        const double scale = sheet.Width() * 10.0 / paperWidth;
        Rect area = sheet;
        const SheetGeometry& g = m_geometry;
        // Shrinks the area to what the printer can reach, by proportion from device units. With a
        // sheet 210 pixels wide, a physical width of 2100, an offset of 50 and a printable width
        // of 1980, the left edge moves in by 5 and the right by 7. The geometry already follows
        // the record's orientation, so it is not swapped here.
        if (!m_settings.ignorePrinterMargins && g.physicalWidth > 0 && g.physicalHeight > 0) {
            const long long w = sheet.Width();
            const long long h = sheet.Height();
            area.left += static_cast<int>(w * g.physicalOffsetX / g.physicalWidth);
            area.top += static_cast<int>(h * g.physicalOffsetY / g.physicalHeight);
            area.right -= static_cast<int>(
                w * (g.physicalWidth - g.printableWidth - g.physicalOffsetX) / g.physicalWidth);
            area.bottom -= static_cast<int>(
                h * (g.physicalHeight - g.printableHeight - g.physicalOffsetY) / g.physicalHeight);
        }

        const DisplaySettings& display = GetAppSettings().displaySettings;
        // A crop passed in takes precedence over the content bounds. A page that can't be decoded
        // leaves its part of the sheet empty.
        const auto place = [&](int page, const Rect& target, std::optional<Rect> crop) {
            const std::shared_ptr<DecodedPage> decoded = PreviewPage(page);
            if (!decoded)
                return;
            // The content bounds are found once per page: they are the crop clip content makes.
            if (!crop && m_settings.clipContent)
                crop = ContentBoundsOf(page);
            PrintPage(dc, *decoded, m_rotation, m_mode, target, scale, scale, m_settings, display,
                      crop, true);
        };
        // A selection is placed alone from its own page, even when two pages per sheet are set.
        if (m_range == RangeSelection && m_selection) {
            place(m_selection->page, area, m_selection->rect);
        } else if (!m_settings.twoPages) {
            place(m_page, area, std::nullopt);
        } else {
            const auto [first, second] = SheetHalves(area, m_settings.landscape);
            place(m_page, first, std::nullopt);
            // After the last page this draws nothing and the second half stays blank.
            place(m_page + 1, second, std::nullopt);
        }
    }
    // The painter's block has ended by now, so the image is complete when it is converted.
    m_previewLabel->setPixmap(QPixmap::fromImage(m_previewImage));
}
