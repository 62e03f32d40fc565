// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the application's dictionaries: installing from the document command, replacing,
// uninstalling from the settings, waiting for a closed document, and looking words up.
#include "AppSettings.h"
#include "AppTestSupport.h"
#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "CInstallDictDlg.h"
#include "CMainFrame.h"
#include "CMyComboBox.h"
#include "CNavPaneWnd.h"
#include "CPageIndexWnd.h"
#include "CSettingsDictPage.h"
#include "CSettingsDlg.h"
#include "CommandIds.h"
#include "DictionaryBar.h"
#include "DjVuSource.h"
#include "LanguageTestSupport.h"
#include "RecentFileList.h"
#include "SettingsStore.h"
#include "StringIds.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>

namespace {

using test::App;
using test::ModalWatcher;

// Tests place installed dictionaries before they call Start, so that the program finds them when
// it comes up.
class Dictionaries : public test::AppTest
{
protected:
    // The dictionary folders (0 for the user, 1 for all users) and the trash outlive a test. A
    // dictionary left in them would change the group counts, and a file left in the trash could
    // pass for one just moved there.
    void SetUp() override
    {
        AppTest::SetUp();
        for (int choice : {0, 1})
            QDir(DictionaryList::StandardFolder(choice)).removeRecursively();
        QDir(TrashFolder()).removeRecursively();
    }
    void TearDown() override
    {
        // One test shortens this wait to 200 ms; the others get the long one back.
        App().SetSourceGoneTimeout(std::chrono::seconds(10));
        AppTest::TearDown();
    }

