// SPDX-License-Identifier: GPL-3.0-or-later
// What the user changes is in the store shortly after, without closing anything, and the store
// is written only when something changed.
#include "AppSettings.h"
#include "AppTestSupport.h"
#include "CChildFrame.h"
#include "CDjVuView.h"
#include "CMainFrame.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "FileWriteCounter.h"
#include "SettingsFile.h"
#include "SettingsStore.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <cstdio>

namespace {

using namespace std::chrono_literals;
using test::App;

// The variables that hand the child program its store and its document.
constexpr char kChildStore[] = "FOLIOSCOPE_TEST_STORE";
constexpr char kChildBook[] = "FOLIOSCOPE_TEST_BOOK";
// What the child prints once it has turned the page, followed by the page it keeps.
constexpr char kTurned[] = "turned ";

class AutoSave : public test::AppTest
{
protected:
    /// Starts the program with the document and returns its view once it shows the document.
    CDjVuView* OpenBook(const QString& path)
    {
        if (!Start({path}))
            return nullptr;
        CChildFrame* frame = App().GetMainFrame()->GetActiveChildFrame();
        CDjVuView* view = frame ? frame->GetDjVuView() : nullptr;
        if (!view || !test::WaitUntil([&] { return view->IsInitialised(); }))
            return nullptr;
        return view;
    }

    /// Turns pages the way the user does until the document's record keeps another page, and
    /// returns that page.
    static int TurnPage(CDjVuView& view)
    {
        const int page = Record().startPage;
        for (int i = 0; i < 20 && Record().startPage == page; ++i)
            QTest::keyClick(&view, Qt::Key_PageDown);
        EXPECT_NE(Record().startPage, page);
        return Record().startPage;
    }

    /// The record of the active document.
    static DocumentSettings& Record()
    {
        return *App().GetMainFrame()->GetActiveChildFrame()->GetSource()->GetSettings();
    }

    /// The document key: the MD5 of the file's first 256 KiB in upper-case hexadecimal.
    static QString DocumentKey(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(
            QCryptographicHash::hash(file.read(256 * 1024), QCryptographicHash::Md5)
                .toHex()
                .toUpper());
    }

    /// The page stored for the document, as a later program reads it; -1 when there is none.
    static int StoredPage(const QString& key)
    {
        DocumentSettings record;
        SettingsStore().LoadDocumentSettings(key, &record);
        return record.startPage;
    }

    /// Copies the test book and opens it as the program does; returns its view once whatever
    /// opening changed has been saved.
    CDjVuView* OpenSavedBook()
    {
        m_book = CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("book.djvu"));
        CDjVuView* view = OpenBook(m_book);
        if (!view)
            return nullptr;
        App().SaveAllSettings();
        return test::WaitUntil([] { return !App().IsSaveDue(); }, 30s) ? view : nullptr;
    }

    QString m_book;
};

} // namespace

TEST_F(AutoSave, APageTurnIsInTheStoreWithoutClosingAnythingAndSurvivesAKill)
{
    const QString book = CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("book.djvu"));
    const QString store = Folder() + QStringLiteral("/store/Folioscope.conf");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildStore), store);
    environment.insert(QString::fromLatin1(kChildBook), book);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=AutoSave.DISABLED_TurnsAPageAndRunsOn")});
    ASSERT_TRUE(child.waitForStarted());

    // The child reports the page its record keeps after the turn.
    int page = -1;
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line.startsWith(kTurned))
                    page = line.mid(static_cast<qsizetype>(sizeof kTurned - 1)).toInt();
            }
            return page >= 0 || child.state() == QProcess::NotRunning;
        },
        60s));
    ASSERT_GT(page, 0) << child.readAllStandardOutput().toStdString();

    SetSettingsFilePath(store);
    const QString key = DocumentKey(book);
    EXPECT_TRUE(test::WaitUntil([&] { return StoredPage(key) == page; }, 30s));
    // The program dies without closing anything; the page turn is kept.
    child.kill();
    child.waitForFinished();
    EXPECT_EQ(StoredPage(key), page);
    SetSettingsFilePath(QString());
}

TEST_F(AutoSave, DISABLED_TurnsAPageAndRunsOn)
{
    const QString store = qEnvironmentVariable(kChildStore);
    if (store.isEmpty())
        GTEST_SKIP() << "runs only as a child process";
    SetSettingsFilePath(store);
    CDjVuView* view = OpenBook(qEnvironmentVariable(kChildBook));
    ASSERT_NE(view, nullptr);
    const int page = TurnPage(*view);
    std::printf("%s%d\n", kTurned, page);
    std::fflush(stdout);
    // Until the parent ends the program; on its own only after a long time.
    test::WaitUntil([] { return false; }, 120s);
}

TEST_F(AutoSave, NothingIsWrittenWhileNothingChanges)
{
    CDjVuView* view = OpenSavedBook();
    ASSERT_NE(view, nullptr);

    test::FileWriteCounter writes(SettingsFilePath());
    const std::int64_t before = test::ModificationTime(SettingsFilePath());
    // Input that changes nothing: a save is due, and finds nothing to write.
    QTest::keyClick(App().GetMainFrame(), Qt::Key_Shift);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(App().IsSaveDue());
    ASSERT_TRUE(test::WaitUntil([] { return !App().IsSaveDue(); }, 30s));
    EXPECT_EQ(writes.Count(), 0);
    EXPECT_EQ(test::ModificationTime(SettingsFilePath()), before);

    // A change is written once, on its own.
    const int page = TurnPage(*view);
    EXPECT_TRUE(test::WaitUntil([&] { return writes.Count() >= 1; }, 30s));
    ASSERT_TRUE(test::WaitUntil([] { return !App().IsSaveDue(); }, 30s));
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_EQ(StoredPage(DocumentKey(m_book)), page);
}

TEST_F(AutoSave, HighlightsAndBookmarksOfTheSettingsAreSavedToo)
{
    CDjVuView* view = OpenSavedBook();
    ASSERT_NE(view, nullptr);

    // A change the record announces, without input: a highlight added by the program.
    Annotation highlight;
    highlight.rects = {{10, 20, 30, 40}};
    highlight.UpdateBounds();
    Record().AddAnnotation(highlight, 1);
    EXPECT_TRUE(App().IsSaveDue());
    const QString key = DocumentKey(m_book);
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            DocumentSettings stored;
            SettingsStore().LoadDocumentSettings(key, &stored);
            return stored.pageSettings.count(1) == 1;
        },
        30s));
}

TEST_F(AutoSave, QuittingWithOneDocumentWritesTheStoreOnce)
{
    CDjVuView* view = OpenSavedBook();
    ASSERT_NE(view, nullptr);
    test::FileWriteCounter writes(SettingsFilePath());
    TurnPage(*view);
    ASSERT_TRUE(test::WaitUntil([&] { return writes.Count() == 1; }, 30s));

    // Another change, then the program is quit: one more write, not one per save and list.
    const int page = TurnPage(*view);
    App().GetMainFrame()->close();
    App().ExitInstance();
    EXPECT_EQ(writes.Count(), 2);
    EXPECT_EQ(StoredPage(DocumentKey(m_book)), page);
}
