// SPDX-License-Identifier: GPL-3.0-or-later
// Page sizes for every zoom type, the four page layouts, zoom steps and the mappings between
// page and screen coordinates.
#include "PageLayout.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// A page of 2550 × 3300 pixels at 300 dpi: a letter-size page.
constexpr PageShape kLetter{{2550, 3300}, 300};

ZoomParams Params(int zoomType, double zoom, Size client)
{
    ZoomParams params;
    params.zoomType = zoomType;
    params.zoom = zoom;
    params.client = client;
    return params;
}

/// Pages shown 1:1 (96 dpi at 100 %), so display sizes equal page sizes.
std::vector<PageShape> Pages(std::initializer_list<Size> sizes)
{
    std::vector<PageShape> pages;
    for (Size size : sizes)
        pages.push_back({size, 96});
    return pages;
}

DocumentLayout Layout(int layout, bool firstPageAlone, const std::vector<PageShape>& pages,
                      Size client, int current = 0)
{
    LayoutRequest request;
    request.layout = layout;
    request.firstPageAlone = firstPageAlone;
    request.currentPage = current;
    request.params = Params(ZoomCustom, 100, client);
    return LayoutDocument(request, pages);
}

std::int64_t Area(const Rect& r)
{
    return static_cast<std::int64_t>(r.Width()) * r.Height();
}

/// The cells lie inside the document, do not overlap and leave no hole.
void ExpectCellsTile(const DocumentLayout& layout, const std::vector<int>& pages)
{
    const Rect document{0, 0, layout.documentSize.cx, layout.documentSize.cy};
    std::int64_t total = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Rect& cell = layout.boxes[static_cast<std::size_t>(pages[i])].cell;
        EXPECT_EQ(cell.Intersected(document), cell) << "page " << pages[i];
        total += Area(cell);
        for (std::size_t j = i + 1; j < pages.size(); ++j) {
            const Rect& other = layout.boxes[static_cast<std::size_t>(pages[j])].cell;
            EXPECT_TRUE(cell.Intersected(other).IsEmpty())
                << "pages " << pages[i] << " and " << pages[j];
        }
    }
    EXPECT_EQ(total, Area(document));
}

/// Each image with its frame and shadow lies inside its cell.
void ExpectImagesInCells(const DocumentLayout& layout, const std::vector<int>& pages,
                         const LayoutMetrics& m = {})
{
    for (int page : pages) {
        const PageBox& box = layout.boxes[static_cast<std::size_t>(page)];
        const Rect framed{box.imageOrigin.x - m.border, box.imageOrigin.y - m.border,
                          box.imageOrigin.x + box.displaySize.cx + m.border + m.shadow,
                          box.imageOrigin.y + box.displaySize.cy + m.border + m.shadow};
        EXPECT_EQ(framed.Intersected(box.cell), framed) << "page " << page;
    }
}

std::vector<int> AllPages(std::size_t count)
{
    std::vector<int> pages(count);
    for (std::size_t i = 0; i < count; ++i)
        pages[i] = static_cast<int>(i);
    return pages;
}

} // namespace

TEST(PageSize, CustomZoomUsesTheScreenResolution)
{
    EXPECT_EQ(ComputePageSize(kLetter, Params(ZoomCustom, 100, {800, 600})), (Size{816, 1056}));
    EXPECT_EQ(ComputePageSize(kLetter, Params(ZoomCustom, 50, {800, 600})), (Size{408, 528}));
    // A page whose information is not known yet: 100 × 100 pixels at 100 dpi.
    EXPECT_EQ(ComputePageSize({{100, 100}, 100}, Params(ZoomCustom, 100, {800, 600})),
              (Size{96, 96}));
    // A zoom type outside the known ones counts as custom.
    EXPECT_EQ(ComputePageSize(kLetter, Params(7, 100, {800, 600})), (Size{816, 1056}));
}

TEST(PageSize, PagesWithoutSizeAreOnePixel)
{
    for (int type : {ZoomCustom, ZoomFitWidth, ZoomFitPage, ZoomActualSize, ZoomStretch}) {
        EXPECT_EQ(ComputePageSize({{0, 100}, 100}, Params(type, 100, {800, 600})), (Size{1, 1}));
        EXPECT_EQ(ComputePageSize({{100, -5}, 100}, Params(type, 100, {800, 600})), (Size{1, 1}));
    }
}

