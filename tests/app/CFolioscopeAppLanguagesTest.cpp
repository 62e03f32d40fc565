// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the application's interface languages: the start language, the Language menu,
// switching an open main window to English and back, a module that cannot be loaded.
#include "AppSettings.h"
#include "AppTestSupport.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CMyStatusBar.h"
#include "CMyToolBar.h"
#include "CNavPaneWnd.h"
#include "CommandIds.h"
#include "LanguageTestSupport.h"
#include "MenuBuilder.h"
#include "SettingsFile.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>

namespace {

using test::App;
using test::ModalWatcher;

/// The application with the build's language modules (the English one) beside it.
class Languages : public test::AppTest
{
protected:
    // The folders are set before a test calls Start, because the list of languages a test reads
    // afterwards is made from them. A test that needs another folder replaces them before its own
    // Start.
    void SetUp() override
    {
        AppTest::SetUp();
        App().SetLanguageModuleFolders({test::BuiltLanguageModulesFolder()});
    }
    // The base class finishes first, then the folder list is emptied, so that the English module
    // does not carry over into later tests in the same process.
    void TearDown() override
    {
        AppTest::TearDown();
        App().SetLanguageModuleFolders({});
    }

    // Writes the file directly, as an earlier run would have left it, so it has an effect only
    // when called before Start. The local QSettings object writes its changes out when it is
    // destroyed, so the value is on disk once this returns.
    static void StoreLanguage(int id)
    {
        QSettings store(SettingsFilePath(), QSettings::IniFormat);
        store.setValue(QStringLiteral("Settings/language"), id);
    }

    // The texts come back with their mnemonics, so the first title reads "&File" in English and
    // "文件(&F)" in Chinese.
    static QStringList MenuBarTitles()
    {
        QStringList titles;
        for (QAction* action : App().GetMainFrame()->menuBar()->actions())
            titles.append(action->text());
        return titles;
    }

    /// The Language popup of the menu shown now, filled as when it opens.
    static QMenu* LanguageMenu()
    {
        // The popup is found by a title that is the same in the Chinese and the English menu, so
        // the lookup works before and after a switch.
        for (QMenu* top : App().GetMainFrame()->GetCurrentMenu()) {
            for (QMenu* popup : AllPopups(top)) {
                if (popup->title() == QStringLiteral("&Language")) {
                    // The language items are put in when this signal arrives; without it the popup
                    // would still hold only its placeholder.
                    emit popup->aboutToShow();
                    return popup;
                }
            }
        }
        return nullptr;
    }

