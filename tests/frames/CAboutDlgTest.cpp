// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the about box: its texts, the look of the links and what they and the donation
// button open.
#include "CAboutDlg.h"

#include "BrowserStandIn.h"
#include "CMyBitmapButton.h"
#include "StringTable.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The first test reads the dialog without showing it; the second shows it, clicks its links and
// buttons and compares the addresses recorded by test::BrowserStandIn in the order of the clicks.
// Addresses and version are expected as LoadString gives them, so the tests follow the string
// table.
TEST(AboutDlg, ShowsTheNameAndVersionAndBlueUnderlinedLinks)
{
    CAboutDlg dialog;
    EXPECT_EQ(dialog.GetVersionLabel()->text(), QStringLiteral("Folioscope ") + LoadString(262));
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("关于 Folioscope"));
    for (QLabel* link : {dialog.GetHomePageLink(), dialog.GetLibraryLink()}) {
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 204));
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(dialog.GetHomePageLink()->text(), LoadString(217));
    EXPECT_EQ(dialog.GetLibraryLink()->text(), LoadString(218));
    EXPECT_FALSE(dialog.GetDonationButton()->GetBitmap().isNull());
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    // The close button is the one QPushButton, so the donation button is of another kind. The
    // findChild call without a name in the next test relies on this.
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), QString::fromUtf8("关闭"));
}

TEST(AboutDlg, LinksAndTheDonationButtonOpenTheirAddresses)
{
    // Declared before the dialog, the recorder is in place for the clicks and is destroyed after
    // it.
    test::BrowserStandIn browser;
    CAboutDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.GetHomePageLink(), Qt::LeftButton);
    QTest::mouseClick(dialog.GetLibraryLink(), Qt::RightButton); // not a click that opens
    QTest::mouseClick(dialog.GetLibraryLink(), Qt::LeftButton);
    QTest::mouseClick(dialog.GetDonationButton(), Qt::LeftButton);
    EXPECT_EQ(browser.Opened(), (QStringList{LoadString(217), LoadString(218), LoadString(219)}));

    dialog.findChild<QPushButton*>()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