TEST(PageSize, FitTypesFitTheClientAreaLessMarginsFrameAndShadow)
{
    // 812 × 1000 leaves 800 × 988 with the default margins, frame and shadow.
    const struct
    {
        int type;
        Size expected;
    } cases[] = {
        {ZoomFitWidth, {800, 1035}},    {ZoomFitHeight, {763, 988}}, {ZoomFitPage, {763, 988}},
        {ZoomActualSize, {2550, 3300}}, {ZoomStretch, {800, 988}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputePageSize(kLetter, Params(c.type, 100, {812, 1000})), c.expected)
            << "zoom type " << c.type;
    // A wide window: fit page is limited by the height.
    EXPECT_EQ(ComputePageSize(kLetter, Params(ZoomFitPage, 100, {2000, 1000})), (Size{763, 988}));
    // A narrow one: by the width.
    EXPECT_EQ(ComputePageSize(kLetter, Params(ZoomFitPage, 100, {412, 1000})), (Size{400, 517}));
}

TEST(PageSize, TinyAreasCountAsTenPixels)
{
    EXPECT_EQ(ComputeFitSize({100, 200}, 3, -20, ZoomStretch), (Size{10, 10}));
    EXPECT_EQ(ComputeFitSize({100, 200}, 10, 500, ZoomFitWidth), (Size{10, 20}));
}

TEST(PageSize, SpreadsShareTheClientWidth)
{
    // (812 − (4 + 3 + 4 + 2 × (3 + 2))) / 2 = 395 wide, 988 high for each page.
    const auto [left, right] =
        ComputeSpreadSizes(kLetter, {{3300, 2550}, 300}, Params(ZoomFitPage, 100, {812, 1000}));
    EXPECT_EQ(left, (Size{395, 511}));
    EXPECT_EQ(right, (Size{395, 305}));
    // Custom zooms size each page alone.
    const auto [a, b] =
        ComputeSpreadSizes(kLetter, {{0, 0}, 300}, Params(ZoomCustom, 100, {812, 1000}));
    EXPECT_EQ(a, (Size{816, 1056}));
    EXPECT_EQ(b, (Size{1, 1}));
}

TEST(PageLayout, SinglePageIsCentredInALargerWindow)
{
    const DocumentLayout layout =
        Layout(SinglePage, false, Pages({{100, 100}, {300, 200}, {50, 50}}), {600, 400}, 1);
    const PageBox& box = layout.boxes[1];
    // The cell (image + 2 frame lines + shadow + margins) is 312 × 212.
    EXPECT_EQ(layout.documentSize, (Size{600, 400}));
    EXPECT_EQ(box.cell, (Rect{0, 0, 600, 400}));
    EXPECT_EQ(box.imageOrigin, (Point{5 + 144, 5 + 94}));
    EXPECT_EQ(box.displaySize, (Size{300, 200}));
    // Every page has its display size.
    EXPECT_EQ(layout.boxes[0].displaySize, (Size{100, 100}));
    EXPECT_EQ(layout.boxes[2].displaySize, (Size{50, 50}));
}

TEST(PageLayout, SinglePageLargerThanTheWindowStartsAtTheMargin)
{
    const DocumentLayout layout = Layout(SinglePage, false, Pages({{1000, 800}}), {600, 400});
    EXPECT_EQ(layout.documentSize, (Size{1012, 812}));
    EXPECT_EQ(layout.boxes[0].imageOrigin, (Point{5, 5}));
}

TEST(PageLayout, ContinuousFacingWithFirstPageAlone)
{
    const auto pages = Pages({{100, 140}, {100, 140}, {100, 140}, {100, 140}, {100, 140}});
    const DocumentLayout layout = Layout(ContinuousFacing, true, pages, {100, 100});
    const auto& b = layout.boxes;
    // Spreads {0}, {1, 2}, {3, 4}: page 0 stands where right-hand pages stand, in a cell as
    // wide as a spread.
    EXPECT_EQ(b[0].imageOrigin, (Point{114, 5}));
    EXPECT_EQ(b[0].cell, (Rect{0, 0, 221, 149}));
    EXPECT_EQ(b[1].imageOrigin, (Point{5, 154}));
    EXPECT_EQ(b[2].imageOrigin, (Point{114, 154}));
    EXPECT_EQ(b[3].imageOrigin.y, b[4].imageOrigin.y);
    EXPECT_EQ(b[4].imageOrigin.x, 114);
    EXPECT_EQ(b[4].cell.bottom, layout.documentSize.cy);
    EXPECT_EQ(layout.documentSize, (Size{221, 450}));
    ExpectCellsTile(layout, AllPages(pages.size()));
    ExpectImagesInCells(layout, AllPages(pages.size()));
}

TEST(PageLayout, ContinuousFacingWithoutFirstPageAlone)
{
    const auto pages = Pages({{100, 140}, {100, 140}, {100, 140}, {100, 140}, {100, 140}});
    const DocumentLayout layout = Layout(ContinuousFacing, false, pages, {100, 100});
    const auto& b = layout.boxes;
    // Spreads {0, 1}, {2, 3}, {4}: page 4 stands in the left half.
    EXPECT_EQ(b[0].imageOrigin, (Point{5, 5}));
    EXPECT_EQ(b[1].imageOrigin, (Point{114, 5}));
    EXPECT_EQ(b[2].imageOrigin, (Point{5, 154}));
    EXPECT_EQ(b[4].imageOrigin, (Point{5, 303}));
    EXPECT_EQ(b[4].cell, (Rect{0, 298, 221, 450}));
    EXPECT_EQ(b[0].cell.top, 0);
    EXPECT_EQ(b[1].cell.top, 0);
    ExpectCellsTile(layout, AllPages(pages.size()));
    ExpectImagesInCells(layout, AllPages(pages.size()));
}

TEST(PageLayout, SpreadPagesOfDifferentWidthsMeetAtTheCentre)
{
    const auto pages = Pages({{60, 100}, {100, 140}, {140, 80}, {30, 30}});
    const DocumentLayout layout = Layout(ContinuousFacing, false, pages, {100, 100});
    const auto& b = layout.boxes;
    for (int left : {0, 2}) {
        const PageBox& l = b[static_cast<std::size_t>(left)];
        const PageBox& r = b[static_cast<std::size_t>(left + 1)];
        // The gap between the pages is in the middle of the document.
        const int gapCentre = (l.imageOrigin.x + l.displaySize.cx + r.imageOrigin.x) / 2;
        EXPECT_NEAR(gapCentre, layout.documentSize.cx / 2, 3) << "spread of page " << left;
        EXPECT_EQ(l.cell.right, r.cell.left);
    }
    // The shorter page of a spread sits at the middle of the taller one's height.
    EXPECT_EQ(b[0].imageOrigin.y - b[1].imageOrigin.y, 20);
    ExpectCellsTile(layout, AllPages(pages.size()));
    ExpectImagesInCells(layout, AllPages(pages.size()));
}

TEST(PageLayout, ShortContinuousDocumentIsCentredVertically)
{
    const DocumentLayout layout =
        Layout(Continuous, false, Pages({{100, 140}, {100, 140}}), {300, 1000});
    const auto& b = layout.boxes;
    // The pages take 301 pixels; the rest is shared above and below.
    EXPECT_EQ(layout.documentSize, (Size{300, 1000}));
    EXPECT_EQ(b[0].cell.top, 0);
    EXPECT_EQ(b[0].imageOrigin, (Point{5 + 94, 5 + 349}));
    EXPECT_EQ(b[1].cell.bottom, 1000);
    ExpectCellsTile(layout, {0, 1});
}

TEST(PageLayout, FacingCentresTheCurrentSpread)
{
    const auto pages = Pages({{100, 140}, {100, 140}, {120, 100}, {80, 160}});
    const DocumentLayout layout = Layout(Facing, true, pages, {600, 400}, 2);
    const auto& b = layout.boxes;
    EXPECT_EQ(layout.documentSize, (Size{600, 400}));
    EXPECT_EQ(b[1].cell.left, 0);
    EXPECT_EQ(b[1].cell.right, b[2].cell.left);
    EXPECT_EQ(b[2].cell.right, 600);
    ExpectCellsTile(layout, {1, 2});
    ExpectImagesInCells(layout, {1, 2});
    // Page 0 alone: in the right half of the window.
    const DocumentLayout first = Layout(Facing, true, pages, {600, 400}, 0);
    EXPECT_GT(first.boxes[0].imageOrigin.x, 300);
    ExpectCellsTile(first, {0});
}

TEST(PageLayout, CellsTileTheDocumentInEveryLayout)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(20, 400);
    for (int round = 0; round < 20; ++round) {
        std::vector<PageShape> pages;
        const int count = 1 + round % 7;
        for (int i = 0; i < count; ++i)
            pages.push_back({{side(random), side(random)}, 96});
        const Size client{side(random) * 2, side(random) * 2};
        for (bool alone : {false, true}) {
            for (int layout : {Continuous, ContinuousFacing}) {
                const DocumentLayout result = Layout(layout, alone, pages, client);
                ExpectCellsTile(result, AllPages(pages.size()));
                ExpectImagesInCells(result, AllPages(pages.size()));
                EXPECT_GE(result.documentSize.cx, client.cx);
                EXPECT_GE(result.documentSize.cy, client.cy);
            }
            const int current = round % count;
            const DocumentLayout single = Layout(SinglePage, alone, pages, client, current);
            ExpectCellsTile(single, {current});
            const int start = SpreadStart(current, alone);
            std::vector<int> spread{start};
            if (SpreadHasSecondPage(start, count, alone))
                spread.push_back(start + 1);
            const DocumentLayout facing = Layout(Facing, alone, pages, client, current);
            ExpectCellsTile(facing, spread);
            ExpectImagesInCells(facing, spread);
        }
    }
}

