// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of bad inputs, each opened through the open path with a good document open
// beside it: what cannot be read is refused at once with the reason, what is no DjVu document
// with string 256, and a damaged document opens with its damaged pages failed; the good
// document is unaffected every time.
#include "AppTestSupport.h"
#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "CMainFrame.h"
#include "CMyDocManager.h"
#include "DecodedPage.h"
#include "DjVuSource.h"
#include "RecentFileList.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test::AppTest;
using test::ModalWatcher;

/// One bad input: how the test makes it in its folder (returning the name to open and the path
/// the message shows), and what opening it must give.
struct BadInput
{
    using Maker = std::function<std::pair<QString, QString>(const QString& folder)>;

    // Names the case in the trace of a failed check.
    const char* what;
    Maker make;
    // Also decides which way the case goes: if it is empty, the file is expected to open.
    QString reason;         // refused: what follows string 253 and the path
    int pages = 0;          // opened: the page count
    // Page numbers count from 0, so a bundle cut in its third page lists 2, 3 and 4.
    std::set<int> failing;  // opened: the pages that do not decode
    bool needsUser = false; // only an ordinary user can be kept from reading a file
};

// The reason must not be empty, or the test would take the case for one that opens.
BadInput Refused(const char* what, BadInput::Maker make, const QString& reason,
                 bool needsUser = false)
{
    return {what, std::move(make), reason, 0, {}, needsUser};
}

// Leaves the reason empty, which marks the case as one that opens. An empty set of failing pages
// means that every page decodes in spite of the damage.
BadInput Opens(const char* what, BadInput::Maker make, int pages, std::set<int> failing)
{
    return {what, std::move(make), QString(), pages, std::move(failing), false};
}

// For the usual case, in which the message shows the very path that was opened.
std::pair<QString, QString> Same(const QString& path)
{
    return {path, path};
}

// The file is opened where it lies among the fixtures, so the test's folder is ignored. The lambda
// keeps only the pointer to the name, which therefore has to be a string literal or live as long.
std::function<std::pair<QString, QString>(const QString&)> Fixture(const char* name)
{
    return [name](const QString&) { return Same(test::FixturePath(QString::fromLatin1(name))); };
}

// The file is made when the case is run, not when the catalogue is built, because the folder is
// known only then. If making it fails, that is reported and the path is still returned.
std::function<std::pair<QString, QString>(const QString&)>
Made(const char* name, const std::function<bool(const QString& path)>& make)
{
    return [name, make](const QString& folder) {
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
        EXPECT_TRUE(make(path)) << name;
        return Same(path);
    };
}

// A negative size leaves the copy as it is. A size beyond the end of the fixture adds zeros after
// its content, which is how the padded page grows to 2 GiB.
bool CopyOf(const char* fixture, const QString& path, qint64 resizeTo = -1)
{
    return QFile::copy(test::FixturePath(QString::fromLatin1(fixture)), path) &&
           (resizeTo < 0 || QFile(path).resize(resizeTo));
}

// Reasons made here stand on a line of their own below the path, whereas string 256 is passed
// without this and follows the path directly.
QString Reason(int id)
{
    return QLatin1Char('\n') + LoadString(id);
}

const std::vector<BadInput>& Catalogue()
{
    // The cast comes before the shift: 2 shifted by 30 is 2147483648, one more than a 32-bit int
    // can hold.
    const qint64 twoGiB = qint64(2) << 30;
    // Built once, at the first call. That call comes from the test body, after SetUp has started
    // the application, so the strings are loaded with it running.
    static const std::vector<BadInput> cases = {
        Refused("a missing file", Made("missing.djvu", [](const QString&) { return true; }),
                Reason(310)),
        Refused(
            "a missing file with a target after a hash",
            [](const QString& folder) {
                // The name to open carries the target "#3", but the message must show the path
                // without it.
                return std::pair(folder + QStringLiteral("/gone.djvu#3"),
                                 folder + QStringLiteral("/gone.djvu"));
            },
            Reason(310)),
        Refused("a folder", Made("folder.djvu", [](const QString& p) { return QDir().mkpath(p); }),
                Reason(312)),
        Refused("a named pipe",
                Made("x.djvu",
                     [](const QString& p) {
                         // With no writer at the other end, opening the pipe for reading would
                         // block, so it has to be refused by its kind.
                         return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0;
                     }),
                Reason(313)),
        Refused(
            "/dev/zero", [](const QString&) { return Same(QStringLiteral("/dev/zero")); },
            Reason(313)),
        Refused(
            "/dev/urandom", [](const QString&) { return Same(QStringLiteral("/dev/urandom")); },
            Reason(313)),
        Refused(
            "a link named .djvu to /dev/zero",
            [](const QString& folder) {
                // The name ends in .djvu, so it is not the name that gives the device away but
                // what the link leads to.
                const QString link = folder + QStringLiteral("/zero.djvu");
                EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
                // The open path follows the link: the message names its target.
                return std::pair(link, QStringLiteral("/dev/zero"));
            },
            Reason(313)),
        Refused("a file the user may not read",
                Made("private.djvu",
                     [](const QString& p) {
                         // Only the right to write is left, so even the owner cannot read the
                         // copy.
                         return CopyOf("bilevel.djvu", p) &&
                                QFile::setPermissions(p, QFileDevice::WriteOwner);
                     }),
                Reason(311), true),
        Refused("a text file",
                Made("notes.txt",
                     [](const QString& p) {
                         QFile file(p);
                         return file.open(QIODevice::WriteOnly) && file.write("plain text\n") > 0;
                     }),
                LoadString(256)),
        Refused("a text file named .djvu", Fixture("not-djvu.djvu"), LoadString(256)),
        Refused("an empty file", Fixture("empty.djvu"), LoadString(256)),
        Refused("a bundle without pages", Fixture("zero-pages.djvu"), LoadString(256)),
        Refused("2 GiB of zeros",
                Made("zeros.djvu",
                     [twoGiB](const QString& p) {
                         // The file is only set to its size and no data is written, so making it
                         // is quick, and where the file system supports sparse files it takes
                         // hardly any space.
                         QFile file(p);
                         return file.open(QIODevice::WriteOnly) && file.resize(twoGiB);
                     }),
                LoadString(256)),
        Opens("a shared dictionary with a damaged chunk length", Fixture("damaged-dictionary.djvu"),
              2, {0, 1}),
        Opens("a first page whose form runs past the end", Fixture("form-past-end.djvu"), 5, {0}),
        Opens("a bundle cut in its third page", Fixture("truncated.djvu"), 5, {2, 3, 4}),
        Opens("a file that includes itself, damaged", Fixture("incl-loop-damaged.djvu"), 3,
              {0, 1, 2}),
        Opens("an annotation nested 500,000 deep", Fixture("deep-anta.djvu"), 1, {}),
        Opens("a compressed annotation nested 100,000 deep", Fixture("deep-antz.djvu"), 1, {}),
        Opens("a compressed annotation nested 1,000,000 deep", Fixture("deep-antz-million.djvu"), 1,
              {}),
        Opens("a valid page padded with zeros to 2 GiB",
              Made("padded.djvu",
                   [twoGiB](const QString& p) { return CopyOf("bilevel.djvu", p, twoGiB); }),
              1, {}),
        Opens("an indirect page file that is not DjVu", Fixture("bad-component/index.djvu"), 5,
              {2}),
        Opens("an indirect page file linked outside the folder",
              Fixture("component-link/index.djvu"), 5, {1}),
    };
    return cases;
}

