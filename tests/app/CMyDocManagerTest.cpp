// SPDX-License-Identifier: GPL-3.0-or-later
#include "CMyDocManager.h"

#include "AppSettings.h"
#include "AppTestSupport.h"
#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "RecentFileList.h"
#include "SettingsFile.h"
#include "StringIds.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QSettings>

namespace {

using test::AppTest;
using test::ModalWatcher;

// Each test starts the application afresh and works on its own copy of one book. A name goes
// through Open to the document manager, and the document that comes back leads through FrameOf to
// its window, whose pending link and view show what became of the name. Message boxes are caught
// by a ModalWatcher, which has to exist before the call that raises them.
class OpenPath : public AppTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes before Start. If Start fails, the assertion ends SetUp, GoogleTest
        // skips the test body, and m_book stays empty.
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        m_book = CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("book.djvu"));
    }

    // When alreadyOpen is given, it reports whether the document had a window before this call. A
    // null result means that nothing was opened.
    CDjVuDoc* Open(const QString& name, bool* alreadyOpen = nullptr)
    {
        return test::App().GetDocManager()->OpenDocumentFile(name, true, alreadyOpen);
    }
    CChildFrame* FrameOf(CDjVuDoc* document) const
    {
        return test::App().GetDocManager()->GetFrame(document);
    }
    CChildFrame* ActiveFrame() const { return test::App().GetMainFrame()->GetActiveChildFrame(); }

    QString m_book;
};

TEST_F(OpenPath, CleansTheNameBeforeOpening)
{
    struct Case
    {
        QString name;
        const char* what;
    };
    // Every entry leads to the same file as m_book. With a book at /t/book.djvu, the third entry
    // is /t/book.djvu?page=3&x="y, of which /t/book.djvu has to remain.
    const std::vector<Case> cases = {
        {QStringLiteral("  \"%1\"  ").arg(m_book), "quoted, with white space around"},
        {QStringLiteral("\t%1\n").arg(m_book), "white space only"},
        {QStringLiteral("%1?page=3&x=\"y").arg(m_book), "text after a question mark"},
        {QStringLiteral("\"%1\"?from=shell").arg(m_book), "quoted, then a question mark"},
        {QDir(QDir::currentPath()).relativeFilePath(m_book), "relative to the working folder"},
    };
    // Nothing closes the book between rounds. The first name opens it, and the later ones have to
    // be recognised as the same file, or the frame count would rise above 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModalWatcher watcher;
        CDjVuDoc* document = Open(c.name);
        ASSERT_NE(document, nullptr);
        // QFileInfo compares the files that the paths lead to and not their spelling, so another
        // notation of the same path would pass too.
        EXPECT_TRUE(QFileInfo(document->GetPathName()) == QFileInfo(m_book));
        EXPECT_TRUE(watcher.Boxes().empty());
        EXPECT_EQ(FrameCount(), 1);
        // Text after a question mark is dropped. It must not turn into a link target as text after
        // a hash does.
        EXPECT_TRUE(FrameOf(document)->GetPendingLink().link.isEmpty());
    }
}

