// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's find: find next from the window's top or the selection, find all in slices
// with its results and its cancelling, choosing a result, and matches kept clear of the find
// dialog.
#include "AppSettings.h"
#include "Beep.h"
#include "CDjVuView.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "IFindDialog.h"
#include "ISearchResults.h"
#include "IViewHost.h"
#include "MouseTestSupport.h"
#include "StringTable.h"
#include "TestSupport.h"
#include "ViewPosition.h"

#include <gtest/gtest.h>

namespace {

/// The find dialog as the view sees it, with what the view did to it.
class FakeFindDialog : public IFindDialog
{
public:
    QString GetFindText() const override { return text; }
    bool IsMatchCase() const override { return matchCase; }
    bool IsDialogVisible() const override { return visible; }
    QRect GetFrameRect() const override { return frame; }
    void SetProgressText(const QString& value) override { progress.append(value); }
    void HideDialog() override { visible = false; }
    void BeginFindAll(std::function<void()> value) override
    {
        CancelFindAll();
        cancel = std::move(value);
    }
    void EndFindAll() override { cancel = {}; }
    void CancelFindAll() override
    {
        if (const std::function<void()> run = std::exchange(cancel, {}))
            run();
    }

    QString text;
    bool matchCase = false;
    bool visible = false;
    QRect frame;
    QStringList progress;
    std::function<void()> cancel;
};

/// The results pane as the view fills it.
class FakeResults : public ISearchResults
{
public:
    struct Result
    {
        QString excerpt;
        int page;
        int start;
        int end;
    };
    void ClearResults() override
    {
        ++clears;
        results.clear();
    }
    void AddResult(const QString& excerpt, int page, int start, int end) override
    {
        results.push_back({excerpt, page, start, end});
    }

    int clears = 0;
    std::vector<Result> results;
};

/// The document window as the view sees it: the dialog, the results, the status bar's notices
/// and the history entries.
class FindHost : public IViewHost
{
public:
    void AddToHistory(CDjVuView* view, bool) override
    {
        history.push_back(view->GetScrollPosition().y);
    }
    void AddPageToHistory(CDjVuView*, int) override {}
    void AddBookmarkToHistory(CDjVuView*, const ViewPosition&, bool) override {}
    bool IsActiveView(const CDjVuView*) const override { return true; }
    void ShowStatusNotice(const QString& text) override { notices.append(text); }
    void ShowIdleStatus() override { notices.append(QString()); }
    IFindDialog* GetFindDialog() override { return hasDialog ? &dialog : nullptr; }
    ISearchResults* GetOrCreateSearchResults(bool activate) override
    {
        ++requests;
        activations += activate ? 1 : 0;
        return &results;
    }

    FakeFindDialog dialog;
    bool hasDialog = true;
    FakeResults results;
    QStringList notices; // an empty entry for each return to the idle text
    std::vector<int> history;
    int requests = 0;
    int activations = 0;
};

class Find : public test::MouseViewTest
{
protected:
    void SetUp() override
    {
        MouseViewTest::SetUp();
        m_host = &m_findHost;
    }

    CDjVuView& MakeFindView(const char* document, int layout = Continuous, Size size = {600, 400})
    {
        OpenDocument(document);
        return MakeView(layout, ZoomCustom, size);
    }

    /// Find next for text with the view.
    void FindNext(const QString& text, bool matchCase = false)
    {
        m_findHost.dialog.text = text;
        m_findHost.dialog.matchCase = matchCase;
        ASSERT_TRUE(m_view->OnCommand(ID_FIND_NEXT));
    }

    /// Starts find all for text and, with wait, lets it run to its end.
    void FindAll(const QString& text, bool wait = true)
    {
        m_findHost.dialog.text = text;
        ASSERT_TRUE(m_view->OnCommand(ID_FIND_ALL));
        if (wait) {
            ASSERT_TRUE(test::WaitUntil([this] { return !m_view->IsFindAllRunning(); }));
        }
    }

