// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the desktop registration: the desktop entry and its Exec quoting, the default-program
// list, the MIME package, failures, and the settings page's button and the start-up run.
#include "FileAssociations.h"

#include "AppSettings.h"
#include "AppTestSupport.h"
#include "CSettingsAssocsPage.h"
#include "CSettingsDlg.h"
#include "CommandIds.h"
#include "SettingsFile.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test::App;
using test::ModalWatcher;

// Runs the desktop registration inside throwaway folders and compares the files it leaves with
// exact expected text. Two table-driven tests call the Exec quoting and the list update directly,
// without files. The Associations fixture builds a request and hands it to
// RegisterFileAssociations, while AssociationCommands reaches the same code through the running
// application, steered by environment variables to a temporary folder. In both, the tests depend
// on the temporary folder being valid before anything is registered, which SetUp asserts.
const QString kDefaults = QStringLiteral("image/vnd.djvu=folioscope.desktop;\n"
                                         "image/vnd.djvu+multipage=folioscope.desktop;\n"
                                         "image/x-djvu=folioscope.desktop;\n");
// The list update gets the types in this order, and the expected texts show missing ones added in
// the same order, which is also the order of kDefaults.
const QStringList kTypes = {QStringLiteral("image/vnd.djvu"),
                            QStringLiteral("image/vnd.djvu+multipage"),
                            QStringLiteral("image/x-djvu")};