TEST_F(OpenPath, FollowsTheTargetAfterAHashOfANameThatIsNoFile)
{
    // The place the book was left at is restored on opening, unless a target is given.
    CDjVuDoc* document = Open(m_book);
    ASSERT_NE(document, nullptr);
    // Pages count from 0 here, so this is the third page. It differs from the target used below,
    // which tells a restored place from a followed link.
    FrameOf(document)->GetDjVuView()->GoToPage(2);
    FrameOf(document)->parentWidget()->close();
    // The window must be gone before the next Open. Otherwise the book could count as already
    // open, and the check that alreadyOpen is false would fail.
    ASSERT_TRUE(test::WaitUntil([this] { return FrameCount() == 0; }));

    document = Open(m_book + QStringLiteral("#5"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetPathName(), m_book);
    const CChildFrame::LinkRequest& link = FrameOf(document)->GetPendingLink();
    EXPECT_EQ(link.link, QStringLiteral("#5"));
    EXPECT_TRUE(link.addToHistory);
    EXPECT_FALSE(link.alreadyOpen);
    EXPECT_TRUE(link.followed);
    CDjVuView* view = FrameOf(document)->GetDjVuView();
    // Targets count from 1 and pages from 0, so "#5" gives 4. A result of 2 would mean that the
    // restored place had won over the target.
    EXPECT_EQ(view->GetCurrentPage(), 4);

    // Again, now that it is open: the same window, told that the document was open, and the
    // page left can be gone back to.
    bool alreadyOpen = false;
    EXPECT_EQ(Open(m_book + QStringLiteral("#2"), &alreadyOpen), document);
    EXPECT_TRUE(alreadyOpen);
    EXPECT_EQ(FrameOf(document)->GetPendingLink().link, QStringLiteral("#2"));
    EXPECT_TRUE(FrameOf(document)->GetPendingLink().alreadyOpen);
    // "#2" gives page index 1 in the view obtained before, which shows that the existing window
    // moved and no second one took its place.
    EXPECT_EQ(view->GetCurrentPage(), 1);
    EXPECT_EQ(FrameCount(), 1);
    // Going back returns from index 1 to index 4, the page shown when the second link arrived.
    test::App().GetMainFrame()->OnCommand(ID_VIEW_BACK);
    EXPECT_EQ(view->GetCurrentPage(), 4);
}

TEST_F(OpenPath, OpensANameWithAHashThatIsAFileUnchanged)
{
    // The file name itself contains "#5". An existing file has to win over the reading as name and
    // target, or the manager would look for a file called "notes".
    const QString hashed =
        CopyFixture(QStringLiteral("photo.djvu"), QStringLiteral("notes#5.djvu"));
    CDjVuDoc* document = Open(hashed);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetPathName(), hashed);
    EXPECT_TRUE(FrameOf(document)->GetPendingLink().link.isEmpty());
}

TEST_F(OpenPath, ActivatesAnOpenDocumentInsteadOfOpeningItAgain)
{
    const QString photo = CopyFixture(QStringLiteral("photo.djvu"), QStringLiteral("photo.djvu"));
    // The link gives the book a second path in the same folder, which is used below both for
    // opening and for finding it.
    ASSERT_TRUE(QFile::link(m_book, Folder() + QStringLiteral("/link.djvu")));

    CDjVuDoc* book = Open(m_book);
    CDjVuDoc* other = Open(photo);
    ASSERT_NE(book, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(ActiveFrame(), FrameOf(other));

    // Four spellings of one file: plain, quoted, with a "./" step, and through the symbolic link.
    // Comparing the raw strings would match the first alone.
    const std::vector<QString> sameFile = {
        m_book,
        QStringLiteral("\"%1\"").arg(m_book),
        Folder() + QStringLiteral("/./book.djvu"),
        Folder() + QStringLiteral("/link.djvu"),
    };
    for (const QString& name : sameFile) {
        SCOPED_TRACE(name.toStdString());
        // The other window is brought to the front in each round. Without this, the book would
        // still be active from the round before and the check of the active frame would prove
        // nothing.
        test::App().GetMainFrame()->ActivateChildFrame(FrameOf(other));
        bool alreadyOpen = false;
        EXPECT_EQ(Open(name, &alreadyOpen), book);
        EXPECT_TRUE(alreadyOpen);
        EXPECT_EQ(ActiveFrame(), FrameOf(book));
        EXPECT_EQ(FrameCount(), 2);
    }
    // Finding an open document takes quotes and links into account as opening does, and a name
    // that matches no open document gives null.
    EXPECT_EQ(test::App().FindOpenDocument(QStringLiteral("\"%1\"").arg(m_book)), book);
    EXPECT_EQ(test::App().FindOpenDocument(Folder() + QStringLiteral("/link.djvu")), book);
    EXPECT_EQ(test::App().FindOpenDocument(Folder() + QStringLiteral("/none.djvu")), nullptr);
}

TEST_F(OpenPath, ResolvesASymbolicLinkToItsTarget)
{
    const QString link = Folder() + QStringLiteral("/shortcut.djvu");
    ASSERT_TRUE(QFile::link(m_book, link));
    CDjVuDoc* document = Open(link);
    ASSERT_NE(document, nullptr);
    // The document carries the path of the target, so its title is the name of the real file and
    // not "shortcut.djvu".
    EXPECT_EQ(document->GetPathName(), QFileInfo(m_book).canonicalFilePath());
    EXPECT_EQ(document->GetTitle(), QStringLiteral("book.djvu"));
}

TEST_F(OpenPath, TriesFilesOfAnyExtension)
{
    // The three copies hold the same book and differ in name alone: a foreign suffix, no suffix,
    // and an upper-case one. As they are separate files, three windows are expected.
    const QString foreign = CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("book.bin"));
    const QString noSuffix = CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("BOOK"));
    const QString upper = CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("UPPER.DJV"));
    ModalWatcher watcher;
    for (const QString& path : {foreign, noSuffix, upper})
        EXPECT_NE(Open(path), nullptr) << path.toStdString();
    EXPECT_EQ(FrameCount(), 3);
    EXPECT_TRUE(watcher.Boxes().empty());
}

