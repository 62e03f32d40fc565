// SPDX-License-Identifier: GPL-3.0-or-later
// Which pages a view keeps, renders, decodes ahead and lets go in each layout, and in which
// order the render worker hears of them.
#include "VisiblePagesPlan.h"

#include "PageLayout.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

std::vector<PlanPageState> UniformPages(int count, Size display)
{
    std::vector<PlanPageState> pages(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        PlanPageState& page = pages[static_cast<std::size_t>(i)];
        page.page = i;
        page.infoLoaded = true;
        page.displaySize = display;
    }
    return pages;
}

/// Pages stacked as the continuous layout stacks them: page i's cell is 1000 pixels high
/// from i × 1000, its image 990 high starting 5 below the cell's top.
std::vector<PlanPageState> StackedPages(int count)
{
    std::vector<PlanPageState> pages = UniformPages(count, {780, 990});
    for (int i = 0; i < count; ++i) {
        PlanPageState& page = pages[static_cast<std::size_t>(i)];
        page.cell = {0, i * 1000, 800, (i + 1) * 1000};
        page.imageOrigin = {10, i * 1000 + 5};
    }
    return pages;
}

/// The action that counts for each page: the last one planned.
std::map<int, PageAction> Outcome(const std::vector<PlannedPage>& plan)
{
    std::map<int, PageAction> outcome;
    for (const PlannedPage& planned : plan)
        outcome[planned.page] = planned.action;
    return outcome;
}

std::vector<int> PagesWith(const std::vector<PlannedPage>& plan, PageAction action)
{
    std::vector<int> pages;
    for (const PlannedPage& planned : plan) {
        if (planned.action == action)
            pages.push_back(planned.page);
    }
    return pages;
}

/// The expected outcome: the listed pages with their actions, all others the default.
void ExpectOutcome(const std::vector<PlannedPage>& plan, int count, PageAction otherwise,
                   const std::map<int, PageAction>& expected)
{
    const std::map<int, PageAction> outcome = Outcome(plan);
    ASSERT_EQ(outcome.size(), static_cast<std::size_t>(count));
    for (int page = 0; page < count; ++page) {
        const auto it = expected.find(page);
        EXPECT_EQ(outcome.at(page), it == expected.end() ? otherwise : it->second)
            << "page " << page;
    }
}

PlanContext Context(int layout, int current)
{
    PlanContext context;
    context.layout = layout;
    context.currentPage = current;
    context.client = {800, 1000};
    return context;
}

/// The plan of every page of the document.
std::vector<PlannedPage> PlanVisiblePages(const PlanContext& context,
                                          const std::vector<PlanPageState>& pages)
{
    return PlanVisiblePages(context, static_cast<int>(pages.size()), pages);
}

constexpr PageAction kRender = PageAction::Render;
constexpr PageAction kDecode = PageAction::DropDecode;

} // namespace

TEST(VisiblePagesPlan, SinglePageRendersTwoNeighboursOfSmallPages)
{
    std::vector<PlanPageState> pages = UniformPages(30, {800, 1000});
    pages[25].holdsDecoded = true;
    const auto plan = PlanVisiblePages(Context(SinglePage, 10), pages);
    // Renders go from the farthest to the current page, which the worker takes first.
    EXPECT_EQ(PagesWith(plan, kRender), (std::vector<int>{8, 12, 9, 11, 10}));
    EXPECT_EQ(plan.back(), (PlannedPage{10, kRender}));
    EXPECT_EQ(plan.front().page, 29);
    // Pages up to ten away, the first and the last are decoded ahead; a page held further
    // away is let go.
    std::map<int, PageAction> expected;
    for (int page = 0; page <= 20; ++page)
        expected[page] = page >= 8 && page <= 12 ? kRender : kDecode;
    expected[25] = PageAction::DropRelease;
    expected[29] = kDecode;
    ExpectOutcome(plan, 30, PageAction::Drop, expected);
}

TEST(VisiblePagesPlan, SinglePageDropsLargeNeighboursEarlier)
{
    // 3,000,000 pixels counts as large.
    const auto plan = PlanVisiblePages(Context(SinglePage, 10), UniformPages(30, {1500, 2000}));
    EXPECT_EQ(PagesWith(plan, kRender), (std::vector<int>{9, 11, 10}));
    EXPECT_EQ(Outcome(plan).at(8), kDecode);
    EXPECT_EQ(Outcome(plan).at(12), kDecode);
    // Just below the limit, the second neighbours keep theirs.
    const auto smaller = PlanVisiblePages(Context(SinglePage, 10), UniformPages(30, {1500, 1999}));
    EXPECT_EQ(PagesWith(smaller, kRender), (std::vector<int>{8, 12, 9, 11, 10}));
}