// A file that cannot be opened reads as an empty string, just like an empty file, so tests that
// care about existence ask QFile::exists instead.
QString ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Missing parent folders are made first because opening a QFile does not create them. An existing
// file is truncated. Only a negative count from write is an error, so an empty text succeeds.
bool WriteFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// A file replaced by a new one under the same name gets another inode number, while an untouched
// file keeps its own. The result is 0 when stat fails.
ino_t Inode(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

/// A fresh data and configuration home.
class Associations : public ::testing::Test
{
protected:
    // A fatal failure here keeps googletest from running the test body, so no test builds paths
    // from an invalid folder.
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    // Both homes lie below m_home, so the user's real folders are not touched. The file type id
    // has to be non-empty, as an empty one makes the registration do nothing. With no desktops
    // named, only the general mimeapps.list is concerned.
    AssociationRequest Request(const QStringList& extensions = {QStringLiteral(".djvu"),
                                                                QStringLiteral(".djv")}) const
    {
        return {
            .programPath = QStringLiteral("/opt/folioscope/bin/folioscope"),
            .extensions = extensions,
            .fileTypeId = QStringLiteral("DjVu.文档"),
            .dataHome = DataHome(),
            .configHome = ConfigHome(),
            .desktops = {},
        };
    }
    // Neither this folder nor the configuration home is created by the fixture;
    // NothingIsWrittenWithoutAFileTypeId relies on their absence.
    QString DataHome() const { return m_home.filePath(QStringLiteral("data")); }
    QString ConfigHome() const { return m_home.filePath(QStringLiteral("config")); }
    QString EntryPath() const
    {
        return DataHome() + QStringLiteral("/applications/folioscope.desktop");
    }
    QString ListPath() const { return ConfigHome() + QStringLiteral("/mimeapps.list"); }
    QString PackagePath() const
    {
        return DataHome() + QStringLiteral("/mime/packages/folioscope.xml");
    }

    // Googletest builds a new fixture for each test, so every test starts with an empty folder,
    // which is deleted with its contents afterwards.
    QTemporaryDir m_home;
};

// The path goes between double quotes. Inside them a quote, backtick, dollar sign or backslash
// gets a backslash, and a percent sign is doubled because a single one would begin a field code.
// Other special characters need the quotes alone. The %f stays outside, so that the launcher
// replaces it with the file.
TEST(DesktopEntryExec, QuotesAndEscapesTheProgramPath)
{
    // These are values before the general escaping of strings in a desktop entry. The path /a\b
    // has two backslashes here and would have four in the file, which is why the button test
    // doubles them once more before searching.
    const struct
    {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/folioscope", R"("/usr/bin/folioscope" %f)"},
        {"/home/me/my apps/folioscope", R"("/home/me/my apps/folioscope" %f)"},
        {R"(/a"b/c)", R"("/a\"b/c" %f)"},
        {"/a`b$c/d", R"("/a\`b\$c/d" %f)"},
        {R"(/a\b)", R"("/a\\b" %f)"},
        {"/100%/folioscope", R"("/100%%/folioscope" %f)"},
        {"/a;b&c|d*e?f#g(h)'i<j>k~l/f", R"("/a;b&c|d*e?f#g(h)'i<j>k~l/f" %f)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopEntryExec(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
}

TEST_F(Associations, WritesAValidDesktopEntryItsIconAndTheDefaults)
{
    ASSERT_TRUE(RegisterFileAssociations(Request()));
    const QString entry = ReadFile(EntryPath());
    // The newline at both ends of the pattern pins a whole line, so a key that merely ends in Exec
    // or a value with extra text does not match.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/folioscope/bin/folioscope\" %f\n")));
    // TryExec holds a plain path and not a command line, hence no quotes and no %f.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nTryExec=/opt/folioscope/bin/folioscope\n")));
    EXPECT_TRUE(entry.contains(
        QStringLiteral("\nMimeType=image/vnd.djvu;image/vnd.djvu+multipage;image/x-djvu;\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=folioscope\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nStartupWMClass=Folioscope\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nCategories=")));

    QFile icon(DataHome() + QStringLiteral("/icons/hicolor/scalable/apps/folioscope.svg"));
    QFile resource(QStringLiteral(":/folioscope.svg"));
    // Both files must open before they are compared, as two failed reads would give equal empty
    // arrays.
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly) && resource.open(QIODevice::ReadOnly));
    EXPECT_EQ(icon.readAll(), resource.readAll());

    EXPECT_EQ(ReadFile(ListPath()), QStringLiteral("[Default Applications]\n") + kDefaults);
    EXPECT_FALSE(QFile::exists(PackagePath())) << "the system's MIME database knows .djvu and .djv";

    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // The skip leaves the test here, so the checks that need no outside tool all stand above it.
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    QProcess validate;
    validate.start(validator, {EntryPath()});
    ASSERT_TRUE(validate.waitForFinished());
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    // The message of the exit code check reads the output only when that check fails. On success
    // this call still sees all of it, so a mere warning with exit code 0 fails the test too.
    EXPECT_TRUE(validate.readAllStandardOutput().isEmpty());
}

// Takes the path through the whole chain: Exec quoting, escaping in the file, parsing by gio and
// the start of the script. A mistake at one level shows up as a program that is not found or a
// wrong first line in the record.
TEST_F(Associations, TheDesktopStartsThisVeryProgramWithTheFile)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        GTEST_SKIP() << "gio is not installed";
    // A program in a folder whose name needs every kind of quoting the desktop's launcher
    // understands; it writes down how it was started.
    const QString folder = m_home.filePath(QStringLiteral(R"(my "apps" $HOME `x` \ ;&)"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/folioscope");
    const QString record = m_home.filePath(QStringLiteral("started"));
    // QString::arg replaces only the numbered %1 and leaves the %s of the shell's printf alone.
    // The record lies outside the oddly named folder, so single quotes are enough for its path
    // within the script.
    ASSERT_TRUE(WriteFile(
        program,
        QStringLiteral("#!/bin/sh\nprintf '%s\\n%s\\n' \"$0\" \"$1\" > '%1'\n").arg(record)));
    // WriteFile gives no execute permission, and without it the script could not be started.
    ASSERT_TRUE(
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    AssociationRequest request = Request();
    request.programPath = program;
    ASSERT_TRUE(RegisterFileAssociations(request));

    // The space in the name shows that the file arrives as one argument: split in two, $1 would
    // end after "a".
    const QString document = m_home.filePath(QStringLiteral("a book.djvu"));
    QProcess launch;
    launch.start(gio, {QStringLiteral("launch"), EntryPath(), document});
    ASSERT_TRUE(launch.waitForFinished());
    ASSERT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
    // The script may still be running when gio has ended. The shell creates the record before
    // printf fills it, so two newlines are awaited and not just the file's existence.
    ASSERT_TRUE(test::WaitUntil([&] { return ReadFile(record).count(u'\n') == 2; }));
    EXPECT_EQ(ReadFile(record), program + u'\n' + document + u'\n');
}

TEST_F(Associations, TheDefaultListKeepsEveryOtherLineAndACorrectDefaultIsNotRewritten)
{
    // Each line tests one rule. The default naming other.desktop is replaced in place and loses
    // the spaces around its equals sign. The image/x-djvu line already has our entry first and
    // stays, second program included. The multipage type has no default, so it is added at the end
    // of the group, before the blank line. Its removed association names only us, so the whole
    // line goes, while image/png is not one of our types and stays.
    const QString before = QStringLiteral("# my own choices\n"
                                          "[Added Associations]\n"
                                          "image/vnd.djvu=other.desktop;folioscope.desktop;\n"
                                          "\n"
                                          "[Default Applications]\n"
                                          "text/plain=editor.desktop\n"
                                          "image/vnd.djvu = other.desktop;\n"
                                          "image/x-djvu=folioscope.desktop;other.desktop;\n"
                                          "\n"
                                          "[Removed Associations]\n"
                                          "image/vnd.djvu+multipage=folioscope.desktop;\n"
                                          "image/png=folioscope.desktop;\n");
    ASSERT_TRUE(WriteFile(ListPath(), before));
    ASSERT_TRUE(RegisterFileAssociations(Request()));
    EXPECT_EQ(ReadFile(ListPath()),
              QStringLiteral("# my own choices\n"
                             "[Added Associations]\n"
                             "image/vnd.djvu=other.desktop;folioscope.desktop;\n"
                             "\n"
                             "[Default Applications]\n"
                             "text/plain=editor.desktop\n"
                             "image/vnd.djvu=folioscope.desktop;\n"
                             "image/x-djvu=folioscope.desktop;other.desktop;\n"
                             "image/vnd.djvu+multipage=folioscope.desktop;\n"
                             "\n"
                             "[Removed Associations]\n"
                             "image/png=folioscope.desktop;\n"));

    // Registering again finds everything as it should be and rewrites nothing.
    const ino_t list = Inode(ListPath());
    const ino_t entry = Inode(EntryPath());
    // Two files that both cannot be found would compare equal as 0.
    ASSERT_NE(list, 0u);
    ASSERT_TRUE(RegisterFileAssociations(Request()));
    EXPECT_EQ(Inode(ListPath()), list);
    EXPECT_EQ(Inode(EntryPath()), entry);
}

// Saving by renaming a new file over the list would turn the link into a plain file and leave the
// target stale, so both the link and the target's text are checked.
TEST_F(Associations, AListThatIsALinkStaysOneAndItsTargetIsUpdated)
{
    // Lists kept with the user's other configuration files elsewhere and linked into place.
    const QString kept = m_home.filePath(QStringLiteral("dotfiles/mimeapps.list"));
    ASSERT_TRUE(WriteFile(kept, QStringLiteral("[Default Applications]\ntext/plain=a.desktop\n")));
    // QFile::link makes no folders, and the WriteFile above created only the one holding the
    // target.
    ASSERT_TRUE(QDir().mkpath(ConfigHome()));
    ASSERT_TRUE(QFile::link(kept, ListPath()));
    ASSERT_TRUE(RegisterFileAssociations(Request()));
    EXPECT_TRUE(QFileInfo(ListPath()).isSymLink());
    EXPECT_EQ(ReadFile(kept),
              QStringLiteral("[Default Applications]\ntext/plain=a.desktop\n") + kDefaults);
}

TEST(MimeAppsList, UpdatesOnlyTheDjVuTypes)
{
    const QString id = QStringLiteral("folioscope.desktop");
    const struct
    {
        const char* what;
        const char* before;
        // When false, types without a default line are not added. A desktop's own list is treated
        // this way: with only image/x-djvu named, that one line changes and the other two types
        // stay out.
        bool addMissing;
        // Two rows differ from their input in small ways worth keeping: a last line without a
        // newline gets one before the blank line and the new group, and a default already ours
        // stays as it is even without its closing semicolon.
        const char* after;
    } cases[] = {
        {"a new list", "", true,
         "[Default Applications]\nimage/vnd.djvu=folioscope.desktop;\n"
         "image/vnd.djvu+multipage=folioscope.desktop;\nimage/x-djvu=folioscope.desktop;\n"},
        {"a list without the group", "[Added Associations]\ntext/plain=a.desktop;", true,
         "[Added Associations]\ntext/plain=a.desktop;\n\n[Default Applications]\n"
         "image/vnd.djvu=folioscope.desktop;\nimage/vnd.djvu+multipage=folioscope.desktop;\n"
         "image/x-djvu=folioscope.desktop;\n"},
        {"everything set already",
         "[Default Applications]\nimage/vnd.djvu=folioscope.desktop\n"
         "image/vnd.djvu+multipage=folioscope.desktop;\nimage/x-djvu=folioscope.desktop;\n",
         true,
         "[Default Applications]\nimage/vnd.djvu=folioscope.desktop\n"
         "image/vnd.djvu+multipage=folioscope.desktop;\nimage/x-djvu=folioscope.desktop;\n"},
        {"a desktop's own list changes only what it names",
         "[Default Applications]\ntext/plain=a.desktop\nimage/x-djvu=evince.desktop\n", false,
         "[Default Applications]\ntext/plain=a.desktop\nimage/x-djvu=folioscope.desktop;\n"},
        {"a desktop's own list without them", "[Default Applications]\ntext/plain=a.desktop\n",
         false, "[Default Applications]\ntext/plain=a.desktop\n"},
        {"removed associations of ours go, others stay",
         "[Removed Associations]\nimage/vnd.djvu=a.desktop;folioscope.desktop;b.desktop;\n"
         "image/x-djvu=folioscope.desktop\n",
         false, "[Removed Associations]\nimage/vnd.djvu=a.desktop;b.desktop;\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpdatedMimeAppsList(QString::fromUtf8(c.before), id, kTypes, c.addMissing),
                  QString::fromUtf8(c.after))
            << c.what;
    }
}

TEST_F(Associations, ADesktopsOwnChoiceOfAnotherProgramIsReplacedToo)
{
    // The desktop's name is lower-cased for the file name, so KDE gives kde-mimeapps.list. Such a
    // list outranks the general one, so another program named there would still win if only
    // mimeapps.list were changed.
    const QString own = ConfigHome() + QStringLiteral("/kde-mimeapps.list");
    ASSERT_TRUE(
        WriteFile(own, QStringLiteral("[Default Applications]\nimage/vnd.djvu=okular.desktop\n")));
    AssociationRequest request = Request();
    request.desktops = {QStringLiteral("KDE"), QStringLiteral("GNOME")};
    ASSERT_TRUE(RegisterFileAssociations(request));
    EXPECT_EQ(ReadFile(own),
              QStringLiteral("[Default Applications]\nimage/vnd.djvu=folioscope.desktop;\n"));
    // GNOME was named as well but has no list of its own, and none is created for it.
    EXPECT_FALSE(QFile::exists(ConfigHome() + QStringLiteral("/gnome-mimeapps.list")));
}

TEST_F(Associations, AnExtensionTheSystemDoesNotKnowGetsAMimePackage)
{
    // Only the second extension is unknown to the MIME database, so it alone becomes a glob,
    // attached to the existing type image/vnd.djvu.
    ASSERT_TRUE(RegisterFileAssociations(
        Request({QStringLiteral(".djvu"), QStringLiteral(".fsq-djvu-test")})));
    const QString package = ReadFile(PackagePath());
    EXPECT_TRUE(package.contains(QStringLiteral("<mime-type type=\"image/vnd.djvu\">")));
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.fsq-djvu-test\"/>")));
    EXPECT_FALSE(package.contains(QStringLiteral("*.djvu\""))) << "the system knows .djvu";
}

// An empty id means there is nothing to register, which counts as success. The missing folders
// show that the check comes before any folder is made.
TEST_F(Associations, NothingIsWrittenWithoutAFileTypeId)
{
    AssociationRequest request = Request();
    request.fileTypeId.clear();
    EXPECT_TRUE(RegisterFileAssociations(request));
    EXPECT_FALSE(QFile::exists(DataHome()));
    EXPECT_FALSE(QFile::exists(ConfigHome()));
}

// The desktop entry is written before the list, and the first failure ends the registration.
// Blocking first one place and then the other shows both halves of that rule.
TEST_F(Associations, AFolderThatCannotBeWrittenFailsAndKeepsWhatWasWritten)
{
    // A file where the applications folder belongs stops even the root user.
    ASSERT_TRUE(WriteFile(DataHome() + QStringLiteral("/applications"), QStringLiteral("x")));
    EXPECT_FALSE(RegisterFileAssociations(Request()));
    EXPECT_FALSE(QFile::exists(ListPath())) << "a failed desktop entry ends the registration";

    QFile::remove(DataHome() + QStringLiteral("/applications"));
    // This write also needs the first attempt to have left no configuration folder behind, since a
    // folder cannot be opened as a file.
    ASSERT_TRUE(WriteFile(ConfigHome(), QStringLiteral("x")));
    EXPECT_FALSE(RegisterFileAssociations(Request()));
    EXPECT_TRUE(QFile::exists(EntryPath())) << "the writes before the failure stay";
}

TEST_F(Associations, AFolderWithoutWritePermissionFails)
{
    // The super-user writes into any folder: the check runs as an ordinary user.
    EXPECT_TRUE(test::RunAsOrdinaryUser(
        QStringLiteral("Associations.DISABLED_AFolderWithoutWritePermissionFailsChild")));
}

// Started by name from the test above. The DISABLED_ prefix keeps it out of ordinary runs, where
// the user may be root and the expected failure would not occur.
TEST_F(Associations, DISABLED_AFolderWithoutWritePermissionFailsChild)
{
    ASSERT_NE(::geteuid(), 0u);
    ASSERT_TRUE(QDir().mkpath(ConfigHome()));
    ASSERT_TRUE(RegisterFileAssociations(Request()));
    // Emptying the group gives the second registration something to write. With the defaults still
    // in place it would find nothing to change and succeed.
    ASSERT_TRUE(WriteFile(ListPath(), QStringLiteral("[Default Applications]\n")));
    // The list can still be read and is itself writable; what is refused is creating a file in its
    // folder.
    ASSERT_TRUE(QFile::setPermissions(ConfigHome(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(RegisterFileAssociations(Request()));
    // The permission is given back before the checks end, as the temporary folder could not delete
    // the list otherwise.
    QFile::setPermissions(ConfigHome(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadFile(ListPath()), QStringLiteral("[Default Applications]\n"));
}

/// The application with XDG_DATA_HOME and XDG_CONFIG_HOME pointed at a folder of the test's.
class AssociationCommands : public test::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(m_home.isValid());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            m_saved.push_back({name, qgetenv(name)});
        // The variables are set before the application runs, because each test calls Start itself
        // after SetUp.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
    }
    void TearDown() override
    {
        // The base class goes first, so the application still meets the test's folders while it
        // ends.
        AppTest::TearDown();
        // A variable that was unset comes back as an empty one, which the XDG rules treat alike.
        for (const auto& [name, value] : m_saved)
            qputenv(name, value);
    }
    QString EntryPath() const
    {
        return m_home.filePath(QStringLiteral("data/applications/folioscope.desktop"));
    }

    /// Presses the associations page's button in the settings dialog, then cancels it.
    std::vector<ModalWatcher::Box> PressAssociate()
    {
        ModalWatcher watcher;
        bool pressed = false;
        // Called repeatedly while a modal window is open. The first call that sees the settings
        // dialog queues the click, and a later one that sees it again cancels it. Message boxes
        // are no CSettingsDlg, so they fall through to the watcher, which answers and records
        // them.
        watcher.onDialog = [&](QWidget* modal) {
            auto* dialog = qobject_cast<CSettingsDlg*>(modal);
            if (!dialog)
                return;
            if (pressed) {
                dialog->reject();
                return;
            }
            for (CSettingsPage* page : dialog->GetPages()) {
                if (auto* associations = dynamic_cast<CSettingsAssocsPage*>(page)) {
                    pressed = true;
                    EXPECT_EQ(associations->GetTitle(), QStringLiteral("文件关联"));
                    // Pressed once this poll has returned, so the watcher answers its box.
                    QMetaObject::invokeMethod(associations->GetAssociateButton(),
                                              &QPushButton::click, Qt::QueuedConnection);
                }
            }
        };
        // The dialog is modal, so this returns only after the handler has cancelled it; by then
        // the list of boxes is complete.
        EXPECT_TRUE(App().OnCommand(ID_SETTINGS));
        EXPECT_TRUE(pressed);
        return watcher.Boxes();
    }

    QTemporaryDir m_home;
    // The names point to string literals, which live as long as the program, so only the values
    // are copied.
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

TEST_F(AssociationCommands, TheButtonTellsWhetherTheAssociationsWereWritten)
{
    ASSERT_TRUE(Start());
    std::vector<ModalWatcher::Box> boxes = PressAssociate();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, LoadString(201));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    // The running program is the test executable, so its own path is expected. The replacement
    // doubles each backslash as the file's string escaping does.
    EXPECT_TRUE(ReadFile(EntryPath())
                    .contains(DesktopEntryExec(QCoreApplication::applicationFilePath())
                                  .replace(u'\\', QLatin1String("\\\\"))));

    // A file where the applications folder belongs cannot be written into, even by root.
    const QString applications = QFileInfo(EntryPath()).absolutePath();
    // The folder holds the desktop entry from the first press and has to go before a file can take
    // its name.
    ASSERT_TRUE(QDir(applications).removeRecursively());
    ASSERT_TRUE(WriteFile(applications, QStringLiteral("x")));
    boxes = PressAssociate();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, LoadString(202));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
}

TEST_F(AssociationCommands, StartUpRegistersQuietlyWhenAskedTo)
{
    GetAppSettings().assocs = false;
    ASSERT_TRUE(Start());
    EXPECT_FALSE(QFile::exists(EntryPath()));
    // Ends the first run so that Start can be called a second time within one test.
    App().ExitInstance();

    // With the file removed and the settings in memory back at their defaults, the second start
    // can learn of the request only from the file written below.
    QFile::remove(SettingsFilePath());
    GetAppSettings() = AppSettings();
    {
        // The inner block matters: QSettings writes its values out when destroyed, which must
        // happen before Start reads the file.
        QSettings store(SettingsFilePath(), QSettings::IniFormat);
        store.setValue(QStringLiteral("Settings/assocs"), 1);
    }
    // Created before Start, so that a box shown during start-up would be recorded.
    ModalWatcher watcher;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(QFile::exists(EntryPath()));
    EXPECT_TRUE(watcher.Boxes().empty());
}

} // namespace