TEST(OpenPathAsOrdinaryUser, ReportsAFileThatCannotBeRead)
{
    // The test named here is the disabled one below. The name is a plain string, so both have to
    // be renamed together.
    EXPECT_TRUE(test::RunAsOrdinaryUser(
        QStringLiteral("OpenPath.DISABLED_ReportsAFileThatCannotBeReadAsAnOrdinaryUser")));
}

// GoogleTest skips a test with the DISABLED_ prefix unless disabled tests are asked for. This one
// needs a user to whom file permissions apply, so it is started through the test above.
TEST_F(OpenPath, DISABLED_ReportsAFileThatCannotBeReadAsAnOrdinaryUser)
{
    ASSERT_FALSE(test::IsSuperUser()); // who may read everything
    const QString locked = CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("locked.djvu"));
    // The new permissions replace the old ones entirely. With write access for the owner alone,
    // even the owner cannot read the file.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    ModalWatcher watcher;
    EXPECT_EQ(Open(locked), nullptr);
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    // The message is string 253, the path, a line break and the reason. A change to any of these
    // parts shows up here.
    EXPECT_EQ(watcher.Boxes()[0].text,
              LoadString(253) + locked + QLatin1Char('\n') + LoadString(IDS_FILE_NOT_ALLOWED));
    EXPECT_EQ(FrameCount(), 0);
}

TEST_F(OpenPath, WarnsWhenTheFullPathCannotBeFormed)
{
    // 5000 characters exceed the 4096 bytes that Linux allows for a path, so the name cannot be
    // resolved whatever the folder is.
    const QString tooLong = Folder() + QLatin1Char('/') + QString(5000, QLatin1Char('x'));
    // The second name shows that splitting off a target does not help, and the third that an empty
    // name ends in the same warning.
    for (const QString& name : {tooLong, tooLong + QStringLiteral("#2"), QString()}) {
        ModalWatcher watcher;
        EXPECT_EQ(Open(name), nullptr);
        ASSERT_EQ(watcher.Boxes().size(), 1u);
        QString expected = LoadString(290);
        // The warning quotes the name as it was passed in, so for the second name "#2" is part of
        // the expected text.
        expected.replace(QStringLiteral("%s"), name);
        EXPECT_EQ(watcher.Boxes()[0].text, expected);
        EXPECT_EQ(watcher.Boxes()[0].icon, QMessageBox::Warning);
    }
}

TEST_F(OpenPath, ClosingADocumentWindowSavesTheSettings)
{
    CDjVuDoc* document = Open(m_book);
    ASSERT_NE(document, nullptr);
    // The key is read while the document is open. After its window is closed, the document pointer
    // is not used again.
    const QString key = document->GetSource()->GetKey();
    GetAppSettings().warnCloseMultiple = true; // an option changed meanwhile
    FrameOf(document)->parentWidget()->close();
    // The store is opened after the window was closed and so shows what closing wrote. The three
    // checks cover the state of the document, the options and the list of recent files.
    const auto store = OpenSettingsFile();
    EXPECT_TRUE(store->contains(QStringLiteral("Documents/%1/settings").arg(key)));
    // The option is stored as a number: true is expected as 1.
    EXPECT_EQ(store->value(QStringLiteral("Settings/warn-close-multiple")).toInt(), 1);
    EXPECT_EQ(store->value(QStringLiteral("Recent File List/File1")).toString(), m_book);
}

TEST_F(OpenPath, OpenDocumentAtLetsTheViewFollowTheLink)
{
    // The last argument comes back as addToHistory in the link request: true here and false in the
    // second call.
    CDjVuDoc* document = test::App().OpenDocumentAt(m_book, QStringLiteral("#3"), true);
    ASSERT_NE(document, nullptr);
    const CChildFrame::LinkRequest& link = FrameOf(document)->GetPendingLink();
    EXPECT_EQ(link.link, QStringLiteral("#3"));
    EXPECT_TRUE(link.addToHistory);
    EXPECT_FALSE(link.alreadyOpen);

    // The book is still open, so this call replaces the pending link of the same frame, and
    // alreadyOpen changes from false to true.
    test::App().OpenDocumentAt(m_book, QStringLiteral("#4"), false);
    EXPECT_EQ(FrameOf(document)->GetPendingLink().link, QStringLiteral("#4"));
    EXPECT_FALSE(FrameOf(document)->GetPendingLink().addToHistory);
    EXPECT_TRUE(FrameOf(document)->GetPendingLink().alreadyOpen);
}