TEST(VisiblePagesPlan, FacingKeepsTwoSpreadsAroundTheCurrentOne)
{
    const auto small = PlanVisiblePages(Context(Facing, 10), UniformPages(30, {800, 1000}));
    std::map<int, PageAction> expected;
    for (int page = 0; page <= 20; ++page)
        expected[page] = page >= 6 && page <= 15 ? kRender : kDecode;
    expected[29] = kDecode;
    ExpectOutcome(small, 30, PageAction::Drop, expected);
    EXPECT_EQ(small.back().page, 10);

    // 1,500,000 pixels counts as large: only pages 8 … 13 keep theirs.
    const auto large = PlanVisiblePages(Context(Facing, 10), UniformPages(30, {1000, 1500}));
    for (int page = 0; page <= 20; ++page)
        expected[page] = page >= 8 && page <= 13 ? kRender : kDecode;
    ExpectOutcome(large, 30, PageAction::Drop, expected);
}

TEST(VisiblePagesPlan, ContinuousKeepsFiveScreensAndDecodesTwentyOne)
{
    std::vector<PlanPageState> pages = StackedPages(40);
    pages[13].hasBitmap = true;
    pages[13].sharp = true;
    pages[30].holdsDecoded = true;
    PlanContext context = Context(Continuous, 10);
    context.scroll = {0, 10400};
    const auto plan = PlanVisiblePages(context, pages);

    // Pages 10 and 11 are visible; 10 shows more of itself and is planned once more at the end.
    ASSERT_GE(plan.size(), 3u);
    EXPECT_EQ(plan[plan.size() - 3], (PlannedPage{11, kRender}));
    EXPECT_EQ(plan[plan.size() - 2], (PlannedPage{10, kRender}));
    EXPECT_EQ(plan.back(), (PlannedPage{10, kRender}));
    // From the farthest page toward the visible ones, alternating below and above.
    EXPECT_EQ(plan.front().page, 39);

    std::map<int, PageAction> expected;
    // Within two screens above and three below: bitmaps (page 13 has its own already).
    for (int page = 8; page <= 13; ++page)
        expected[page] = kRender;
    expected[13] = PageAction::Keep;
    // Within ten screens above and eleven below: decoded ahead, as are the first and last.
    for (int page = 0; page <= 21; ++page)
        expected.emplace(page, kDecode);
    expected[30] = PageAction::DropRelease;
    expected[39] = kDecode;
    ExpectOutcome(plan, 40, PageAction::Drop, expected);
}

TEST(VisiblePagesPlan, ContinuousFacingStartsWithTheFirstPageOfTheVisibleSpread)
{
    std::vector<PlanPageState> pages = StackedPages(8);
    // Spreads {0, 1}, {2, 3}, …: both pages of a spread share a row.
    for (int i = 0; i < 8; ++i) {
        PlanPageState& page = pages[static_cast<std::size_t>(i)];
        const int row = i / 2;
        page.cell = {i % 2 * 400, row * 1000, i % 2 * 400 + 400, (row + 1) * 1000};
        page.imageOrigin = {i % 2 * 400 + 10, row * 1000 + 5};
        page.displaySize = {380, 990};
    }
    PlanContext context = Context(ContinuousFacing, 2);
    context.scroll = {0, 1900};
    const auto plan = PlanVisiblePages(context, pages);
    // Rows 1 and 2 are visible (pages 2 … 5); row 2 shows most, and of its two equal pages
    // the left one counts as the upper.
    EXPECT_EQ(PagesWith(plan, kRender), (std::vector<int>{0, 7, 1, 6, 5, 4, 3, 2, 4}));
}

TEST(VisiblePagesPlan, AnInactiveViewKeepsStaleBitmaps)
{
    std::vector<PlanPageState> pages = UniformPages(5, {800, 1000});
    pages[2].hasBitmap = true;
    pages[3].hasBitmap = true;
    pages[3].sharp = true;
    PlanContext context = Context(SinglePage, 2);
    context.active = false;
    auto outcome = Outcome(PlanVisiblePages(context, pages));
    EXPECT_EQ(outcome.at(2), PageAction::Keep);
    EXPECT_EQ(outcome.at(3), PageAction::Keep);
    EXPECT_EQ(outcome.at(1), kRender);

    context.active = true;
    outcome = Outcome(PlanVisiblePages(context, pages));
    EXPECT_EQ(outcome.at(2), kRender);
    EXPECT_EQ(outcome.at(3), PageAction::Keep);
}