TEST(PageLayout, Spreads)
{
    EXPECT_EQ(SpreadStart(0, true), 0);
    EXPECT_EQ(SpreadStart(2, true), 1);
    EXPECT_EQ(SpreadStart(3, true), 3);
    EXPECT_EQ(SpreadStart(3, false), 2);
    EXPECT_EQ(NextSpreadStart(0, true), 1);
    EXPECT_EQ(NextSpreadStart(1, true), 3);
    EXPECT_EQ(NextSpreadStart(0, false), 2);
    EXPECT_FALSE(SpreadHasSecondPage(0, 5, true));
    EXPECT_TRUE(SpreadHasSecondPage(3, 5, true));
    EXPECT_FALSE(SpreadHasSecondPage(4, 5, false));
}

TEST(ZoomSteps, ZoomInAndOutGoThroughTheStepsAndTheFitValues)
{
    const struct
    {
        double current;
        bool in;
        ZoomChoice expected;
    } cases[] = {
        // Fit width gives 112.5 %: it lies between 100 and 125.
        {100, true, {ZoomFitWidth, 100}},
        {112.5, true, {ZoomCustom, 125}},
        {112.5, false, {ZoomCustom, 100}},
        {125, false, {ZoomFitWidth, 100}},
        // Fit page and actual size are steps too.
        {60, true, {ZoomFitPage, 100}},
        {60, false, {ZoomCustom, 50}},
        {200, true, {ZoomActualSize, 100}},
        // The limits stay.
        {10, false, {ZoomCustom, 10}},
        {800, true, {ZoomCustom, 800}},
        // From a step, the next one.
        {33.33, true, {ZoomCustom, 50}},
        {33.33, false, {ZoomCustom, 25}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseZoomStep(c.current, 112.5, 64.2, 233.0, c.in), c.expected)
            << c.current << (c.in ? " in" : " out");
    }
    EXPECT_EQ(ZoomSteps().size(), 19u);
}