TEST_F(OpenPath, KeepsTheTenMostRecentFilesAcrossRuns)
{
    RecentFileList& recent = test::App().GetRecentFileList();
    std::vector<QString> paths;
    // Twelve files, p0 to p11, are two more than the list keeps.
    for (int i = 0; i < 12; ++i)
        paths.push_back(
            CopyFixture(QStringLiteral("photo.djvu"), QStringLiteral("p%1.djvu").arg(i)));
    for (const QString& path : paths)
        ASSERT_NE(Open(path), nullptr);
    ASSERT_NE(Open(paths[5]), nullptr); // already open: stays where it is
    ASSERT_EQ(recent.GetFiles().size(), 10);
    EXPECT_EQ(recent.GetFiles().first(), paths[11]);
    // With the newest first, ten entries run from p11 down to p2, and p0 and p1 have dropped out.
    // Had opening p5 again moved it, p5 would be first instead of p11.
    EXPECT_EQ(recent.GetFiles().last(), paths[2]);

    // Leaving and starting again takes the list through the settings file. It is then asked for
    // anew and not read through the reference from the first run.
    test::App().ExitInstance();
    ASSERT_TRUE(Start());
    EXPECT_EQ(test::App().GetRecentFileList().GetFiles().size(), 10);
    EXPECT_EQ(test::App().GetRecentFileList().GetFiles().first(), paths[11]);
}

TEST_F(OpenPath, RecentFileCommandsReopenOrForgetTheirEntry)
{
    const QString photo = CopyFixture(QStringLiteral("photo.djvu"), QStringLiteral("photo.djvu"));
    ASSERT_NE(Open(m_book), nullptr);
    ASSERT_NE(Open(photo), nullptr);
    RecentFileList& recent = test::App().GetRecentFileList();
    // The newest file comes first, so the second entry is the book. Both uses of command 57617
    // below depend on this order.
    ASSERT_EQ(recent.GetFiles(), QStringList({photo, m_book}));

    // The second entry, already open: activated, and first in the list again.
    EXPECT_TRUE(ExecuteCommand(57617));
    EXPECT_EQ(ActiveFrame()->GetDocument()->GetPathName(), m_book);
    // The command moves the entry to the front, unlike a plain Open of a document that is already
    // open, which leaves the order alone.
    EXPECT_EQ(recent.GetFiles(), QStringList({m_book, photo}));

    // An entry whose file has gone is removed after its message.
    test::App().GetMainFrame()->GetDocumentArea()->closeAllSubWindows();
    // The photo is now the second entry. Its window had to be closed first, since an open document
    // would just be activated and the absent file never noticed.
    QFile::remove(photo);
    ModalWatcher watcher;
    EXPECT_TRUE(ExecuteCommand(57617));
    EXPECT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(recent.GetFiles(), QStringList({m_book}));
}

TEST_F(OpenPath, OpenDialogOffersDjVuDocumentsAndAllFiles)
{
    ModalWatcher watcher;
    QString title;
    QStringList filters;
    QString selected;
    // The handler runs while the command below is still waiting in the dialog. It therefore copies
    // what it sees into local variables, which are checked once the command has returned.
    watcher.onDialog = [&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        // As the user types it: selectFile leaves the name field alone once the field has the
        // focus, and accepting an empty field only opens the folder again.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // The field is looked up by the object name that Qt gives it in its own file dialog. A
        // native dialog has no such child, and the lookup would give null.
        ASSERT_NE(name, nullptr);
        name->setText(m_book);
        // QFileDialog declares accept as protected, so it is called by name through the
        // meta-object system.
        QMetaObject::invokeMethod(dialog, "accept");
    };
    EXPECT_TRUE(ExecuteCommand(57601));
    EXPECT_EQ(title, LoadString(265));
    EXPECT_EQ(filters, QStringList({QStringLiteral("DjVu 文档 (*.djvu *.djv)"),
                                    QStringLiteral("所有文件(*)")}));
    // value(0) gives an empty string for an empty list, so a missing filter fails the check and
    // does not crash the test.
    EXPECT_EQ(selected, filters.value(0));
    EXPECT_EQ(FrameCount(), 1);
}

} // namespace
