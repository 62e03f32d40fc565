// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the whole document: saving a copy and exporting the text.
#include "CDjVuDoc.h"

#include "CDjVuView.h"
#include "CommandIds.h"
#include "ModalWatcher.h"
#include "SaveDialogAnswer.h"
#include "StringTable.h"
#include "TestSupport.h"
#include "ViewTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Runs the document's save-copy and text-export commands on copies of fixture documents in a
// temporary folder, and checks how the path of the text file is proposed. A test calls OpenCopy,
// puts the path the save dialog shall return in m_answer.choose, runs the command on the document,
// then compares what the dialog was given, the files on disk and the boxes in m_watcher. Those
// boxes add up during a test, so a step that expects a single error has to follow steps that
// showed none.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DocumentCommands : public test::BookViewTest
{
protected:
    void SetUp() override
    {
        BookViewTest::SetUp();
        m_answer.Install(m_watcher);
    }

    /// Opens a copy of the fixture document name, in the test's folder, in one view.
    void OpenCopy(const char* name)
    {
        // The view goes before the document it shows is replaced below.
        m_view.reset();
        m_path = m_folder.filePath(QString::fromLatin1(name));
        // QFile::copy does not overwrite, so opening the same fixture twice in a test would fail
        // without this.
        QFile::remove(m_path);
        ASSERT_TRUE(QFile::copy(test::FixturePath(QString::fromLatin1(name)), m_path));
        m_document = std::make_unique<CDjVuDoc>();
        m_document->SetPathName(m_path);
        ASSERT_TRUE(m_document->OnOpenDocument(m_path));
        MakeView(Continuous, ZoomFitWidth);
    }

    /// The one message shown so far is text, with the error icon.
    void ExpectOneError(int text)
    {
        ASSERT_EQ(m_watcher.Boxes().size(), 1u);
        EXPECT_EQ(m_watcher.Boxes()[0].text, LoadString(text));
        EXPECT_EQ(m_watcher.Boxes()[0].icon, QMessageBox::Critical);
    }

    bool DocumentEnables(int command)
    {
        CommandState state;
        EXPECT_TRUE(m_document->OnUpdateCommand(command, state));
        return state.enabled;
    }

    QTemporaryDir m_folder;
    QString m_path;
    // Declared before m_answer, which is installed in it, and therefore destroyed after it.
    test::ModalWatcher m_watcher{QMessageBox::Yes};
    test::SaveDialogAnswer m_answer;
};

TEST_F(DocumentCommands, SavesACopyOfTheWholeDocument)
{
    OpenCopy("book.djvu");
    EXPECT_TRUE(DocumentEnables(ID_FILE_SAVE_COPY_AS));
    // The view leaves the command to its document.
    EXPECT_FALSE(m_view->OnCommand(ID_FILE_SAVE_COPY_AS));

    m_answer.choose = m_folder.filePath(QStringLiteral("copy.djvu"));
    EXPECT_TRUE(m_document->OnCommand(ID_FILE_SAVE_COPY_AS));
    EXPECT_EQ(m_answer.title, LoadString(206));
    EXPECT_EQ(m_answer.proposed, m_folder.filePath(QStringLiteral("book.djvu")));
    EXPECT_EQ(m_answer.filters, QStringList({"DjVu 文档 (*.djvu)", "所有文件 (*)"}));
    EXPECT_EQ(m_answer.defaultSuffix, "djvu");
    EXPECT_TRUE(m_watcher.Boxes().empty());
    // A bundled document is copied byte for byte.
    EXPECT_EQ(ReadFile(m_answer.choose), ReadFile(m_path));
    EXPECT_EQ(m_view->window()->focusWidget(), m_view.get());

    // Cancelled, nothing happens.
    m_answer.choose.clear();
    m_document->OnCommand(ID_FILE_SAVE_COPY_AS);
    EXPECT_TRUE(m_watcher.Boxes().empty());

    // A folder that is not there: string 209.
    m_answer.choose = m_folder.filePath(QStringLiteral("missing/copy.djvu"));
    m_document->OnCommand(ID_FILE_SAVE_COPY_AS);
    ExpectOneError(209);
}