TEST(Coordinates, ScreenPointsMapToPagePoints)
{
    // A 200 × 100 page shown twice its size, not turned: y grows upward in page coordinates.
    const Size page{200, 100};
    const Size display{400, 200};
    EXPECT_EQ(ScreenToPageCoords({100, 50}, page, page, display, 0, false), (Point{50, 75}));
    EXPECT_EQ(ScreenToPageCoords({0, 0}, page, page, display, 0, false), (Point{0, 100}));
    EXPECT_EQ(ScreenToPageCoords({0, 0}, page, page, display, 0, true), (Point{0, 99}));
    // Points in the margin left of and above the page.
    EXPECT_EQ(ScreenToPageCoords({-10, -10}, page, page, display, 0, false), (Point{-4, 105}));
    EXPECT_EQ(ScreenToPageCoords({-10, 500}, page, page, display, 0, true), (Point{0, 0}));
    EXPECT_EQ(PageToScreenCoords({50, 75, 50, 75}, page, page, display, 0, false),
              (Rect{100, 50, 100, 50}));
    EXPECT_EQ(PageToScreenCoords({0, 0, 200, 100}, page, page, display, 0, false),
              (Rect{0, 0, 400, 200}));
    EXPECT_EQ(PageToScreenCoords({-20, 0, 200, 300}, page, page, display, 0, true),
              (Rect{0, 0, 400, 200}));
}

TEST(Coordinates, TurnedPagesMapBothWays)
{
    // The page's own size is 200 × 100; turned by a quarter turn it is shown 100 × 200.
    const Size own{200, 100};
    // Turned a quarter counter-clockwise, the page's top-right corner is at the top-left.
    EXPECT_EQ(ScreenToPageCoords({0, 0}, {100, 200}, own, {100, 200}, 1, false), (Point{200, 100}));
    // Half a turn: the top-left shows the bottom-right corner.
    EXPECT_EQ(ScreenToPageCoords({0, 0}, own, own, own, 2, false), (Point{200, 0}));
    for (int rotation = 0; rotation < 4; ++rotation) {
        const Size shown = rotation % 2 == 0 ? own : Size{own.cy, own.cx};
        for (Point p : {Point{10, 20}, Point{0, 0}, Point{57, 91}, Point{99, 99}}) {
            const Point page = ScreenToPageCoords(p, shown, own, shown, rotation, false);
            const Rect back = PageToScreenCoords({page.x, page.y, page.x, page.y}, shown, own,
                                                 shown, rotation, false);
            EXPECT_EQ((Point{back.left, back.top}), p) << "rotation " << rotation;
        }
        // The whole page maps onto the whole image.
        EXPECT_EQ(PageToScreenCoords({0, 0, own.cx, own.cy}, shown, own, shown, rotation, false),
                  (Rect{0, 0, shown.cx, shown.cy}))
            << "rotation " << rotation;
    }
}