    // Finds the entry by its language id, since only the place of the built-in language, entry 0,
    // is fixed. With the ids 2052 and 1033 in that order the result is 1; without the English
    // module it is -1.
    static int EnglishIndex()
    {
        const std::vector<LanguageEntry>& languages = App().GetLanguages();
        for (size_t i = 0; i < languages.size(); ++i) {
            if (languages[i].languageId == 1033)
                return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(Languages, TheBuiltinLanguageAndTheEnglishModuleAreListed)
{
    ASSERT_TRUE(Start());
    const std::vector<LanguageEntry>& languages = App().GetLanguages();
    ASSERT_GE(languages.size(), 2u);
    EXPECT_EQ(languages[0].languageId, 2052);
    EXPECT_EQ(languages[0].name, QStringLiteral("中文(简体)"));
    // The built-in language needs no module, so its file name is empty.
    EXPECT_TRUE(languages[0].file.isEmpty());
    // This must stop the test on failure: an index of -1, cast to size_t below, would read far
    // outside the vector.
    ASSERT_GE(EnglishIndex(), 1);
    EXPECT_EQ(languages[static_cast<size_t>(EnglishIndex())].name, QStringLiteral("English"));
}

TEST_F(Languages, StartUpSwitchesToTheStoredLanguageOrToEntryZero)
{
    struct Case
    {
        int stored;
        bool english;
    };
    // The ids 1033 and 2052 are both in the list. 1049 stands for a stored language that has no
    // entry, which falls back to entry 0.
    for (const Case c : {Case{1033, true}, Case{2052, false}, Case{1049, false}}) {
        // Each round must look like a first start. The file is removed and the settings in memory
        // are reset before the language is stored, since removing the file later would take the
        // stored value with it.
        QFile::remove(SettingsFilePath());
        GetAppSettings() = AppSettings();
        StoreLanguage(c.stored);
        ASSERT_TRUE(Start());
        EXPECT_EQ(App().GetCurrentLanguage(), c.english ? EnglishIndex() : 0) << c.stored;
        EXPECT_EQ(App().IsModuleLanguage(), c.english) << c.stored;
        EXPECT_EQ(MenuBarTitles().value(0),
                  c.english ? QStringLiteral("&File") : QStringLiteral("文件(&F)"))
            << c.stored;
        // The setting follows the language really in use: a stored 1049 has become 2052 after the
        // start.
        EXPECT_EQ(GetAppSettings().language, c.english ? 1033 : 2052) << c.stored;
        // Ends this run so that the next round can call Start again.
        App().ExitInstance();
    }
}

TEST_F(Languages, WithoutAStoredLanguageTheDesktopLocaleChooses)
{
    ASSERT_TRUE(Start());
    // The expected entry is computed with the same chooser and no stored id, so the test holds on
    // a desktop of any locale.
    EXPECT_EQ(App().GetCurrentLanguage(),
              static_cast<int>(
                  ChooseStartLanguage(App().GetLanguages(), std::nullopt, QLocale::system())));
}

TEST_F(Languages, ChoosingTheCurrentLanguageAgainOnlyRewritesTheSetting)
{
    StoreLanguage(2052);
    ASSERT_TRUE(Start());
    // The menu pointers are kept for comparison: if the same ones come back after the command, no
    // menu was rebuilt.
    const std::vector<QMenu*> menus = App().GetMainFrame()->GetCurrentMenu();
    test::NotificationCounter recorder(NOTE_LANGUAGE_CHANGED);
    // A value no entry has. Only a rewrite of the setting can bring back 2052, so the check below
    // cannot pass by chance.
    GetAppSettings().language = 4242;
    ASSERT_TRUE(App().OnCommand(ID_LANGUAGE_FIRST));
    EXPECT_EQ(GetAppSettings().language, 2052);
    EXPECT_EQ(recorder.changes, 0);
    EXPECT_EQ(App().GetMainFrame()->GetCurrentMenu(), menus) << "the menus were not rebuilt";
    // The id just below the range belongs to no language, and the command is reported as not
    // handled.
    EXPECT_FALSE(App().OnCommand(ID_LANGUAGE_FIRST - 1));
    // An entry beyond the list does nothing.
    App().SetLanguage(static_cast<int>(App().GetLanguages().size()));
    EXPECT_EQ(GetAppSettings().language, 2052);
}

TEST_F(Languages, SwitchingToEnglishAndBackRelabelsTheOpenWindow)
{
    StoreLanguage(2052);
    const QString book = CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("book.djvu"));
    ASSERT_TRUE(Start({book}));
    CMainFrame* frame = App().GetMainFrame();
    ASSERT_EQ(FrameCount(), 1);
    // The tab pane, the frame and the zoom button are fetched once and used through both switches,
    // so the test shows that the open window itself is relabelled and not replaced by a new one.
    CNavPaneWnd* tabs = frame->GetChildFrames().front()->GetNavigationPane();
    frame->OnIdleUpdate();
    QWidget* zoomIn = frame->GetMainToolBar()->widgetForAction(CommandAction(ID_ZOOM_IN));
    ASSERT_NE(zoomIn, nullptr);

    // A snapshot of five texts from different parts of the interface. The defaulted comparison
    // covers all of them, so one check at the end proves the complete return to Chinese.
    struct Look
    {
        QString firstMenu, tabTitle, tooltip, pagePane, okButton;
        bool operator==(const Look&) const = default;
    };
    auto look = [&] {
        // Idle work runs before the texts are read, so that anything refreshed there is up to date
        // in the snapshot.
        frame->OnIdleUpdate();
        return Look{MenuBarTitles().value(0), tabs->GetTab(tabs->GetTabCount() - 1).title,
                    zoomIn->toolTip(), frame->GetStatusBar()->GetPaneText(ID_INDICATOR_PAGE),
                    QCoreApplication::translate("QPlatformTheme", "OK")};
    };
    const Look chinese = look();
    EXPECT_EQ(chinese.firstMenu, QStringLiteral("文件(&F)"));
    EXPECT_EQ(chinese.tabTitle, QStringLiteral("缩略图"));
    EXPECT_EQ(chinese.tooltip, QStringLiteral("放大"));
    EXPECT_EQ(chinese.pagePane, QStringLiteral("  页1 /  页5  "));
    EXPECT_EQ(chinese.okButton, QStringLiteral("确定"));

    // Through the Language menu, as a user does: its item is the command of entry 1.
    QMenu* languageMenu = LanguageMenu();
    ASSERT_NE(languageMenu, nullptr);
    QStringList items;
    for (QAction* action : languageMenu->actions())
        items.append(action->text());
    // There is one item for each language in the order of the list, which is why EnglishIndex also
    // serves as an index into the actions.
    ASSERT_EQ(items.size(), static_cast<int>(App().GetLanguages().size()));
    EXPECT_EQ(items.value(0), QStringLiteral("中文(简体)"));
    EXPECT_TRUE(languageMenu->actions().value(0)->isChecked());
    QAction* englishItem = languageMenu->actions().value(EnglishIndex());
    ASSERT_NE(englishItem, nullptr);
    // The counter is created just before the switch and kept to the end: it reads 1 after the
    // change to English and 2 after the way back.
    test::NotificationCounter recorder(NOTE_LANGUAGE_CHANGED);
    englishItem->trigger();
    EXPECT_EQ(recorder.changes, 1);
    EXPECT_EQ(GetAppSettings().language, 1033);

    const Look english = look();
    EXPECT_EQ(english.firstMenu, QStringLiteral("&File"));
    EXPECT_EQ(english.tabTitle, QStringLiteral("Thumbnails"));
    EXPECT_EQ(english.tooltip, QStringLiteral("Zoom In"));
    EXPECT_EQ(english.pagePane, QStringLiteral("  Page 1 / 5  "));
    EXPECT_EQ(english.okButton, QStringLiteral("OK"));
    EXPECT_EQ(frame->GetMainToolBar()->windowTitle(), QStringLiteral("Toolbar"));
    EXPECT_EQ(CommandAction(ID_ZOOM_IN)->statusTip(), QStringLiteral("Zoom in"));
    // The rebuilt menus hold the placeholder again and list the languages when opened.
    languageMenu = LanguageMenu();
    ASSERT_NE(languageMenu, nullptr);
    EXPECT_TRUE(languageMenu->actions().value(EnglishIndex())->isChecked());
    EXPECT_FALSE(languageMenu->actions().value(0)->isChecked());

    // The first language command stands for entry 0, the built-in Chinese.
    ASSERT_TRUE(App().OnCommand(ID_LANGUAGE_FIRST));
    EXPECT_TRUE(look() == chinese);
    EXPECT_EQ(GetAppSettings().language, 2052);
    EXPECT_EQ(recorder.changes, 2);
}

TEST_F(Languages, AModuleThatCannotBeLoadedLeavesTheLanguageAsItWas)
{
    // The module is copied to a folder of its own, because the test deletes it and must leave the
    // build's module in place for other tests.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString module = folder.filePath(QStringLiteral("Folioscope_en.qm"));
    ASSERT_TRUE(QFile::copy(
        QDir(test::BuiltLanguageModulesFolder()).filePath(QStringLiteral("Folioscope_en.qm")),
        module));
    App().SetLanguageModuleFolders({folder.path()});
    StoreLanguage(2052);
    ASSERT_TRUE(Start());
    // Exactly two entries, so index 1 used below must be the English one.
    ASSERT_EQ(App().GetLanguages().size(), 2u);
    // The module goes away only after the start has listed it. The entry stays in the list, and
    // the failure comes when the language is chosen.
    ASSERT_TRUE(QFile::remove(module));

    ModalWatcher watcher;
    test::NotificationCounter recorder(NOTE_LANGUAGE_CHANGED);
    App().SetLanguage(1);
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].text, QStringLiteral("Could not change the language to English"));
    // A failed load must leave no half-done switch: the current entry, the setting, the observers
    // and the menus all stay as they were.
    EXPECT_EQ(App().GetCurrentLanguage(), 0);
    EXPECT_EQ(GetAppSettings().language, 2052);
    EXPECT_EQ(recorder.changes, 0);
    EXPECT_EQ(MenuBarTitles().value(0), QStringLiteral("文件(&F)"));
}

} // namespace
