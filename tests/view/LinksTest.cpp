// SPDX-License-Identifier: GPL-3.0-or-later
// Following links: pages of the document by number, step or name, other DjVu files, web and
// mail addresses and the texts that are refused; what the outline and the user-bookmark trees
// ask the view to follow; a fault of our own while following.
#include "CDjVuView.h"
#include "DocumentSettings.h"
#include "IApplication.h"
#include "ModalWatcher.h"
#include "Notification.h"
#include "StringTable.h"
#include "TestSupport.h"
#include "ViewTestSupport.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using test::HistoryRecorder;
using Calls = std::vector<HistoryRecorder::Call>;

/// The history recorder that also notes the documents the view asks its window to open.
class LinkHost : public HistoryRecorder
{
public:
    // The defaulted comparison lets the tests check whole lists of requests at once.
    struct Opened
    {
        QString path;
        QString fragment;
        bool addToHistory;
        bool operator==(const Opened&) const = default;
    };

    void OpenLinkedDocument(const QString& path, const QString& fragment,
                            bool addToHistory) override
    {
        // Throws before the request is noted, so a failed opening leaves nothing in opened.
        if (fail)
            throw std::runtime_error("the window could not open the document");
        opened.push_back({path, fragment, addToHistory});
    }

    std::vector<Opened> opened;
    bool fail = false;
};

/// The URLs handed to the user's programs, by scheme.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Qt calls the handler by the slot's name, which is why this class needs Q_OBJECT and the moc
    // include at the end.
    UrlRecorder()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    // Handlers are registered for the whole process, so they must be gone before this object is.
    ~UrlRecorder() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // Every scheme a test text has: none of them may reach the desktop.
    static constexpr const char* kSchemes[] = {"http",       "https", "ftp", "mailto",
                                               "javascript", "smb",   "file"};

    std::vector<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls.push_back(url); }
};

/// Counts the fatal-error reports instead of showing them.
class ReportCounter : public IApplication
{
public:
    // The current application is remembered before this one takes its place, and the destructor
    // puts it back. Counters that overlap must therefore end in reverse order.
    ReportCounter() : m_previous(GetApplication()) { SetApplication(this); }
    ~ReportCounter() override { SetApplication(m_previous); }

    bool LoadDocumentSettings(const QString&, DocumentSettings*) override { return false; }
    const InstalledDictionary* FindInstalledDictionary(const QString&, bool) override
    {
        return nullptr;
    }
    void ReportFatalError() override { ++reports; }

    int reports = 0;

private:
    IApplication* m_previous;
};

// The fixture swaps the plain recorder for one that also notes opened documents. What a link did
// is read from three places: the current page, the history calls and openings in m_links, and the
// boxes returned by Follow.
class Links : public test::BookViewTest
{
protected:
    void SetUp() override
    {
        BookViewTest::SetUp();
        m_host = &m_links;
    }

    /// Follows link with both history bits; the texts of the boxes it showed.
    std::vector<QString> Follow(const std::string& link)
    {
        // In place before the link is followed, because a refusal shows its box during that call.
        test::ModalWatcher watcher;
        m_view->FollowLink(link, CDjVuView::HistoryBefore | CDjVuView::HistoryAfter);
        std::vector<QString> texts;
        for (const test::ModalWatcher::Box& box : watcher.Boxes()) {
            // The box quotes the link, whose text comes from a document and must not be read as
            // markup.
            EXPECT_EQ(box.textFormat, Qt::PlainText) << link;
            texts.push_back(box.text);
        }
        return texts;
    }

    // The expected refusal: the program's own string followed by the link exactly as written.
    static QString Refused(const QString& link) { return LoadString(253) + link; }

    LinkHost m_links;
};

} // namespace

