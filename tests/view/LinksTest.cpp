// SPDX-License-Identifier: GPL-3.0-or-later
// Following links within the document: page numbers, page steps and page names, and what the
// outline and the user-bookmark trees ask the view to follow.
#include "CDjVuView.h"
#include "DocumentSettings.h"
#include "Notification.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using test::HistoryRecorder;
using Calls = std::vector<HistoryRecorder::Call>;

using Links = test::RecordedBookViewTest;

} // namespace

TEST_F(Links, LinksLeadToPagesByNumberStepOrName)
{
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    struct Case
    {
        int from;
        const char* link;
        int to; // -1: the view stays where it was
    };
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
        {1, "nowhere.djvu", -1},
    };
    for (const Case& c : cases) {
        view.GoToPage(c.from);
        m_history.calls.clear();
        view.FollowLink(c.link, CDjVuView::HistoryBefore | CDjVuView::HistoryAfter);
        if (c.to < 0) {
            EXPECT_EQ(view.GetCurrentPage(), c.from) << c.link;
            EXPECT_TRUE(m_history.calls.empty()) << c.link;
        } else {
            EXPECT_EQ(view.GetCurrentPage(), c.to) << c.link;
            EXPECT_EQ(m_history.calls, (Calls{{"view", c.from}, {"page", c.to}})) << c.link;
        }
    }
    // Without history bits nothing is recorded.
    m_history.calls.clear();
    view.FollowLink("#2", 0);
    EXPECT_EQ(view.GetCurrentPage(), 1);
    EXPECT_TRUE(m_history.calls.empty());
}

TEST_F(Links, ChosenOutlineEntriesAndBookmarksMoveTheViewWithHistory)
{
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    Observable tree;
    tree.AddObserver(&view);
    tree.Notify(LinkMsg(NOTE_LINK_CHOSEN, "#4"));
    EXPECT_EQ(view.GetCurrentPage(), 3);
    EXPECT_EQ(m_history.calls, (Calls{{"view", 0}, {"page", 3}}));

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
    const struct
    {
        const Bookmark* bookmark;
        int to;
        Calls calls;
    } cases[] = {
        {&link, 1, {{"view", 3}, {"page", 1}}},
        {&page, 4, {{"view", 1}, {"page", 4}}},
        {&position, 2, {{"view", 4}, {"bookmark", 2}}},
    };
    for (const auto& c : cases) {
        m_history.calls.clear();
        tree.Notify(BookmarkMsg(NOTE_BOOKMARK_CHOSEN, c.bookmark));
        EXPECT_EQ(view.GetCurrentPage(), c.to);
        EXPECT_EQ(m_history.calls, c.calls);
    }
    tree.RemoveObserver(&view);
}