class BadInputs : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A failed assertion in SetUp keeps the test body from running, so the body can rely on a
        // started application and an open book.
        ASSERT_TRUE(Start());
        m_book = Open(CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("book.djvu")));
        ASSERT_NE(m_book, nullptr);
    }

    // Gives null when the file is refused; the reason is then shown in a message box.
    CDjVuDoc* Open(const QString& name)
    {
        return test::App().GetDocManager()->OpenDocumentFile(name, true, nullptr);
    }

    /// The good document answers as before.
    void ExpectBookWorks()
    {
        // The book must still have its frame, and its fourth page must still decode and give its
        // text. Using the source again would show damage that another document did to shared
        // state.
        ASSERT_NE(test::App().GetDocManager()->GetFrame(m_book), nullptr);
        DjVuSource* book = m_book->GetSource();
        EXPECT_TRUE(book->GetPage(3, nullptr));
        EXPECT_TRUE(book->GetPageInfo(3, true, false).textLoaded);
    }

    // Set by SetUp and kept open through all cases.
    CDjVuDoc* m_book = nullptr;
};

TEST_F(BadInputs, EachIsRefusedWithItsReasonOrOpensWithItsDamagedPagesFailed)
{
    for (const BadInput& input : Catalogue()) {
        SCOPED_TRACE(input.what);
        if (input.needsUser && ::geteuid() == 0)
            continue; // the super-user reads any file
        // The input is made first, so the watcher below sees only what opening it brings up.
        const auto [name, shown] = input.make(Folder());
        ModalWatcher watcher;
        CDjVuDoc* document = Open(name);
        if (!input.reason.isEmpty()) {
            EXPECT_EQ(document, nullptr);
            ASSERT_EQ(watcher.Boxes().size(), 1u);
            // For the missing file with a target this is string 253, the path ending in
            // "/gone.djvu", a line break and string 310.
            EXPECT_EQ(watcher.Boxes()[0].text, LoadString(253) + shown + input.reason);
            EXPECT_EQ(watcher.Boxes()[0].icon, QMessageBox::Critical);
            EXPECT_EQ(FrameCount(), 1);
            // Only the book is in the list, so a refused file is not remembered. The refused cases
            // stand before the ones that open in the catalogue; keep that order, since files
            // opened earlier could be in the list too.
            EXPECT_EQ(test::App().GetRecentFileList().GetFiles().size(), 1);
        } else {
            ASSERT_NE(document, nullptr);
            EXPECT_TRUE(watcher.Boxes().empty());
            DjVuSource* source = document->GetSource();
            // The count must be right before the loop, which asks for each page by its number.
            ASSERT_EQ(source->GetPageCount(), input.pages);
            for (int page = 0; page < input.pages; ++page)
                EXPECT_EQ(!source->GetPage(page, nullptr), input.failing.count(page) == 1) << page;
            // The view shows its first page, or the page as failed.
            CChildFrame* frame = test::App().GetDocManager()->GetFrame(document);
            ASSERT_NE(frame, nullptr);
            const CDjVuView* view = frame->GetDjVuView();
            // Rendering goes on in the background, so the answer is waited for. It also arrives
            // for a page that failed, only without a bitmap, which the next check tells apart.
            ASSERT_TRUE(test::WaitUntil([&] { return view->GetPage(0).bitmapArrived; }));
            EXPECT_EQ(!view->GetPage(0).bitmap, input.failing.count(0) == 1);
            // It closes cleanly.
            frame->parentWidget()->close();
            // The frame may go away only after close has returned. The next round needs the count
            // back at 1, the book alone.
            EXPECT_TRUE(test::WaitUntil([&] { return FrameCount() == 1; }));
        }
        // Runs after every case, refused or opened, so a failure here points to the input that
        // disturbed the book.
        ExpectBookWorks();
    }
}

} // namespace