TEST_F(Links, LinksLeadToPagesByNumberStepOrName)
{
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    const std::string book = test::FixturePath("book.djvu").toStdString();
    const std::string bookUrl =
        QUrl::fromLocalFile(test::FixturePath("book.djvu")).toString().toStdString();
    struct Case
    {
        int from;
        std::string link;
        int to; // -1: the view stays where it was
    };
    // Steps count from the current page and are clamped like numbers: "#+2" from index 1 gives 3,
    // "#-1" from 0 stays at 0. The book has five pages, so "#6" and a number too long for any
    // integer type both end at index 4.
    const Case cases[] = {
        {2, "#1", 0},
        {2, "#0", 0}, // pages count from 1: page 0 is clamped to the first
        {0, "#5", 4},
        {0, "#6", 4},
        {0, "#99999999999999999999999", 4},
        {4, "#+1", 4}, // one page on from the last page stays on it
        {1, "#+2", 3},
        {0, "#-1", 0},
        {3, "#-2", 1},
        {0, "#book-p3.djvu", 2},
        {0, "book-p3.djvu", 2},
        {1, "#nowhere", -1},
        {1, "#+x", -1},
        {1, "#", -1},
        {1, "", -1},
        // This document by its own name: its target here, no window opened.
        {0, "book.djvu#3", 2},
        {0, book + "#4", 3},
        {0, bookUrl + "#2", 1},
        {0, "BOOK.DJVU#3", -1}, // another name, no such file: refused below
        {2, "book.djvu", -1},
    };
    for (const Case& c : cases) {
        view.GoToPage(c.from);
        // Cleared after the jump to the start page, so that only what the link itself records is
        // compared.
        m_links.calls.clear();
        const std::vector<QString> boxes = Follow(c.link);
        // A fragment that names no page is ignored without a box and without a history entry.
        if (c.to < 0) {
            EXPECT_EQ(view.GetCurrentPage(), c.from) << c.link;
            EXPECT_TRUE(m_links.calls.empty()) << c.link;
        } else {
            EXPECT_EQ(view.GetCurrentPage(), c.to) << c.link;
            // Both entries are expected even when the page stays the same, as for "#+1" on the
            // last page.
            EXPECT_EQ(m_links.calls, (Calls{{"view", c.from}, {"page", c.to}})) << c.link;
        }
        if (c.link == "BOOK.DJVU#3")
            EXPECT_EQ(boxes, std::vector<QString>{Refused(QStringLiteral("BOOK.DJVU#3"))});
        else
            EXPECT_TRUE(boxes.empty()) << c.link;
    }
    // Holds for the links with the full path and the file URL of the book as well.
    EXPECT_TRUE(m_links.opened.empty());
    // Without history bits nothing is recorded.
    m_links.calls.clear();
    view.FollowLink("#2", 0);
    EXPECT_EQ(view.GetCurrentPage(), 1);
    EXPECT_TRUE(m_links.calls.empty());
}

TEST_F(Links, AnotherDjVuFileIsOpenedByItsWindowAfterTheViewRecordedWhereItWas)
{
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    view.GoToPage(1);
    const QString photo = test::FixturePath("photo.djvu");
    const QString encoded = QUrl::fromLocalFile(photo).toString(QUrl::FullyEncoded);
    struct Case
    {
        std::string link;
        int flags;
        LinkHost::Opened opened;
        Calls calls;
    };
    const int both = CDjVuView::HistoryBefore | CDjVuView::HistoryAfter;
    // The two bits act separately. HistoryBefore makes the view record its place, here page index
    // 1, while HistoryAfter only travels on to the window as addToHistory. The third row has just
    // the latter: true is passed on and no call is recorded. A fragment such as "#x" is handed
    // over unchecked, since only the other document can resolve it.
    const Case cases[] = {
        {"photo.djvu#5", both, {photo, QStringLiteral("#5"), true}, {{"view", 1}}},
        {"photo.djvu", both, {photo, QString(), true}, {{"view", 1}}},
        {"../" + QDir(test::FixturePath(QString())).dirName().toStdString() + "/photo.djvu#2",
         CDjVuView::HistoryAfter,
         {photo, QStringLiteral("#2"), true},
         {}},
        {photo.toStdString() + "#x", 0, {photo, QStringLiteral("#x"), false}, {}},
        {encoded.toStdString() + "#5", both, {photo, QStringLiteral("#5"), true}, {{"view", 1}}},
        {"FILE://localhost" + photo.toStdString(), 0, {photo, QString(), false}, {}},
    };
    for (const Case& c : cases) {
        m_links.calls.clear();
        m_links.opened.clear();
        test::ModalWatcher watcher;
        // Called directly instead of through Follow, which would set both bits for every row.
        view.FollowLink(c.link, c.flags);
        EXPECT_TRUE(watcher.Boxes().empty()) << c.link;
        EXPECT_EQ(m_links.opened, std::vector<LinkHost::Opened>{c.opened}) << c.link;
        EXPECT_EQ(m_links.calls, c.calls) << c.link;
        EXPECT_EQ(view.GetCurrentPage(), 1) << c.link;
    }
}