TEST_F(DocumentCommands, ACopyNeverTakesTheDocumentsOwnPlace)
{
    OpenCopy("book.djvu");
    const QByteArray original = ReadFile(m_path);
    struct stat before
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(m_path).constData(), &before), 0);
    const QString hardLink = m_folder.filePath(QStringLiteral("hard.djvu"));
    const QString symbolicLink = m_folder.filePath(QStringLiteral("symbolic.djvu"));
    // A hard link has another path but the same inode, so comparing path names alone would not
    // show that it is the open document.
    ASSERT_EQ(
        ::link(QFile::encodeName(m_path).constData(), QFile::encodeName(hardLink).constData()), 0);
    ASSERT_TRUE(QFile::link(m_path, symbolicLink));
    for (const QString& target : {m_path, hardLink, symbolicLink}) {
        SCOPED_TRACE(target.toStdString());
        m_answer.choose = target;
        m_document->OnCommand(ID_FILE_SAVE_COPY_AS);
        // The dialog asks before an existing file is replaced; then string 208.
        ASSERT_FALSE(m_watcher.Boxes().empty());
        // Boxes from the earlier targets are still in the list, so only the last one belongs to
        // this target.
        EXPECT_EQ(m_watcher.Boxes().back().text, LoadString(208));
        EXPECT_EQ(m_watcher.Boxes().back().icon, QMessageBox::Critical);
        struct stat after
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(m_path).constData(), &after), 0);
        // Writing a new file and renaming it over the old one would leave equal bytes but another
        // inode; the contents are compared as well, to catch writing in place.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(ReadFile(m_path), original);
    }
    // Replacing the link with a regular file would leave the document untouched and pass the
    // checks above, so the link is looked at separately.
    EXPECT_TRUE(QFileInfo(symbolicLink).isSymLink());
}

TEST_F(DocumentCommands, ExportsTheTextOfAllPages)
{
    OpenCopy("photo.djvu");
    EXPECT_FALSE(DocumentEnables(ID_EXPORT_TEXT));

    OpenCopy("abc.djvu");
    EXPECT_TRUE(DocumentEnables(ID_EXPORT_TEXT));
    EXPECT_FALSE(m_view->OnCommand(ID_EXPORT_TEXT));
    m_answer.choose = m_folder.filePath(QStringLiteral("abc.txt"));
    m_document->OnCommand(ID_EXPORT_TEXT);
    EXPECT_EQ(m_answer.title, LoadString(225));
    EXPECT_EQ(m_answer.proposed, m_folder.filePath(QStringLiteral("abc.txt")));
    EXPECT_EQ(m_answer.filters, QStringList({"文本文件 (*.txt)", "所有文件 (*)"}));
    EXPECT_EQ(m_answer.defaultSuffix, "txt");
    // The pages one after another, nothing between them.
    EXPECT_EQ(ReadFile(m_answer.choose), "abc");
    EXPECT_TRUE(m_watcher.Boxes().empty());

    // A file that cannot be made is told, where nothing was said before.
    m_answer.choose = m_folder.filePath(QStringLiteral("missing/abc.txt"));
    m_document->OnCommand(ID_EXPORT_TEXT);
    ExpectOneError(209);
}

TEST(ProposedTextPath, ReplacesTheExtensionWithinAPathBuffer)
{
    struct Case
    {
        QString document;
        QString proposed;
    };
    // deep is PATH_MAX - 9 characters long. With ".txt" it has PATH_MAX - 5 and fits; with six
    // more letters it has PATH_MAX - 3, and ".txt" would bring it to PATH_MAX + 1.
    const QString deep = QLatin1Char('/') + QString(PATH_MAX - 10, 'd');
    // Only the last dot of the file name starts an extension: a dot in a folder name doesn't
    // count, nor does the leading dot of ".book".
    const Case cases[] = {
        {"/home/me/book.djvu", "/home/me/book.txt"},
        {"/home/me/book", "/home/me/book.txt"},
        {"/home/me.d/book", "/home/me.d/book.txt"},
        {"/home/me/.book", "/home/me/.book.txt"},
        {"/home/me/book.tar.djvu", "/home/me/book.tar.txt"},
        // Whatever does not fit keeps no extension.
        {deep + ".djvu", deep + ".txt"},
        {deep + "dddddd.djvu", deep + "dddddd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDjVuDoc::ProposedTextPath(c.document), c.proposed) << c.document.toStdString();
}

} // namespace