TEST(VisiblePagesPlan, PagesWithoutInformationOnlyAskForIt)
{
    std::vector<PlanPageState> pages = UniformPages(5, {800, 1000});
    pages[1].infoLoaded = false;
    pages[4].infoLoaded = false;
    auto outcome = Outcome(PlanVisiblePages(Context(SinglePage, 2), pages));
    EXPECT_EQ(outcome.at(1), PageAction::Info);
    EXPECT_EQ(outcome.at(4), PageAction::Info);

    // The magnifier asks for no information, decoding or release.
    PlanContext context = Context(SinglePage, 0);
    context.magnifier = true;
    std::vector<PlanPageState> many = UniformPages(30, {800, 1000});
    many[0].infoLoaded = false;
    many[20].holdsDecoded = true;
    const auto plan = PlanVisiblePages(context, many);
    EXPECT_EQ(Outcome(plan).count(0), 0u);
    EXPECT_TRUE(PagesWith(plan, PageAction::Info).empty());
    EXPECT_TRUE(PagesWith(plan, kDecode).empty());
    EXPECT_TRUE(PagesWith(plan, PageAction::DropRelease).empty());
    EXPECT_EQ(Outcome(plan).at(20), PageAction::Drop);
}

TEST(VisiblePagesPlan, GivenSomePagesPlansThemAsAmongAllPages)
{
    // Far pages with nothing to let go are left out; the pages given keep their entries and
    // their order, whatever is left out around them.
    struct Case
    {
        const char* name;
        int layout;
        int current;
        int scrollY;
        std::vector<int> given; // besides the first, last and current page and those below
    };
    const auto range = [](int from, int to) {
        std::vector<int> pages;
        for (int page = from; page <= to; ++page)
            pages.push_back(page);
        return pages;
    };
    const Case cases[] = {
        {"single page", SinglePage, 30, 0, range(20, 40)},
        {"single page near the start", SinglePage, 3, 0, range(0, 13)},
        {"facing", Facing, 30, 0, range(20, 40)},
        // Pages 10 … 32 are within ten screens above and eleven below page 20.
        {"continuous", Continuous, 20, 20400, range(10, 32)},
        {"continuous past the end", Continuous, 59, 70000, range(55, 59)},
        {"continuous facing", ContinuousFacing, 20, 10400, range(0, 43)},
    };
    for (const Case& c : cases) {
        std::vector<PlanPageState> all = StackedPages(60);
        if (c.layout == ContinuousFacing) {
            for (int i = 0; i < 60; ++i) {
                PlanPageState& page = all[static_cast<std::size_t>(i)];
                const int row = i / 2;
                page.cell = {i % 2 * 400, row * 1000, i % 2 * 400 + 400, (row + 1) * 1000};
                page.imageOrigin = {i % 2 * 400 + 10, row * 1000 + 5};
            }
        }
        // Pages with something to let go, far from the view and near it, and pages without
        // their information.
        std::vector<int> given = c.given;
        for (int page : {5, 21, 47, 52}) {
            all[static_cast<std::size_t>(page)].holdsDecoded = true;
            given.push_back(page);
        }
        for (int page : {2, 22, 45}) {
            all[static_cast<std::size_t>(page)].hasBitmap = true;
            given.push_back(page);
        }
        for (int page : {8, 24, 50, 51}) {
            all[static_cast<std::size_t>(page)].infoLoaded = false;
            given.push_back(page);
        }
        given.insert(given.end(), {0, 59, c.current});
        std::sort(given.begin(), given.end());
        given.erase(std::unique(given.begin(), given.end()), given.end());
        std::vector<PlanPageState> some;
        for (int page : given)
            some.push_back(all[static_cast<std::size_t>(page)]);

        PlanContext context = Context(c.layout, c.current);
        context.scroll = {0, c.scrollY};
        const std::vector<PlannedPage> full = PlanVisiblePages(context, all);
        std::vector<PlannedPage> expected;
        for (const PlannedPage& planned : full) {
            if (std::binary_search(given.begin(), given.end(), planned.page))
                expected.push_back(planned);
            else
                EXPECT_EQ(planned.action, PageAction::Drop) << c.name << ", page " << planned.page;
        }
        EXPECT_EQ(PlanVisiblePages(context, 60, some), expected) << c.name;
    }
}
