// SPDX-License-Identifier: GPL-3.0-or-later
// The about box.
#include "CAboutDlg.h"

#include "CMyBitmapButton.h"
#include "DialogTexts.h"
#include "StringIds.h"
#include "StringTable.h"
#include "TextFormat.h"
#include "WebAddress.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the about box entirely in the constructor and keeps little state afterwards. Texts come
// from DialogText by dialog and item number, or from the string table through LoadString, and are
// placed in nested layouts: icon beside text, with the button row below. The web links and the
// donation button both end in OpenWebAddress. Qt's parent links own the widgets, so the member
// pointers are plain references for the getters.
constexpr int kDialogId = 100;
constexpr int kCreditsText = -1;
constexpr int kLicenceText = -2;
constexpr int kHomePageText = -3;
constexpr int kLibraryText = -4;
constexpr int kDonationText = -5;
constexpr int kDonationButton = 1058;

constexpr int kIconSize = 64;
constexpr QSize kDonationBitmapSize(48, 28);
const QString kDonationBitmap = QStringLiteral(":/bitmaps/donate.svg"); // bitmap 153
constexpr int kTextWidth = 380;
constexpr QRgb kLinkColor = qRgb(0, 0, 204);

/// A text that opens a web address when it is clicked with the left button: blue and
/// underlined, with the hand cursor, the address as its tooltip.
class LinkLabel : public QLabel
{
public:
    // One string serves as the visible text, the tooltip and the target that a click opens.
    LinkLabel(const QString& address, QWidget* parent) : QLabel(address, parent), m_address(address)
    {
        QFont font = QApplication::font();
        font.setUnderline(true);
        setFont(font);
        // Works on a copy, since palette() gives read access only; changing just WindowText leaves
        // the other colors as inherited.
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, QColor(kLinkColor));
        setPalette(palette);
        setCursor(Qt::PointingHandCursor);
        setToolTip(address);
    }

protected:
    // A click of the user (main thread).
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The position is checked on release, so a press that is dragged off the label and let go
        // elsewhere opens nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            OpenWebAddress(m_address);
        QLabel::mouseReleaseEvent(event);
    }

private:
    QString m_address;
};

// The fixed width gives wrapped text a definite height, from which the fixed-size dialog can work
// out its own.
QLabel* MakeText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFixedWidth(kTextWidth);
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(DialogText(kDialogId, kDialogCaption));

    auto* icon = new QLabel(this);
    // The size is in logical pixels: at a device pixel ratio of 2 the icon is asked for 128 by 128
    // pixels and still takes up 64 by 64 in the layout.
    icon->setPixmap(
        QApplication::windowIcon().pixmap(QSize(kIconSize, kIconSize), devicePixelRatio()));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    m_version = new QLabel(
        ReplaceConversion(LoadString(IDS_NAME_AND_VERSION), LoadString(IDS_VERSION)), this);
    QFont bold = QApplication::font();
    bold.setBold(true);
    m_version->setFont(bold);

    m_homePage = new LinkLabel(LoadString(IDS_HOME_PAGE_ADDRESS), this);
    m_libraryPage = new LinkLabel(LoadString(IDS_LIBRARY_ADDRESS), this);
    auto* links = new QGridLayout;
    links->addWidget(new QLabel(DialogText(kDialogId, kHomePageText), this), 0, 0);
    links->addWidget(m_homePage, 0, 1);
    links->addWidget(new QLabel(DialogText(kDialogId, kLibraryText), this), 1, 0);
    links->addWidget(m_libraryPage, 1, 1);
    links->setColumnStretch(1, 1);

    m_donation = new CMyBitmapButton(this);
    m_donation->SetBitmap(QIcon(kDonationBitmap).pixmap(kDonationBitmapSize, devicePixelRatio()));
    const QString donationName = DialogText(kDialogId, kDonationButton);
    m_donation->setToolTip(donationName);
    // The button shows a picture, so screen readers need its name as text.
    m_donation->setAccessibleName(donationName);
    // The address is looked up at the click, unlike those of the two link labels, which are read
    // once when the box is built.
    connect(m_donation, &QAbstractButton::clicked, this,
            [] { OpenWebAddress(LoadString(IDS_DONATION_ADDRESS)); });
    auto* donationText = new QLabel(DialogText(kDialogId, kDonationText), this);
    donationText->setWordWrap(true);
    auto* donation = new QHBoxLayout;
    donation->addWidget(donationText, 1);
    donation->addWidget(m_donation, 0, Qt::AlignVCenter);

    auto* text = new QVBoxLayout;
    text->addWidget(m_version);
    text->addWidget(MakeText(DialogText(kDialogId, kCreditsText), this));
    text->addWidget(MakeText(DialogText(kDialogId, kLicenceText), this));
    text->addLayout(links);
    text->addLayout(donation);

    auto* body = new QHBoxLayout;
    body->addWidget(icon, 0, Qt::AlignTop);
    body->addSpacing(8);
    body->addLayout(text, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close =
        buttons->addButton(DialogText(kDialogId, kDialogOk), QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // Ties the dialog to the size its layout asks for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // With the focus here from the start, Space closes the box as well as Enter.
    close->setFocus(Qt::OtherFocusReason);
}
