// SPDX-License-Identifier: GPL-3.0-or-later
// Where a page goes on a sheet: scale, centring, shrinking, fitting, auto-rotation, margins,
// offsets and the halves of a sheet.
#include "PagePlacement.h"

#include "PrintJob.h"
#include "PrintSettings.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

/// An A4 sheet at 10 device pixels per millimetre.
constexpr Rect kSheet{0, 0, 2100, 2970};

// Turns shrinking off, so an oversized page keeps its size unless a test asks otherwise. The
// expected numbers also rest on the other defaults: centred, 100 % and no margins.
PrintSettings Defaults()
{
    PrintSettings settings;
    settings.shrinkOversized = false;
    return settings;
}

} // namespace

// The first row shows the sum behind the others: 400 pixels at 100 dpi are 4 inches or 101.6 mm,
// which is 1016 device pixels. Centred on the sheet, that leaves (2100 - 1016) / 2 = 542 at the
// left and (2970 - 1016) / 2 = 977 at the top.
TEST(PagePlacement, ScaleCentringShrinkingFittingAndMargins)
{
    struct Case
    {
        const char* name;
        Size page; // pixels at dpi
        // Counted in quarter turns. Auto-rotation may change the number, which turnsAfter checks:
        // the landscape page goes from 0 to 3.
        int turns;
        int dpi;
        std::function<void(PrintSettings&)> set;
        int turnsAfter;
        // The size on the sheet in device pixels, after turning and scaling but before clipping.
        Size image;
        Point origin;
    };
    // clang-format off
    const Case cases[] = {
        {"natural size, centred", {400, 400}, 0, 100, [](PrintSettings&) {}, 0, {1016, 1016},
         {542, 977}},
        {"50 %, centred", {400, 400}, 0, 100, [](PrintSettings& s) { s.scale = 50; }, 0,
         {508, 508}, {796, 1231}},
        {"shrink: an oversized page fits the width", {3000, 4000}, 0, 100,
         [](PrintSettings& s) { s.shrinkOversized = true; }, 0, {2100, 2800}, {0, 85}},
        {"shrink: a small page keeps its size", {400, 400}, 0, 100,
         [](PrintSettings& s) { s.shrinkOversized = true; }, 0, {1016, 1016}, {542, 977}},
        {"shrink: a wide page fits the height", {8000, 4000}, 0, 100,
         [](PrintSettings& s) { s.shrinkOversized = true; }, 0, {2100, 1050}, {0, 960}},
        {"fit enlarges", {400, 400}, 0, 100, [](PrintSettings& s) { s.scaleToFit = true; }, 0,
         {2100, 2100}, {0, 435}},
        {"auto-rotate turns a landscape page back", {600, 400}, 0, 100,
         [](PrintSettings& s) { s.autoRotate = true; }, 3, {1016, 1524}, {542, 723}},
        {"without auto-rotate it stays", {600, 400}, 0, 100, [](PrintSettings&) {}, 0,
         {1524, 1016}, {288, 977}},
        {"a quarter turn swaps the sides", {600, 400}, 1, 100, [](PrintSettings&) {}, 1,
         {1016, 1524}, {542, 723}},
        {"auto-rotate leaves a page that matches", {600, 400}, 1, 100,
         [](PrintSettings& s) { s.autoRotate = true; }, 1, {1016, 1524}, {542, 723}},
        {"no resolution counts as 300 dpi", {600, 600}, 0, 0, [](PrintSettings&) {}, 0,
         {508, 508}, {796, 1231}},
        {"margins shrink the area", {400, 400}, 0, 100,
         [](PrintSettings& s) {
             // The margins leave 1700 by 2370 device pixels starting at (100, 200). The page keeps
             // its size and is centred there: 100 + (1700 - 1016) / 2 = 442 and 200 + (2370 -
             // 1016) / 2 = 877.
             s.marginLeft = 10;
             s.marginTop = 20;
             s.marginRight = 30;
             s.marginBottom = 40;
         },
         0, {1016, 1016}, {442, 877}},
        {"offsets without centring", {400, 400}, 0, 100,
         [](PrintSettings& s) {
             // Without centring, the offset counts from the margin: 5 mm and 15 mm put the left
             // edge at 200.
             s.center = false;
             s.posLeft = 15;
             // 25.09 mm are 250.9 device pixels, and the expected 250 shows that the fraction is
             // cut off, not rounded.
             s.posTop = 25.09;
             s.marginLeft = 5;
         },
         0, {1016, 1016}, {200, 250}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each row starts from fresh settings, so nothing set by one row reaches the next.
        PrintSettings settings = Defaults();
        c.set(settings);
        const PagePlacement p = PlacePage(c.page, c.turns, c.dpi, kSheet, 10, 10, settings);
        EXPECT_EQ(p.turns, c.turnsAfter) << c.name;
        EXPECT_EQ(p.image, c.image) << c.name;
        EXPECT_EQ(p.origin, c.origin) << c.name;
        // No image in the table reaches past its area, so the destination is the whole image,
        // placed at its origin.
        EXPECT_EQ(p.destination,
                  (Rect{c.origin.x, c.origin.y, c.origin.x + c.image.cx, c.origin.y + c.image.cy}))
            << c.name;
    }
}

TEST(PagePlacement, TheImageIsClippedToTheTarget)
{
    PrintSettings settings = Defaults();
    settings.center = false;
    settings.posLeft = 150;
    PagePlacement p = PlacePage({400, 400}, 0, 100, kSheet, 10, 10, settings);
    // The image starts at 1500 and would end at 2516, so it is cut at the sheet's right edge,
    // 2100.
    EXPECT_EQ(p.destination, (Rect{1500, 0, 2100, 1016}));
    // Pushed off the sheet, or margins wider than it: nothing is drawn.
    settings.posLeft = 250;
    // An offset of 250 mm starts at 2500, to the right of the whole sheet.
    EXPECT_TRUE(PlacePage({400, 400}, 0, 100, kSheet, 10, 10, settings).destination.IsEmpty());
    settings = Defaults();
    settings.scaleToFit = true;
    settings.marginLeft = settings.marginRight = 120;
    // Margins of 120 mm on both sides take 240 of the 210 mm, so there is no width left to fit the
    // page into.
    EXPECT_TRUE(PlacePage({400, 400}, 0, 100, kSheet, 10, 10, settings).destination.IsEmpty());
    // A crop of no height prints nothing.
    EXPECT_TRUE(PlacePage({400, 0}, 0, 100, kSheet, 10, 10, Defaults()).destination.IsEmpty());
}

TEST(PagePlacement, HalvesOfASheetAndPagesInThem)
{
    const Rect landscape{0, 0, 2970, 2100};
    // The flag chooses the cut: true puts the halves side by side, false one above the other. They
    // meet at 1485 without a gap or an overlap.
    const auto [left, right] = SheetHalves(landscape, true);
    EXPECT_EQ(left, (Rect{0, 0, 1485, 2100}));
    EXPECT_EQ(right, (Rect{1485, 0, 2970, 2100}));
    const auto [upper, lower] = SheetHalves(kSheet, false);
    EXPECT_EQ(upper, (Rect{0, 0, 2100, 1485}));
    EXPECT_EQ(lower, (Rect{0, 1485, 2100, 2970}));

    // A page is centred in its half.
    const PagePlacement p = PlacePage({400, 400}, 0, 100, right, 10, 10, Defaults());
    // The origin is measured from the sheet, not from the half, so the half's left edge is added:
    // (1485 - 1016) / 2 gives 234 with the fraction cut off.
    EXPECT_EQ(p.origin, (Point{1485 + 234, 542}));
}