    static QString TrashFolder()
    {
        // The desktop trash keeps the moved files in its "files" subfolder, which is where the
        // tests look for them.
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
               QStringLiteral("/Trash");
    }
    static QString UserFolder() { return DictionaryList::StandardFolder(0); }
    /// Puts a test document into the user's dictionary folder, as if it had been installed.
    static QString PlaceInstalled(const QString& fixture, const QString& name)
    {
        // SetUp has removed the folder, and QFile::copy does not create one.
        QDir().mkpath(UserFolder());
        const QString path = UserFolder() + QLatin1Char('/') + name;
        // An ASSERT needs a function returning void, so a failed copy is only recorded here and
        // the path is returned all the same.
        EXPECT_TRUE(QFile::copy(test::FixturePath(fixture), path));
        return path;
    }
    static CChildFrame* FrameOf(const QString& path)
    {
        for (CChildFrame* frame : App().GetMainFrame()->GetChildFrames()) {
            // Compared as files and not as text, so two spellings of one path still match. The
            // result is null when no window shows the file, which the tests also use to check that
            // a window is there.
            if (QFileInfo(frame->GetDocument()->GetPathName()) == QFileInfo(path))
                return frame;
        }
        return nullptr;
    }
    /// Whether the File menu shows the install item right after the export-text item.
    static bool FileMenuOffersInstall()
    {
        QMenu* file = App().GetMainFrame()->GetCurrentMenu().front();
        // Sent by hand, as it would be when the user opens the menu, so that the items are looked
        // at in the state the user would see.
        emit file->aboutToShow();
        const QList<QAction*> items = file->actions();
        const qsizetype exportText = items.indexOf(CommandAction(ID_EXPORT_TEXT));
        const qsizetype install = items.indexOf(CommandAction(ID_INSTALL_DICTIONARY));
        // indexOf gives -1 for an absent action. Without the first check, a missing export item
        // (-1) and an install item at the top (0) would count as neighbours, since 0 == -1 + 1.
        return exportText >= 0 && install == exportText + 1 &&
               items[install]->text() == QStringLiteral("正在安装...");
    }
    /// Runs the install command of the active document; answer handles its dialog.
    static std::vector<ModalWatcher::Box>
    RunInstall(const std::function<void(CInstallDictDlg&)>& answer, int* dialogs = nullptr)
    {
        // The watcher has to exist before the command runs, because the dialog opens and is
        // answered inside ExecuteCommand. The boxes returned are the message boxes it saw
        // meanwhile.
        ModalWatcher watcher;
        watcher.onDialog = [&](QWidget* modal) {
            auto* dialog = qobject_cast<CInstallDictDlg*>(modal);
            // Other modal windows are passed over, and so is an install dialog that accept() or
            // reject() has already hidden, so one dialog is neither answered nor counted twice.
            if (!dialog || !dialog->isVisible())
                return;
            if (dialogs)
                ++*dialogs;
            answer(*dialog);
        };
        EXPECT_TRUE(ExecuteCommand(ID_INSTALL_DICTIONARY));
        return watcher.Boxes();
    }
};

TEST_F(Dictionaries, InstallingCopiesOpensTheCopyAndTrashesTheInstallationFile)
{
    const QString source = CopyFixture("dictionary.djvu", "dictionary.djvu");
    ASSERT_TRUE(Start({source}));
    EXPECT_TRUE(FileMenuOffersInstall());

    int dialogs = 0;
    const std::vector<ModalWatcher::Box> boxes = RunInstall(
        [](CInstallDictDlg& dialog) {
            EXPECT_FALSE(dialog.IsReplaceDialog());
            EXPECT_FALSE(dialog.GetControl(CInstallDictDlg::kChosenFolder)->isEnabled());
            // Clearing this box is what sends the installation file to the trash further down; the
            // replacing test leaves it checked and keeps its file.
            static_cast<QCheckBox*>(dialog.GetControl(CInstallDictDlg::kKeepSourceFile))
                ->setChecked(false);
            dialog.accept();
        },
        &dialogs);
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("恭喜！该词典文件安装成功！"));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);

    const QString installed = UserFolder() + QStringLiteral("/dictionary.djvu");
    EXPECT_TRUE(QFile::exists(installed));
    ASSERT_EQ(App().GetLanguageGroups().size(), 1u);
    EXPECT_EQ(App().GetLanguageGroups()[0].dictionaries[0].title, QStringLiteral("测试词典"));
    // The installation file's window closes, then its file goes to the trash.
    ASSERT_TRUE(test::WaitUntil([&] { return FrameCount() == 1; }));
    // One window is left, and it has to be the one of the installed copy, not of the installation
    // file.
    EXPECT_NE(FrameOf(installed), nullptr);
    EXPECT_TRUE(test::WaitUntil([&] { return !QFile::exists(source); }));
    EXPECT_TRUE(QFile::exists(TrashFolder() + QStringLiteral("/files/dictionary.djvu")));
    EXPECT_FALSE(App().GetRecentFileList().GetFiles().contains(source));
    // A store opened afresh shows that the installation has written the cache record. Only the
    // name is filled in, as the key to look up.
    SettingsStore store;
    DictionaryCacheRecord record;
    record.name = QStringLiteral("dictionary.djvu");
    EXPECT_TRUE(store.LoadDictionaryCache(record));

    // The installed copy offers no installation; asking for one again does nothing at all.
    ASSERT_TRUE(FrameOf(installed)->GetSource()->GetDictionaryInfo()->installedDictionary);
    EXPECT_FALSE(FileMenuOffersInstall());
    // Counted from zero again, so that the check below speaks of the second command alone.
    dialogs = 0;
    EXPECT_TRUE(RunInstall([](CInstallDictDlg& dialog) { dialog.reject(); }, &dialogs).empty());
    EXPECT_EQ(dialogs, 0);
    // Asked for directly, past the menu, installing what is already installed counts as success.
    EXPECT_TRUE(App().InstallDictionary(FrameOf(installed)->GetSource(), 0, false));
    EXPECT_TRUE(ExecuteCommand(ID_FILE_CLOSE));
    ASSERT_TRUE(test::WaitUntil([&] { return FrameCount() == 0; }));
    // Trashing follows the closing of a window, so pending events get their turn before the check
    // that the installed file is still there.
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFile::exists(installed));
}

// Permissions do not stop the superuser, so the real test is the disabled one below, run in a
// process of an ordinary user.
TEST(DictionariesAsOrdinaryUser, AFolderThatCannotBeMadeFailsTheInstallation)
{
    EXPECT_TRUE(test::RunAsOrdinaryUser(
        QStringLiteral("Dictionaries.DISABLED_AFolderThatCannotBeMadeFailsTheInstallationChild")));
}

