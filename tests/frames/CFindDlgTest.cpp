// SPDX-License-Identifier: GPL-3.0-or-later
// The find dialog: its start from the last search, its buttons, the search history, the
// progress of find all and closing it.
#include "CFindDlg.h"

#include "AppSettings.h"
#include "CommandIds.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The tests work a CFindDlg through its widgets and compare what has to agree: the list of its
// box, the search kept in GetAppSettings() and the signals it emits. A search click records its
// text and emits SearchRequested with a command number; a slot in the test plays the command.
// BeginFindAll hands the dialog a cancel callback and EndFindAll ends that state, while closing or
// destroying the dialog in between runs the callback.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

class FindDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppSettings& settings = GetAppSettings();
        // The settings are shared by the whole program, so the defaults go in first to remove what
        // an earlier test left. The dialog takes its start from them, so this has to happen before
        // one is made.
        settings = AppSettings();
        settings.findText = QStringLiteral("quick");
        settings.matchCase = true;
        settings.searchHistory = {QStringLiteral("quick"), QStringLiteral("fox")};
    }
};

TEST_F(FindDialog, StartsWithTheLastSearchAndOffersItsButtonsForAText)
{
    CFindDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("查找"));
    EXPECT_EQ(dialog.GetTextBox()->currentText(), QStringLiteral("quick"));
    EXPECT_EQ(Items(dialog.GetTextBox()), GetAppSettings().searchHistory);
    EXPECT_TRUE(dialog.GetMatchCaseBox()->isChecked());
    EXPECT_EQ(dialog.GetMatchCaseBox()->text(), QString::fromUtf8("大小写匹配(&C)"));
    EXPECT_EQ(dialog.GetFindNextButton()->text(), QString::fromUtf8("查找下一处(&F)"));
    EXPECT_TRUE(dialog.GetFindNextButton()->isDefault());
    EXPECT_EQ(dialog.GetFindAllButton()->text(), QString::fromUtf8("查找所有(&A)"));
    EXPECT_EQ(dialog.GetCloseButton()->text(), QString::fromUtf8("关闭"));
    // The dialog is not shown here, and isVisible would be false for its children whatever their
    // own state; isHidden tells whether the label itself was hidden.
    EXPECT_TRUE(dialog.GetProgressLabel()->isHidden());
    EXPECT_EQ(dialog.GetFindText(), QStringLiteral("quick"));
    EXPECT_TRUE(dialog.IsMatchCase());
    // The box completes nothing and adds nothing of itself.
    EXPECT_EQ(dialog.GetTextBox()->completer(), nullptr);
    // With another policy QComboBox would add the typed text itself on Return, and the list would
    // no longer mirror the history.
    EXPECT_EQ(dialog.GetTextBox()->insertPolicy(), QComboBox::NoInsert);

    // The empty text switches the buttons off first, so that the single character has to switch
    // them on again.
    for (const QString& text : {QString(), QStringLiteral("a")}) {
        dialog.GetTextBox()->setEditText(text);
        EXPECT_EQ(dialog.GetFindNextButton()->isEnabled(), !text.isEmpty());
        EXPECT_EQ(dialog.GetFindAllButton()->isEnabled(), !text.isEmpty());
    }
}

TEST_F(FindDialog, ASearchPutsItsTextFirstInTheHistoryAndAsksForItsCommand)
{
    CFindDlg dialog;
    QSignalSpy requests(&dialog, &CFindDlg::SearchRequested);
    dialog.GetTextBox()->setEditText(QStringLiteral("fox"));
    dialog.GetMatchCaseBox()->setChecked(false);
    QTest::mouseClick(dialog.GetFindNextButton(), Qt::LeftButton);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0][0].toInt(), ID_FIND_NEXT);
    EXPECT_EQ(dialog.GetFindText(), QStringLiteral("fox"));
    EXPECT_FALSE(dialog.IsMatchCase());
    const QStringList expected{QStringLiteral("fox"), QStringLiteral("quick")};
    // fox was already second in the history, so it moves to the front and is not listed twice:
    // quick, fox becomes fox, quick.
    EXPECT_EQ(GetAppSettings().searchHistory, expected);
    EXPECT_EQ(Items(dialog.GetTextBox()), expected);
    EXPECT_EQ(GetAppSettings().findText, QStringLiteral("fox"));

    // Find all shows its progress while the command runs; without a find all to follow it is
    // hidden again, and with one it stays until that ends.
    QString progress;
    // Chooses what the slot below does: false leaves the request without a find all, true starts
    // one from inside the signal.
    bool begin = false;
    // The slot runs within the click, so progress catches the label as it is while the command
    // runs. A hidden label is stored as an empty string, so the comparison below checks visibility
    // and text together.
    QObject::connect(&dialog, &CFindDlg::SearchRequested, &dialog, [&](int command) {
        EXPECT_EQ(command, ID_FIND_ALL);
        progress =
            dialog.GetProgressLabel()->isHidden() ? QString() : dialog.GetProgressLabel()->text();
        if (begin)
            dialog.BeginFindAll([] {});
    });
    dialog.GetTextBox()->setEditText(QStringLiteral("brown"));
    QTest::mouseClick(dialog.GetFindAllButton(), Qt::LeftButton);
    EXPECT_EQ(progress, QString::fromUtf8("查找"));
    EXPECT_TRUE(dialog.GetProgressLabel()->isHidden());
    EXPECT_EQ(GetAppSettings().searchHistory.front(), QStringLiteral("brown"));
    begin = true;
    QTest::mouseClick(dialog.GetFindAllButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.GetProgressLabel()->isHidden());
    dialog.SetProgressText(QStringLiteral("page 3"));
    EXPECT_EQ(dialog.GetProgressLabel()->text(), QStringLiteral("page 3"));
    dialog.EndFindAll();
    EXPECT_TRUE(dialog.GetProgressLabel()->isHidden());
}

