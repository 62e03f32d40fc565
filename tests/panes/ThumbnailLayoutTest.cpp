// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThumbnailLayout.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

struct GridCase
{
    int pages;
    Size client;
    int columns;
    Size total;
};

class ThumbnailGridTest : public ::testing::TestWithParam<GridCase>
{
};

TEST_P(ThumbnailGridTest, ColumnsTotalAndCellsTilingTheArea)
{
    const GridCase& c = GetParam();
    const ThumbnailGrid grid = LayOutThumbnails(c.pages, c.client);
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_EQ(grid.total, c.total);
    ASSERT_EQ(static_cast<int>(grid.cells.size()), c.pages);

    // Every pixel of the area lies in at most one cell, and the cells meet the area's edges.
    const int rows = (c.pages - 1) / c.columns + 1;
    for (int i = 0; i < c.pages; ++i) {
        const ThumbnailCell& cell = grid.cells[static_cast<std::size_t>(i)];
        const int column = i % c.columns;
        const int row = i / c.columns;
        EXPECT_EQ(cell.box.Width(), 100);
        EXPECT_EQ(cell.box.Height(), 110);
        EXPECT_EQ(cell.box.top, row * 135 + 7);
        EXPECT_TRUE(cell.cell.Intersected(cell.box) == cell.box) << i;
        if (column == 0)
            EXPECT_EQ(cell.cell.left, 0) << i;
        else
            EXPECT_EQ(cell.cell.left, grid.cells[static_cast<std::size_t>(i - 1)].cell.right) << i;
        if (column == c.columns - 1 || i == c.pages - 1) {
            EXPECT_EQ(cell.cell.right, grid.total.cx) << i;
        }
        EXPECT_EQ(cell.cell.top, row == 0 ? 0 : row * 135 + 3) << i;
        EXPECT_EQ(cell.cell.bottom, row == rows - 1 ? grid.total.cy : row * 135 + 138) << i;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ThumbnailGridTest, ::testing::Values(
    // Narrower than one column and its margins: still one column, wider than the window.
    GridCase{4, {80, 300}, 1, {114, 546}},
    GridCase{4, {113, 300}, 1, {114, 546}},
    GridCase{4, {114, 600}, 1, {114, 600}},
    // Two columns with room to spare, the last row short of a page.
    GridCase{5, {250, 200}, 2, {250, 411}},
    // Fewer pages than fit in a row: as many columns as pages, spread across the width.
    GridCase{3, {700, 200}, 3, {700, 200}},
    GridCase{1, {700, 100}, 1, {700, 141}},
    // Many rows.
    GridCase{1000, {222, 900}, 2, {222, 67506}}));
// clang-format on

TEST(ThumbnailGrid, SpareWidthSpreadsTheBoxesEvenly)
{
    // 700 − 3 × 108 − 6 = 370 spare pixels: 61.67 on each side of each column.
    const ThumbnailGrid grid = LayOutThumbnails(3, {700, 200});
    std::vector<int> lefts;
    for (const ThumbnailCell& cell : grid.cells)
        lefts.push_back(cell.box.left);
    EXPECT_EQ(lefts, (std::vector<int>{68, 299, 530}));
}

TEST(ThumbnailGrid, PictureCentredInItsBoxAndLabelUnderIt)
{
    const Rect box{10, 20, 110, 130};
    struct Case
    {
        Size picture;
        Rect image;
        Rect label;
    };
    // clang-format off
    const Case cases[] = {
        {{}, box, {43, 133, 77, 148}},
        {{85, 110}, {17, 20, 102, 130}, {43, 133, 77, 148}},
        {{100, 77}, {10, 36, 110, 113}, {43, 116, 77, 131}},
        {{100, -77}, {10, 36, 110, 113}, {43, 116, 77, 131}}, // a top-down bitmap
    };
    // clang-format on
    for (const Case& c : cases) {
        const Rect image = ThumbnailImageRect(box, c.picture);
        EXPECT_EQ(image, c.image) << c.picture.cx << "x" << c.picture.cy;
        EXPECT_EQ(ThumbnailLabelRect(box, image), c.label) << c.picture.cx << "x" << c.picture.cy;
    }
}

TEST(ThumbnailGrid, VisibleRangeStartsAtTheFirstCellReachingBelowTheTop)
{
    const ThumbnailGrid grid = LayOutThumbnails(6, {114, 300});
    struct Case
    {
        int top;
        int bottom;
        int first;
        int end;
    };
    // Cells: 0–138, 138–273, 273–408, 408–543, 543–678, 678–816.
    const Case cases[] = {
        {0, 300, 0, 3}, {137, 400, 0, 3}, {138, 400, 1, 3}, {700, 816, 4, 6}, {2000, 2300, 4, 6}};
    for (const Case& c : cases) {
        const ThumbnailRange range = VisibleThumbnails(grid.cells, c.top, c.bottom);
        EXPECT_EQ(range.first, c.first) << c.top;
        EXPECT_EQ(range.end, c.end) << c.top;
    }
    EXPECT_EQ(FirstCellBelow(LayOutThumbnails(1, {114, 300}).cells, 5000), 0);
}

TEST(ThumbnailRequests, VisibleFirstThenOutwardsAfterBeforeAfter)
{
    // A worker takes the job added last first: reversed, these are the orders of work.
    const auto none = [](int) { return false; };
    ThumbnailRequests plan = PlanThumbnailRequests({3, 5}, 8, true, none);
    EXPECT_EQ(std::vector<int>(plan.foreground.rbegin(), plan.foreground.rend()),
              (std::vector<int>{3, 4}));
    EXPECT_EQ(std::vector<int>(plan.background.rbegin(), plan.background.rend()),
              (std::vector<int>{5, 2, 6, 1, 7, 0}));

    // Pages already done are not asked for; without "gen-all-thumbs" nothing in the background.
    const std::set<int> done{2, 3, 6};
    plan = PlanThumbnailRequests({3, 5}, 8, true, [&](int p) { return done.count(p) != 0; });
    EXPECT_EQ(plan.foreground, (std::vector<int>{4}));
    EXPECT_EQ(std::vector<int>(plan.background.rbegin(), plan.background.rend()),
              (std::vector<int>{5, 1, 7, 0}));
    plan = PlanThumbnailRequests({3, 5}, 8, false, none);
    EXPECT_TRUE(plan.background.empty());
    EXPECT_EQ(plan.foreground.size(), 2u);
}

} // namespace
