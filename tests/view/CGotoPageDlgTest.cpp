// SPDX-License-Identifier: GPL-3.0-or-later
// The go-to-page dialog: clamping, the integer check, and the command that opens it.
#include "CGotoPageDlg.h"

#include "AppSettings.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "CMySpinEdit.h"
#include "CommandIds.h"
#include "IViewHost.h"
#include "ModalWatcher.h"
#include "StringTable.h"
#include "TestSupport.h"
#include "ThreadCounter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

QString EditText(CGotoPageDlg& dialog)
{
    return dialog.GetEdit()->findChild<QLineEdit*>()->text();
}

// Selecting everything first makes the typed keys replace the old text. With an empty string no
// key is sent, so the old text stays, merely selected.
void Type(CGotoPageDlg& dialog, const QString& text)
{
    QLineEdit* edit = dialog.GetEdit()->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Finds the first button whose text matches exactly, null if there is none. Callers that click or
// focus the result use it unchecked, so a changed label would crash them.
QPushButton* Button(CGotoPageDlg& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

TEST(CGotoPageDlg, ShowsTheCurrentPageOfTheCount)
{
    // The constructor takes a zero-based page, the edit shows it one-based: 2 becomes "3".
    CGotoPageDlg dialog(2, 57);
    EXPECT_EQ(dialog.windowTitle(), "页面跳转");
    EXPECT_EQ(EditText(dialog), "3");
    bool countShown = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        countShown |= label->text() == "(共57页)"; // in the interface's language
    EXPECT_TRUE(countShown);
    EXPECT_TRUE(Button(dialog, "确定"));
    EXPECT_TRUE(Button(dialog, "取消"));
}

TEST(CGotoPageDlg, TheEditHasRoomForTheLargestPageNumber)
{
    for (const int count : {5, 9999, 123456}) {
        CGotoPageDlg dialog(count - 1, count);
        dialog.show();
        QLineEdit* edit = dialog.GetEdit()->findChild<QLineEdit*>();
        // The room never goes below four digits: for 5 pages "9999" is measured, for 123456 the
        // count itself.
        const QString widest = QString::number(std::max(count, 9999));
        EXPECT_GE(edit->contentsRect().width(), edit->fontMetrics().horizontalAdvance(widest))
            << count;
    }
}

TEST(CGotoPageDlg, ClampsWhenTheEditIsLeftAndAfterEachStep)
{
    CGotoPageDlg dialog(0, 5);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    struct Case
    {
        QString typed;
        QString shown;
    };
    // With five pages 0 rises to 1 and 9 falls to 5; "007" is read as 7, so it ends at 5 as well.
    for (const Case& c : {Case{"0", "1"}, Case{"9", "5"}, Case{"4", "4"}, Case{"007", "5"}}) {
        dialog.GetEdit()->setFocus();
        Type(dialog, c.typed);
        // Focusing another button takes the focus from the edit, which triggers the clamping,
        // without clicking anything that would close the dialog.
        Button(dialog, "取消")->setFocus();
        EXPECT_EQ(EditText(dialog), c.shown) << c.typed.toStdString();
    }
    // Only digits go into the edit.
    dialog.GetEdit()->setFocus();
    Type(dialog, "2x-");
    EXPECT_EQ(EditText(dialog), "2");
    // Steps are clamped too: 2 - 5 gives 1, and further down 2 + 10 gives 5.
    dialog.GetEdit()->stepBy(-5);
    EXPECT_EQ(EditText(dialog), "1");
    dialog.GetEdit()->stepBy(1);
    EXPECT_EQ(EditText(dialog), "2");
    dialog.GetEdit()->stepBy(10);
    EXPECT_EQ(EditText(dialog), "5");
}

TEST(CGotoPageDlg, OkNeedsAnInteger)
{
    CGotoPageDlg dialog(0, 5);
    dialog.show();
    Type(dialog, "");
    // Type only selected the old text here; Backspace deletes it and leaves the edit empty.
    QTest::keyClick(dialog.GetEdit()->findChild<QLineEdit*>(), Qt::Key_Backspace);
    {
        test::ModalWatcher watcher;
        Button(dialog, "确定")->click();
        ASSERT_EQ(watcher.Boxes().size(), 1u);
        EXPECT_EQ(watcher.Boxes()[0].text, LoadString(61712));
        EXPECT_EQ(watcher.Boxes()[0].icon, QMessageBox::Warning);
    }
    EXPECT_TRUE(dialog.isVisible());
    // Rejected is also the result of a dialog that was never closed, so the visibility check above
    // is what shows it stayed open.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A number too large for an integer is none either.
    Type(dialog, "99999999999");
    {
        test::ModalWatcher watcher;
        Button(dialog, "确定")->click();
        EXPECT_EQ(watcher.Boxes().size(), 1u);
    }
    // 12 is an integer, though out of range: OK accepts it, clamped to 5.
    Type(dialog, "12");
    Button(dialog, "确定")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetPageNumber(), 5);
    EXPECT_EQ(EditText(dialog), "5");
}

TEST(CGotoPageDlg, TheCommandGoesToThePageAsAHistoryJump)
{
    struct : IViewHost
    {
        void AddToHistory(CDjVuView*, bool) override { ++entries; }
        void AddPageToHistory(CDjVuView*, int page) override { pages.push_back(page); }
        void AddBookmarkToHistory(CDjVuView*, const ViewPosition&, bool) override {}
        bool IsActiveView(const CDjVuView*) const override { return true; }
        int entries = 0;
        std::vector<int> pages;
    } history;
    GetAppSettings() = AppSettings();
    GetAppSettings().restoreView = false;
    CDjVuDoc document;
    ASSERT_TRUE(document.OnOpenDocument(test::FixturePath("book.djvu")));
    {
        // The inner block destroys the view before the last count of history entries is checked.
        CDjVuView view(&document, nullptr, &history);
        view.resize(600, 400);
        view.show();
        view.OnInitialUpdate();
        test::ModalWatcher watcher;
        // Must be set before the command runs, as the checks right after OnCommand expect the
        // dialog to be answered already. A failed assertion leaves only the lambda, not the test.
        watcher.onDialog = [](QWidget* modal) {
            auto* dialog = qobject_cast<CGotoPageDlg*>(modal);
            ASSERT_TRUE(dialog);
            Type(*dialog, "4");
            Button(*dialog, "确定")->click();
        };
        EXPECT_TRUE(view.OnCommand(ID_VIEW_GOTO_PAGE));
        // The typed 4 is one-based; the view and the history count from zero, hence 3.
        EXPECT_EQ(view.GetCurrentPage(), 3);
        EXPECT_EQ(history.entries, 1);
        EXPECT_EQ(history.pages, std::vector<int>{3});
    }
    // The view going records its last position too.
    EXPECT_EQ(history.entries, 2);
    EXPECT_TRUE(WaitForThreadsEndedFor(10s));
}