// Three ways of closing have to end alike: the dialog hidden, one cancel and one Closed signal.
TEST_F(FindDialog, ClosingHidesItAndCancelsTheFindAllInProgress)
{
    struct Case
    {
        const char* how;
        std::function<void(CFindDlg&)> close;
    };
    const Case cases[] = {
        {"Esc", [](CFindDlg& d) { QTest::keyClick(d.GetTextBox()->lineEdit(), Qt::Key_Escape); }},
        {"the close button",
         [](CFindDlg& d) { QTest::mouseClick(d.GetCloseButton(), Qt::LeftButton); }},
        {"the window's close box", [](CFindDlg& d) { d.close(); }},
    };
    CFindDlg dialog;
    QSignalSpy closed(&dialog, &CFindDlg::Closed);
    for (const Case& c : cases) {
        dialog.ShowAndActivate();
        ASSERT_TRUE(dialog.isVisible());
        int cancels = 0;
        // The callback answers with EndFindAll, so the next way of closing starts without a find
        // all left over.
        dialog.BeginFindAll([&] {
            ++cancels;
            dialog.EndFindAll();
        });
        c.close(dialog);
        EXPECT_FALSE(dialog.isVisible()) << c.how;
        EXPECT_EQ(cancels, 1) << c.how;
    }
    EXPECT_EQ(closed.size(), 3);

    // A new find all cancels the one before; destroying the dialog cancels its find all.
    int cancels = 0;
    {
        CFindDlg other;
        other.BeginFindAll([&] { ++cancels; });
        // Adding 10 instead of 1 shows which callback ran: 1 after the replacement means the first
        // one, and 11 after the block means that each ran once.
        other.BeginFindAll([&] { cancels += 10; });
        EXPECT_EQ(cancels, 1);
    }
    EXPECT_EQ(cancels, 11);
}

TEST_F(FindDialog, TheListFollowsTheHistoryWhenShownOrActivatedKeepingTheTypedText)
{
    CFindDlg dialog;
    dialog.GetTextBox()->setEditText(QStringLiteral("typed"));
    // The history changes behind the dialog's back, so its list is out of date until it is shown.
    GetAppSettings().searchHistory = {QStringLiteral("new"), QStringLiteral("older")};
    dialog.ShowAndActivate();
    EXPECT_EQ(Items(dialog.GetTextBox()), GetAppSettings().searchHistory);
    EXPECT_EQ(dialog.GetTextBox()->currentText(), QStringLiteral("typed"));
    // The focus comes once the window has been activated, which may take some turns of the event
    // loop.
    EXPECT_TRUE(test::WaitUntil([&dialog] { return dialog.GetTextBox()->hasFocus(); }));
    EXPECT_EQ(dialog.GetTextBox()->lineEdit()->selectedText(), QStringLiteral("typed"));

    GetAppSettings().searchHistory = {QStringLiteral("newest")};
    // Sent by hand, this event stands for the user coming back to a dialog that is already open;
    // ShowAndActivate has no part in this refill.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&dialog, &activate);
    EXPECT_EQ(Items(dialog.GetTextBox()), GetAppSettings().searchHistory);
    EXPECT_EQ(dialog.GetTextBox()->currentText(), QStringLiteral("typed"));
}

} // namespace
