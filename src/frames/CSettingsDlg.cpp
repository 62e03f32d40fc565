// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog.
#include "CSettingsDlg.h"

#include "CSettingsPage.h"
#include "StringIds.h"
#include "StringTable.h"
#include "TextFormat.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Builds a tabbed sheet from the pages handed to it and fixes its size once the contents are
// known. The tab widget takes over the pages, while m_pages keeps plain pointers to them in the
// same order. The credit label stays outside the layout, so the constructor reserves width for it
// and PlaceCreditLabel positions it by hand on each resize and show.
constexpr int kCreditPointSize = 7;
constexpr int kCreditGap = 5; // to the OK button and to the bottom edge

} // namespace

CSettingsDlg::CSettingsDlg(std::vector<std::unique_ptr<CSettingsPage>> pages, int activePage,
                           QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(LoadString(IDS_SETTINGS_TITLE));
    m_tabs = new QTabWidget(this);
    for (std::unique_ptr<CSettingsPage>& page : pages) {
        m_pages.push_back(page.get());
        // Read into a variable first: inside the addTab call, release() could be evaluated before
        // the title is read and leave page null.
        const QString title = page->GetTitle();
        m_tabs->addTab(page.release(), title);
    }
    // Without pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (!m_pages.empty())
        m_tabs->setCurrentIndex(std::clamp(activePage, 0, static_cast<int>(m_pages.size()) - 1));

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CSettingsDlg::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CSettingsDlg::reject);

    m_credit = new QLabel(
        ReplaceConversion(LoadString(IDS_SETTINGS_CREDITS), LoadString(IDS_VERSION)), this);
    QFont font = QApplication::font();
    font.setPointSize(kCreditPointSize);
    m_credit->setFont(font);
    QPalette palette = m_credit->palette();
    // Set for every colour group, so the text looks grey although the label is enabled.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Disabled, QPalette::Text));
    m_credit->setPalette(palette);
    m_credit->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_buttons);

    // A sheet of fixed size, with room for the credit label beside the buttons.
    const QMargins margins = layout->contentsMargins();
    // The layout does not know the label, so sizeHint leaves it out. With margins of 9, a label of
    // 200 and buttons of 170, the sheet must be at least 9 + 200 + 5 + 170 + 9 = 393 wide.
    const int creditWidth = margins.left() + m_credit->sizeHint().width() + kCreditGap +
                            m_buttons->sizeHint().width() + margins.right();
    const QSize hint = sizeHint();
    setFixedSize(std::max(hint.width(), creditWidth), hint.height());
}

CSettingsDlg::~CSettingsDlg() = default;

// Also an index into m_pages; -1 when there are no pages.
int CSettingsDlg::GetActivePage() const
{
    return m_tabs->currentIndex();
}

void CSettingsDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceCreditLabel();
}

void CSettingsDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PlaceCreditLabel();
}

void CSettingsDlg::PlaceCreditLabel()
{
    // Brings pending layout changes into effect, as the button positions read below would
    // otherwise be out of date.
    layout()->activate();
    // OK is the leftmost button where buttons read OK, cancel; where the desktop puts cancel
    // first, the label stops before that one.
    int buttonsLeft = width();
    int buttonsTop = height();
    for (const QAbstractButton* button : m_buttons->buttons()) {
        const QPoint topLeft = button->mapTo(this, QPoint(0, 0));
        buttonsLeft = std::min(buttonsLeft, topLeft.x());
        buttonsTop = std::min(buttonsTop, topLeft.y());
    }
    const int left = m_tabs->geometry().left();
    // A QRect made from two points includes both, hence the -1: at a height of 400 the last row is
    // 394, which leaves rows 395 to 399 free.
    m_credit->setGeometry(QRect(QPoint(left, buttonsTop),
                                QPoint(buttonsLeft - kCreditGap - 1, height() - kCreditGap - 1)));
    // The button box can reach across the label's area, so the label must lie on top.
    m_credit->raise();
}