// The DISABLED_ prefix keeps this out of a normal run, where it might be the superuser's; the test
// above starts it by its full name.
TEST_F(Dictionaries, DISABLED_AFolderThatCannotBeMadeFailsTheInstallationChild)
{
    ASSERT_FALSE(test::IsSuperUser()); // who may write everywhere
    // The all-users data folder belongs to the system: nothing can be made in it.
    const QString system = QFileInfo(DictionaryList::StandardFolder(1)).path();
    // Each path() drops the last part of a name: for a standard folder share/program/dictionaries,
    // system is share/program and share is the folder above it.
    const QString share = QFileInfo(system).path();
    // Reading and entering stay allowed but writing does not, so system cannot be created inside
    // share.
    ASSERT_TRUE(QFile::setPermissions(share, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString source = CopyFixture("dictionary.djvu", "dictionary.djvu");
    ASSERT_TRUE(Start({source}));
    const std::vector<ModalWatcher::Box> boxes = RunInstall([](CInstallDictDlg& dialog) {
        static_cast<QRadioButton*>(dialog.GetControl(CInstallDictDlg::kAllUsers))->setChecked(true);
        // With the box cleared, a successful installation would trash the source, so the source
        // still being there at the end proves something.
        static_cast<QCheckBox*>(dialog.GetControl(CInstallDictDlg::kKeepSourceFile))
            ->setChecked(false);
        dialog.accept();
    });
    // Writing is allowed again before the first check that could end the test, so the folder does
    // not stay locked.
    QFile::setPermissions(share,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, LoadString(IDS_INSTALL_FAILED));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    // Nothing is installed and the user's file stays open where it was.
    EXPECT_EQ(GetAppSettings().dictionaryChoice, 1);
    EXPECT_TRUE(App().GetLanguageGroups().empty());
    EXPECT_EQ(FrameCount(), 1);
    EXPECT_NE(FrameOf(source), nullptr);
    // Lets a trashing that was wrongly queued happen now, so that the next check would notice it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFile::exists(source));
    // The attempt must not leave a half-made folder behind either.
    EXPECT_FALSE(QDir(system).exists());
}

TEST_F(Dictionaries, ADictionaryOfTheSameNameIsReplacedInItsFolder)
{
    const QString installed = PlaceInstalled("dictionary.djvu", "dictionary.djvu");
    // The names differ only in the case of the first letter, which is enough to count as the same
    // dictionary.
    const QString source = CopyFixture("untitled.djvu", "Dictionary.djvu");
    // The installed copy is opened first and the new file second, so the new file is the active
    // document that the install command works on.
    ASSERT_TRUE(Start({installed}));
    ASSERT_TRUE(App().OpenDocumentFile(source));
    ASSERT_EQ(FrameCount(), 2);

    const std::vector<ModalWatcher::Box> boxes = RunInstall([](CInstallDictDlg& dialog) {
        EXPECT_TRUE(dialog.IsReplaceDialog());
        auto* keep = static_cast<QCheckBox*>(dialog.GetControl(CInstallDictDlg::kKeepSourceFile));
        EXPECT_EQ(keep->text(), QStringLiteral("保存原始文件"));
        EXPECT_TRUE(keep->isChecked());
        dialog.accept();
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("恭喜！该词典文件安装成功！"));
    // The old copy's window went before it was overwritten; the new copy is open, the
    // installation file is kept.
    ASSERT_TRUE(test::WaitUntil([&] { return FrameCount() == 1; }));
    QFile copy(installed);
    QFile original(test::FixturePath("untitled.djvu"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    // The same bytes as the fixture show that the content was exchanged, not just the entry in the
    // list.
    EXPECT_EQ(copy.readAll(), original.readAll());
    ASSERT_NE(FrameOf(installed), nullptr);
    EXPECT_TRUE(FrameOf(installed)->GetSource()->GetDictionaryInfo()->titles.empty());
    EXPECT_TRUE(QFile::exists(source));
    // The copy takes over the name of the installed file; where case matters in file names,
    // "Dictionary.djvu" would otherwise lie beside it as a second file.
    EXPECT_EQ(QDir(UserFolder()).entryList(QDir::Files), QStringList{"dictionary.djvu"});
    ASSERT_EQ(App().GetLanguageGroups().size(), 1u);
    // The new document has no titles, so the file's name without its extension is shown.
    EXPECT_EQ(App().GetLanguageGroups()[0].dictionaries[0].title, QStringLiteral("dictionary"));
}

TEST_F(Dictionaries, TheSettingsHaveADictionariesPageThatUninstalls)
{
    const QString installed = PlaceInstalled("dictionary.djvu", "dictionary.djvu");
    // Opened on purpose: uninstalling has to close this window as well, as the frame count of 0
    // below shows.
    ASSERT_TRUE(Start({installed}));
    ModalWatcher watcher;
    bool shown = false;
    std::vector<ModalWatcher::Box> boxes;
    watcher.onDialog = [&](QWidget* modal) {
        auto* dialog = qobject_cast<CSettingsDlg*>(modal);
        // The steps below must run once only, however often the watcher reports the settings
        // dialog.
        if (!dialog || shown)
            return;
        shown = true;
        ASSERT_EQ(dialog->GetTabs()->count(), 4);
        EXPECT_EQ(dialog->GetTabs()->tabText(3), QStringLiteral("词典"));
        auto* page = static_cast<CSettingsDictPage*>(dialog->GetPages()[3]);
        ASSERT_EQ(page->GetList()->count(), 1);
        EXPECT_EQ(page->GetList()->item(0)->text(), QStringLiteral("测试词典"));
        EXPECT_FALSE(page->GetUninstallButton()->isEnabled());
        // The button needs a selected row; it was disabled just before.
        page->GetList()->setCurrentRow(0);
        ASSERT_TRUE(page->GetUninstallButton()->isEnabled());
        // The question comes while this watcher is busy: a watcher of its own answers it.
        ModalWatcher question(QMessageBox::Yes);
        page->GetUninstallButton()->click();
        boxes = question.Boxes();
        // The entry leaves the list at the click, before Ok closes the settings.
        EXPECT_EQ(page->GetList()->count(), 0);
        dialog->GetButtons()->button(QDialogButtonBox::Ok)->click();
    };
    // The settings are modal, so everything in the handler has happened by the time this returns.
    EXPECT_TRUE(App().OnCommand(ID_SETTINGS));
    ASSERT_TRUE(shown);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Question);
    EXPECT_TRUE(
        boxes[0].text.startsWith(QStringLiteral("你确实决定要卸载该词典文件吗 \"测试词典\"？")));
    EXPECT_EQ(FrameCount(), 0);
    EXPECT_FALSE(QFile::exists(installed));
    EXPECT_TRUE(QFile::exists(TrashFolder() + QStringLiteral("/files/dictionary.djvu")));
    EXPECT_TRUE(App().GetLanguageGroups().empty());

    // Without dictionaries the settings have no dictionaries page.
    int tabs = 0;
    watcher.onDialog = [&](QWidget* modal) {
        // A count of 0 means that the dialog has not been seen yet, so it is read and rejected
        // once.
        if (auto* dialog = qobject_cast<CSettingsDlg*>(modal); dialog && tabs == 0) {
            tabs = dialog->GetTabs()->count();
            dialog->reject();
        }
    };
    EXPECT_TRUE(App().OnCommand(ID_SETTINGS));
    EXPECT_EQ(tabs, 3);
}

TEST_F(Dictionaries, ASourceThatStaysFailsTheUninstallationAfterTheTimeOut)
{
    const QString installed = PlaceInstalled("dictionary.djvu", "dictionary.djvu");
    ASSERT_TRUE(Start({installed}));
    // Someone else holds the document's source: it outlives its window.
    const RefPtr<DjVuSource> holder(FrameOf(installed)->GetSource());
    // Set before uninstalling, which waits this long; the usual time would only make the test
    // slow.
    App().SetSourceGoneTimeout(std::chrono::milliseconds(200));
    const InstalledDictionary* dictionary = App().FindInstalledDictionary(installed, true);
    ASSERT_NE(dictionary, nullptr);
    EXPECT_FALSE(App().UninstallDictionary(*dictionary));
    // The failure comes after the window has closed. The file and its entry in the list stay, so
    // the dictionary can still be used.
    EXPECT_EQ(FrameCount(), 0);
    EXPECT_TRUE(QFile::exists(installed));
    EXPECT_EQ(App().GetLanguageGroups().size(), 1u);
}

TEST_F(Dictionaries, ALookUpOpensTheDictionaryAtTheWordsPage)
{
    const QString installed = PlaceInstalled("dictionary.djvu", "dictionary.djvu");
    // Started without a document, so the look-up itself has to open the dictionary.
    ASSERT_TRUE(Start());
    CMainFrame* frame = App().GetMainFrame();
    DictionaryBar& bar = frame->GetDictionaryBar();
    ASSERT_EQ(bar.GetCurrentDictionary(), 0);
    bar.GetLookupBox()->setEditText(QStringLiteral("banana"));
    EXPECT_TRUE(ExecuteCommand(ID_LOOKUP));

    CChildFrame* child = FrameOf(installed);
    ASSERT_NE(child, nullptr);
    CPageIndexWnd* pageIndex = child->GetPageIndexPane();
    ASSERT_NE(pageIndex, nullptr);
    EXPECT_EQ(child->GetNavigationPane()->GetActiveWindow(), pageIndex);
    EXPECT_EQ(pageIndex->GetLookupBox()->currentText(), QStringLiteral("banana"));
    // The page is reached only after events have been served, hence the wait.
    EXPECT_TRUE(test::WaitUntil([&] { return child->GetDjVuView()->GetCurrentPage() == 1; }));
    EXPECT_EQ(GetAppSettings().searchHistory.value(0), QStringLiteral("banana"));
    // A dictionary opened by a look-up is not listed as a recent file.
    EXPECT_FALSE(App().GetRecentFileList().GetFiles().contains(installed));

    // Another word in the open dictionary; the dictionary's own first page.
    frame->LookUp(installed, QStringLiteral("Cat"));
    // The window already open is used again, which is also why child may be used further on.
    EXPECT_EQ(FrameCount(), 1);
    EXPECT_TRUE(test::WaitUntil([&] { return child->GetDjVuView()->GetCurrentPage() == 2; }));
    EXPECT_TRUE(ExecuteCommand(ID_DICTIONARY_INFO));
    // No events are served between the command and this check, so the link is still pending and
    // can be read.
    EXPECT_EQ(child->GetPendingLink().link, QStringLiteral("#1"));
    EXPECT_TRUE(child->GetPendingLink().addToHistory);
}

TEST_F(Dictionaries, TheNamesFollowTheInterfaceLanguage)
{
    PlaceInstalled("dictionary.djvu", "dictionary.djvu");
    App().SetLanguageModuleFolders({test::BuiltLanguageModulesFolder()});
    ASSERT_TRUE(Start());
    // The position in the list depends on the modules found, so English is looked for by its
    // language id. Position 0 is the built-in language that the test returns to, hence the check
    // for more than 0.
    int english = -1;
    for (size_t i = 0; i < App().GetLanguages().size(); ++i) {
        if (App().GetLanguages()[i].languageId == 1033)
            english = static_cast<int>(i);
    }
    ASSERT_GT(english, 0);
    DictionaryBar& bar = App().GetMainFrame()->GetDictionaryBar();
    // Joins the first entries of both boxes, so that one comparison covers the language pair and
    // the title.
    const auto shown = [&] {
        return bar.GetLanguageBox()->itemText(0) + QLatin1Char('|') +
               bar.GetDictionaryBox()->itemText(0);
    };
    App().SetLanguage(english);
    EXPECT_EQ(shown(), QStringLiteral("English -> Chinese|Test dictionary"));
    App().SetLanguage(0);
    EXPECT_EQ(shown(), QStringLiteral("英语 -> 中文|测试词典"));
    // Also where the interface stays as it is, but the stored language was another.
    GetAppSettings().language = 1033;
    App().RescanDictionaries();
    ASSERT_EQ(shown(), QStringLiteral("English -> Chinese|Test dictionary"));
    App().SetLanguage(0);
    EXPECT_EQ(shown(), QStringLiteral("英语 -> 中文|测试词典"));
    // Takes the test's module folder out again for whatever runs next.
    App().SetLanguageModuleFolders({});
}

} // namespace
