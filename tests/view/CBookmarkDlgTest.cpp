// SPDX-License-Identifier: GPL-3.0-or-later
#include "CBookmarkDlg.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

// Drives the bookmark name dialog with simulated keys, once to acceptance and once to
// cancellation, and reads the outcome from result() and GetText(). Each case builds its own dialog
// in its own block, so nothing typed in the first can reach the second.
TEST(BookmarkDlg, EnterTakesTheTextCtrlEnterStartsALineAndCancelKeepsTheOldOne)
{
    {
        CBookmarkDlg dialog("重命名书签", "Глава 1");
        EXPECT_EQ(dialog.windowTitle(), "重命名书签");
        EXPECT_EQ(dialog.GetEdit()->toPlainText(), "Глава 1");
        dialog.show();
        QTest::keyClicks(dialog.GetEdit(), "Intro");
        QTest::keyClick(dialog.GetEdit(), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(dialog.GetEdit(), "duction");
        QTest::keyClick(dialog.GetEdit(), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The old text was selected and typed over.
        EXPECT_EQ(dialog.GetText(), "Intro\nduction");
    }
    {
        CBookmarkDlg dialog("重命名书签", "Глава 1");
        dialog.show();
        QTest::keyClicks(dialog.GetEdit(), "Something else");
        // The edit has been typed over by now, so the old name shows that GetText() ignores
        // unconfirmed text.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.GetText(), "Глава 1");
    }
}
