// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the application's settings command (OK and cancel, the splitter notice, the page
// shown first) and of the about box it shows.
#include "AppSettings.h"
#include "AppTestSupport.h"
#include "CAboutDlg.h"
#include "CChildFrame.h"
#include "CDIB.h"
#include "CDjVuView.h"
#include "CMainFrame.h"
#include "CSettingsDisplayPage.h"
#include "CSettingsDlg.h"
#include "CSettingsGeneralPage.h"
#include "CommandIds.h"
#include "SettingsFile.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

using test::App;
using test::AppTest;
using test::ModalWatcher;

using SettingsCommand = AppTest;

// Finds the sheet's page by its dynamic type and gives null when the sheet has none. The tests use
// the result at once, so they may only ask for pages the sheet is sure to have.
template <typename Page> Page* FindPage(CSettingsDlg& dialog)
{
    for (CSettingsPage* page : dialog.GetPages()) {
        if (auto* found = dynamic_cast<Page*>(page))
            return found;
    }
    return nullptr;
}

/// Runs the settings command; edit changes the sheet once, then OK (ok) or cancel is pressed.
/// Returns the message boxes shown after it.
std::vector<ModalWatcher::Box> RunSettings(const std::function<void(CSettingsDlg&)>& edit, bool ok)
{
    // The command blocks while the sheet is open, so the work is done from the watcher's callback,
    // which runs inside that call. The callback refers to locals of this function, and the watcher
    // has to exist before the command is sent.
    ModalWatcher watcher;
    bool shown = false;
    watcher.onDialog = [&](QWidget* modal) {
        auto* dialog = qobject_cast<CSettingsDlg*>(modal);
        // Passes over other modal windows, such as the splitter notice, and a repeated call for
        // the sheet. A second run of edit would click the check boxes again and undo the change.
        if (!dialog || shown)
            return;
        shown = true;
        edit(*dialog);
        // This click comes after the edit and closes the sheet, which lets OnCommand below return.
        dialog->GetButtons()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    };
    EXPECT_TRUE(App().OnCommand(ID_SETTINGS));
    EXPECT_TRUE(shown);
    return watcher.Boxes();
}

// An unreadable file gives the same empty array as an empty one, so a caller comparing two results
// must first check that the earlier one is not empty.
QByteArray SettingsFileContents()
{
    QFile file(SettingsFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(SettingsCommand, OkWritesTheSettingsAndRendersOpenViewsAgain)
{
    const QString book = CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("book.djvu"));
    ASSERT_TRUE(Start({book}));
    CDjVuView* view = App().GetMainFrame()->GetActiveChildFrame()->GetDjVuView();
    const int page = view->GetCurrentPage();
    // Pages are rendered in the background. The colour to compare with can be read only once a
    // bitmap is there.
    ASSERT_TRUE(test::WaitUntil([&] { return view->GetPage(page).bitmap != nullptr; }));
    const QColor before = view->GetPage(page).bitmap->ToImage().pixelColor(2, 2);

    test::NotificationCounter recorder(NOTE_OPTIONS_CHANGED);
    const std::vector<ModalWatcher::Box> boxes = RunSettings(
        [](CSettingsDlg& dialog) {
            // SetUp has reset the settings to their defaults, so one click on each box turns its
            // option on.
            FindPage<CSettingsDisplayPage>(dialog)->GetInvertBox()->click();
            FindPage<CSettingsGeneralPage>(dialog)->GetCheckBox(1040)->click();
        },
        true);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(GetAppSettings().displaySettings.invert);
    EXPECT_TRUE(GetAppSettings().warnCloseMultiple);
    EXPECT_EQ(recorder.changes, 1);
    // Read while the application still runs: OK itself must have written the values, not the
    // shutdown.
    const auto store = OpenSettingsFile();
    EXPECT_EQ(store->value(QStringLiteral("Display/invert")).toString(), QStringLiteral("1"));
    EXPECT_EQ(store->value(QStringLiteral("Settings/warn-close-multiple")).toString(),
              QStringLiteral("1"));

    // The page comes again, inverted (a bitmap already on its way may be shown first).
    EXPECT_FALSE(view->GetPage(page).bitmap);
    EXPECT_TRUE(test::WaitUntil([&] {
        // The bitmap is fetched anew at each try, since it may be missing or replaced meanwhile.
        // Inverting maps red r to 255 - r, so a white pixel with 255 has to come back with 0.
        const CDIB* bitmap = view->GetPage(page).bitmap.get();
        return bitmap && bitmap->ToImage().pixelColor(2, 2).red() == 255 - before.red();
    }));
}

TEST_F(SettingsCommand, CancelChangesAndWritesNothing)
{
    const QString book = CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("book.djvu"));
    ASSERT_TRUE(Start({book}));
    // Brings the file up to date with whatever opening the book changed, so that a difference
    // found later can only come from the cancelled sheet.
    App().SaveAllSettings();
    const QByteArray stored = SettingsFileContents();
    ASSERT_FALSE(stored.isEmpty());

    test::NotificationCounter recorder(NOTE_OPTIONS_CHANGED);
    const std::vector<ModalWatcher::Box> boxes = RunSettings(
        [](CSettingsDlg& dialog) {
            FindPage<CSettingsDisplayPage>(dialog)->GetInvertBox()->click();
            FindPage<CSettingsGeneralPage>(dialog)->GetCheckBox(1059)->click();
        },
        false);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(GetAppSettings().displaySettings.invert);
    EXPECT_FALSE(GetAppSettings().splitterView);
    EXPECT_EQ(recorder.changes, 0);
    EXPECT_EQ(SettingsFileContents(), stored);
}