TEST_F(Links, WebAndMailAddressesGoToTheUsersProgramsAndEverythingElseIsRefused)
{
    MakeView(SinglePage, ZoomFitPage);
    // Catches the refused schemes too, so an empty list below proves that nothing was handed out.
    UrlRecorder handler;
    struct Case
    {
        std::string link;
        const char* url; // what the handler gets; none: refused with the text
    };
    const Case cases[] = {
        {"https://example.org/a?b=1#part", "https://example.org/a?b=1#part"},
        {"HTTP://Example.org/", "http://example.org/"},
        {"ftp://example.org/file.txt", "ftp://example.org/file.txt"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"https://example.org/a.djvu", "https://example.org/a.djvu"},
        {"https://exa mple.org/", nullptr}, // not valid in strict mode
        {"file:///bin/sh", nullptr},
        {"/usr/bin/xterm", nullptr},
        {"javascript:x", nullptr},
        {"smb://h/s", nullptr},
        {"a.pdf", nullptr},
        {"missing.djvu#3", nullptr},
        {"file://otherhost/tmp/book.djvu", nullptr},
        {"book-p9.djvu", nullptr},
    };
    for (const Case& c : cases) {
        handler.urls.clear();
        const std::vector<QString> boxes = Follow(c.link);
        if (c.url) {
            EXPECT_EQ(handler.urls, std::vector<QUrl>{QUrl(QString::fromLatin1(c.url))}) << c.link;
            EXPECT_TRUE(boxes.empty()) << c.link;
        } else {
            EXPECT_TRUE(handler.urls.empty()) << c.link;
            EXPECT_EQ(boxes, std::vector<QString>{Refused(QString::fromStdString(c.link))})
                << c.link;
        }
    }
    EXPECT_TRUE(m_links.opened.empty());

    // A program that cannot open the address: the user is told which one.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &handler, "NoSuchSlot");
    // The handler has no slot of that name, so Qt's call fails and openUrl returns false.
    EXPECT_EQ(Follow("https://example.org/"),
              std::vector<QString>{Refused(QStringLiteral("https://example.org/"))});
}

TEST_F(Links, AFaultWhileFollowingIsReportedAndTheViewGoesOn)
{
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    ReportCounter application;
    m_links.fail = true;
    // The exception thrown by the host must not leave FollowLink; it ends as one report to the
    // application.
    view.FollowLink("photo.djvu", CDjVuView::HistoryBefore);
    EXPECT_EQ(application.reports, 1);
    // A link within the book does not reach the failing host and shows that the view still works.
    view.FollowLink("#3", 0);
    EXPECT_EQ(view.GetCurrentPage(), 2);
}

TEST_F(Links, ChosenOutlineEntriesAndBookmarksMoveTheViewWithHistory)
{
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    Observable tree;
    // Stands in for the outline and bookmark trees: the view learns of a choice only through the
    // notification.
    tree.AddObserver(&view);
    tree.Notify(LinkMsg(NOTE_LINK_CHOSEN, "#4"));
    EXPECT_EQ(view.GetCurrentPage(), 3);
    EXPECT_EQ(m_links.calls, (Calls{{"view", 0}, {"page", 3}}));

    Bookmark link;
    link.type = Bookmark::URL;
    link.url = "#book-p2.djvu";
    Bookmark page;
    page.type = Bookmark::Page;
    page.page = 4;
    Bookmark position;
    position.type = Bookmark::View;
    position.page = 2;
    position.offset = {0, 700};
    Bookmark otherFile;
    otherFile.type = Bookmark::URL;
    otherFile.url = "photo.djvu#1";
    // The rows build on each other: each starts on the page where the one before ended, hence the
    // "view" entries 3, 1, 4 and 2. A stored position is recorded as "bookmark" instead of "page",
    // and the other file leaves the view on index 2 with only its place recorded.
    const struct
    {
        const Bookmark* bookmark;
        int to;
        Calls calls;
    } cases[] = {
        {&link, 1, {{"view", 3}, {"page", 1}}},
        {&page, 4, {{"view", 1}, {"page", 4}}},
        {&position, 2, {{"view", 4}, {"bookmark", 2}}},
        {&otherFile, 2, {{"view", 2}}},
    };
    for (const auto& c : cases) {
        m_links.calls.clear();
        tree.Notify(BookmarkMsg(NOTE_BOOKMARK_CHOSEN, c.bookmark));
        EXPECT_EQ(view.GetCurrentPage(), c.to);
        EXPECT_EQ(m_links.calls, c.calls);
    }
    // Checked after the loop, so it also proves that the three bookmarks within the book opened
    // nothing.
    EXPECT_EQ(m_links.opened, (std::vector<LinkHost::Opened>{
                                  {test::FixturePath("photo.djvu"), QStringLiteral("#1"), true}}));
    // The tree ends with this test body while the fixture's view lives on, so the two are parted
    // first.
    tree.RemoveObserver(&view);
}

#include "LinksTest.moc"