    /// The selected page (-1 for none) and the bytes of its text selected.
    std::pair<int, std::string> Selected() const
    {
        for (int page = 0; page < m_view->GetPageCount(); ++page) {
            const PageSelection& selection = m_view->GetPage(page).selection;
            if (!selection.IsEmpty())
                return {page, selection.text->text.substr(
                                  static_cast<std::size_t>(selection.start),
                                  static_cast<std::size_t>(selection.end - selection.start))};
        }
        return {-1, {}};
    }

    /// The selection's bounding rectangle in client coordinates.
    Rect SelectionOnScreen() const
    {
        const auto [page, text] = Selected();
        Rect bounds;
        for (const TextZone* zone : m_view->GetPage(page).selection.zones)
            bounds = bounds.United(m_view->PageToScreenCoords(page, zone->rect, true));
        const Point scroll = m_view->GetScrollPosition();
        return bounds.Translated(-scroll.x, -scroll.y);
    }

    QString Notice() const
    {
        return m_findHost.notices.isEmpty() ? QString() : m_findHost.notices.back();
    }

    FindHost m_findHost;
};

TEST_F(Find, FindsTheFirstMatchAtOrBelowTheTopOfAHalfScrolledPage)
{
    CDjVuView& view = MakeFindView("book.djvu");
    view.ScrollToPosition({0, 300});
    ASSERT_EQ(view.GetCurrentPage(), 0);
    // The first "quick" of the first page whose word lies at or below the window's top.
    int expected = -1;
    const std::string page = view.GetSource()->GetPageString(0);
    for (const TextZone* word : Words(0)) {
        const std::string text = page.substr(static_cast<std::size_t>(word->start),
                                             static_cast<std::size_t>(word->length));
        if (text == "quick" && view.PageToScreenCoords(0, word->rect, true).top >= 300) {
            expected = word->start;
            break;
        }
    }
    ASSERT_GT(expected, 0);
    FindNext("Quick");
    EXPECT_EQ(Selected(), (std::pair<int, std::string>{0, "quick"}));
    EXPECT_EQ(view.GetPage(0).selection.start, expected);
    EXPECT_EQ(Notice(), QString()); // the idle text
}

TEST_F(Find, AfterTheLastMatchReportsNotFoundAndDoesNotStartAgain)
{
    CDjVuView& view = MakeFindView("book.djvu", SinglePage);
    view.GoToPage(4);
    FindNext("folioscope");
    ASSERT_EQ(Selected(), (std::pair<int, std::string>{4, "FOLIOSCOPE"}));
    const int beeps = BeepCount();
    FindNext("folioscope");
    EXPECT_EQ(Notice(), LoadString(220));
    EXPECT_EQ(BeepCount(), beeps + 1);
    // The selection stays; the first page's match is not taken.
    EXPECT_EQ(Selected(), (std::pair<int, std::string>{4, "FOLIOSCOPE"}));
}

TEST_F(Find, MatchesWithinOnePageAndLineAsTheCaseSays)
{
    struct Case
    {
        const char* document;
        QString text;
        bool matchCase;
        std::pair<int, std::string> selected; // -1: not found
    };
    const Case cases[] = {
        {"text.djvu", "HIDDEN", false, {0, "Hidden"}},
        {"text.djvu", "HIDDEN", true, {-1, ""}},
        {"text.djvu", "Hidden", true, {0, "Hidden"}},
        // "ẞ" lowers to "ß": the characters of "Grüß" are selected.
        {"text.djvu", QString::fromUtf8("GRÜẞ"), false, {0, "Grüß"}},
        {"text.djvu", QString::fromUtf8("GRÜẞ"), true, {-1, ""}},
        {"text.djvu", QString::fromUtf8("第二"), false, {0, "第二"}},
        // Across a line break, and across two pages (the first page ends with "can").
        {"text.djvu", "hyphen- ated", false, {-1, ""}},
        {"book.djvu", "can FOLIOSCOPE", false, {-1, ""}},
    };
    for (const Case& c : cases) {
        MakeFindView(c.document);
        FindNext(c.text, c.matchCase);
        EXPECT_EQ(Selected(), c.selected) << c.text.toStdString() << " " << c.matchCase;
        if (c.selected.first < 0) {
            EXPECT_EQ(Notice(), LoadString(220));
        }
    }
}

TEST_F(Find, FindNextGoesOnAfterTheSelectedZones)
{
    MakeFindView("text.djvu");
    // "Hidden" holds two "d": the second is inside the word selected for the first.
    FindNext("d");
    EXPECT_EQ(Selected(), (std::pair<int, std::string>{0, "Hidden"}));
    FindNext("d");
    EXPECT_EQ(Selected(), (std::pair<int, std::string>{0, "ated"}));
}

TEST_F(Find, AMatchUnderTheDialogEndsAboveOrBelowIt)
{
    struct Case
    {
        int top; // the dialog's band in client rows
        int bottom;
        bool above; // where the match is to end up
    };
    const Case cases[] = {{180, 330, true}, {0, 250, false}, {120, 400, true}};
    for (const Case& c : cases) {
        CDjVuView& view = MakeFindView("book.djvu");
        // Half-way down the first page, so that the view can move either way.
        constexpr int kScroll = 300;
        view.ScrollToPosition({0, kScroll});
        const QPoint origin = view.viewport()->mapToGlobal(QPoint(0, 0));
        m_findHost.dialog.visible = true;
        m_findHost.dialog.frame = QRect(origin + QPoint(0, c.top), QSize(600, c.bottom - c.top));
        // A word of the first page that lies in the dialog's band.
        const TextZone* under = nullptr;
        for (const TextZone* word : Words(0)) {
            const Rect rect = view.PageToScreenCoords(0, word->rect, true).Translated(0, -kScroll);
            if (rect.top > c.top + 5 && rect.bottom < c.bottom - 5) {
                under = word;
                break;
            }
        }
        ASSERT_NE(under, nullptr);
        view.SelectSearchResult(0, under->start, under->End());
        const Rect shown = SelectionOnScreen();
        if (c.above)
            EXPECT_LE(shown.bottom, c.top) << c.top;
        else
            EXPECT_GE(shown.top, c.bottom) << c.top;
        EXPECT_GE(shown.top, 0);
        m_findHost.dialog.visible = false;
    }
}

TEST_F(Find, ChoosingAResultSelectsItAndRecordsThePositionsBeforeAndAfter)
{
    CDjVuView& view = MakeFindView("book.djvu");
    FindAll("FOLIOSCOPE");
    ASSERT_EQ(m_findHost.results.results.size(), 5u);
    const FakeResults::Result last = m_findHost.results.results.back();
    m_findHost.history.clear();
    view.SelectSearchResult(last.page, last.start, last.end);
    EXPECT_EQ(Selected(), (std::pair<int, std::string>{4, "FOLIOSCOPE"}));
    ASSERT_EQ(m_findHost.history.size(), 2u);
    EXPECT_EQ(m_findHost.history[0], 0);
    EXPECT_GT(m_findHost.history[1], 0);
    EXPECT_TRUE(view.IsMatchVisible(4, view.GetPage(4).selection.zones));
    // In single page only the current page can show a match.
    CDjVuView& single = MakeFindView("book.djvu", SinglePage);
    FindAll("FOLIOSCOPE");
    const FakeResults::Result second = m_findHost.results.results[1];
    single.SelectSearchResult(second.page, second.start, second.end);
    EXPECT_EQ(single.GetCurrentPage(), 1);
    EXPECT_TRUE(single.IsMatchVisible(1, single.GetPage(1).selection.zones));
    single.GoToPage(0);
    EXPECT_FALSE(single.IsMatchVisible(1, single.GetPage(1).selection.zones));
}

TEST_F(Find, FindAllListsEveryMatchWithItsExcerpt)
{
    MakeFindView("book.djvu");
    FindAll("Folioscope");
    const std::vector<FakeResults::Result>& results = m_findHost.results.results;
    ASSERT_EQ(results.size(), 5u);
    for (int page = 0; page < 5; ++page) {
        EXPECT_EQ(results[static_cast<std::size_t>(page)].page, page);
        EXPECT_EQ(results[static_cast<std::size_t>(page)].start, 0);
        EXPECT_EQ(results[static_cast<std::size_t>(page)].end, 10);
    }
    EXPECT_EQ(results[0].excerpt,
              QStringLiteral("FOLIOSCOPE the quick brown fox jumps over lazy dog folio scope"));
    // The pane was asked for with each slice that found something, activated and emptied for
    // the first.
    EXPECT_GE(m_findHost.requests, 1);
    EXPECT_EQ(m_findHost.activations, 1);
    EXPECT_EQ(m_findHost.results.clears, 1);
    EXPECT_EQ(m_findHost.dialog.progress.back(), QString::fromUtf8(" 第 5 页(共 5 页)  "));
    EXPECT_EQ(Notice(), QString::fromUtf8("找到 5 处匹配。"));
    EXPECT_FALSE(m_findHost.dialog.cancel);

    // Without a match the list stays as it was.
    m_findHost.dialog.visible = true;
    const int beeps = BeepCount();
    FindAll("no such words");
    EXPECT_EQ(m_findHost.results.results.size(), 5u);
    EXPECT_EQ(m_findHost.results.clears, 1);
    EXPECT_EQ(Notice(), LoadString(220));
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_TRUE(m_findHost.dialog.visible);
}

TEST_F(Find, FindAllRunsInSlicesAndCancellingKeepsWhatItFound)
{
    struct Case
    {
        const char* how;
        std::function<void()> cancel;
    };
    const Case cases[] = {
        {"the dialog's close", [this] { m_findHost.dialog.CancelFindAll(); }},
        {"a new search", [this] { FindNext("quick"); }},
        {"the view's end", [this] { m_view.reset(); }},
    };
    for (const Case& c : cases) {
        MakeFindView("many.djvu");
        m_findHost.results = {};
        FindAll("folioscope", false);
        // Between slices the window thread goes on with its other work.
        ASSERT_TRUE(test::WaitUntil([this] { return !m_findHost.results.results.empty(); }));
        ASSERT_TRUE(m_view->IsFindAllRunning()) << c.how;
        const std::size_t found = m_findHost.results.results.size();
        EXPECT_LT(found, 1000u);
        c.cancel();
        EXPECT_FALSE(m_view && m_view->IsFindAllRunning()) << c.how;
        EXPECT_EQ(m_findHost.results.results.size(), found) << c.how;
        EXPECT_TRUE(m_findHost.notices.contains(QString::fromUtf8("找到 %1 处匹配。").arg(found)))
            << c.how;
        EXPECT_FALSE(m_findHost.dialog.cancel) << c.how;
    }
}

TEST_F(Find, WithoutADialogThereIsNothingToFind)
{
    MakeFindView("book.djvu");
    EXPECT_TRUE(Enabled(ID_FIND_NEXT));
    m_findHost.hasDialog = false;
    EXPECT_FALSE(Enabled(ID_FIND_NEXT));
    EXPECT_FALSE(Enabled(ID_FIND_ALL));
    m_findHost.hasDialog = true;
    // An empty text only beeps.
    const int beeps = BeepCount();
    FindNext("");
    FindAll("");
    EXPECT_EQ(BeepCount(), beeps + 2);
    EXPECT_TRUE(m_findHost.notices.isEmpty());
}

} // namespace