TEST_F(SettingsCommand, TheSplitterNoticeComesOnceForARealChange)
{
    ASSERT_TRUE(Start());
    const QString notice = QStringLiteral("Splitter setting will take effect on next start.");
    struct Case
    {
        // How often the splitter box is clicked before OK; an even number leaves the setting as it
        // was.
        int clicks;
        size_t notices;
        bool splitterView;
    };
    // On, on and off again, off, no change.
    for (const Case& c :
         {Case{1, 1, true}, Case{2, 0, true}, Case{1, 1, false}, Case{0, 0, false}}) {
        // Each round starts from the setting the last one left, so the order of the cases matters.
        // From off, one click gives on and a notice; two clicks go on, off, on and give none; one
        // click gives off and a notice; no click changes nothing.
        const std::vector<ModalWatcher::Box> boxes = RunSettings(
            [&](CSettingsDlg& dialog) {
                for (int i = 0; i < c.clicks; ++i)
                    FindPage<CSettingsGeneralPage>(dialog)->GetCheckBox(1059)->click();
            },
            true);
        EXPECT_EQ(boxes.size(), c.notices) << c.clicks;
        for (const ModalWatcher::Box& box : boxes)
            EXPECT_EQ(box.text, notice);
        EXPECT_EQ(GetAppSettings().splitterView, c.splitterView) << c.clicks;
    }
    // Without a document window, nothing is told to change.
    test::NotificationCounter recorder(NOTE_OPTIONS_CHANGED);
    RunSettings([](CSettingsDlg&) {}, true);
    EXPECT_EQ(recorder.changes, 0);
}

TEST_F(SettingsCommand, OpensOnThePageLastShownInThisRunAlsoFromTheLetterKey)
{
    ASSERT_TRUE(Start());
    // The sheet is cancelled here, so the page is remembered even when the settings are not taken
    // over.
    RunSettings([](CSettingsDlg& dialog) { dialog.GetTabs()->setCurrentIndex(1); }, false);

    ModalWatcher watcher;
    // Stays -1 until the sheet has been seen, which is what the wait below tests; a real page
    // index is 0 or more.
    int activePage = -1;
    int pages = 0;
    watcher.onDialog = [&](QWidget* modal) {
        if (auto* dialog = qobject_cast<CSettingsDlg*>(modal)) {
            activePage = dialog->GetActivePage();
            pages = dialog->GetTabs()->count();
            // The values are read before this, while the sheet is open; rejecting it ends its
            // modal loop.
            dialog->reject();
        }
    };
    CMainFrame* frame = App().GetMainFrame();
    frame->activateWindow();
    QTest::keyClick(frame, Qt::Key_S);
    // Covers a sheet that opens only after keyClick has returned.
    ASSERT_TRUE(test::WaitUntil([&] { return activePage >= 0; }));
    EXPECT_EQ(activePage, 1);
    // General, display and associations; no dictionaries, no dictionaries page.
    EXPECT_EQ(pages, 3);
}

TEST_F(SettingsCommand, TheAboutCommandShowsTheAboutBox)
{
    ASSERT_TRUE(Start());
    ModalWatcher watcher;
    int shown = 0;
    watcher.onDialog = [&](QWidget* modal) {
        if (auto* about = qobject_cast<CAboutDlg*>(modal)) {
            // Counted for each call, so the check for exactly 1 also fails if the box comes up
            // twice. Accepting it lets OnCommand return.
            ++shown;
            about->accept();
        }
    };
    EXPECT_TRUE(App().OnCommand(ID_APP_ABOUT));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(watcher.Boxes().empty());
}

} // namespace
