// SPDX-License-Identifier: GPL-3.0-or-later
// Where the view scrolls to bring a match into sight, clear of the find dialog.
#include "MatchPlacement.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of matches through PlaceMatch and compares the scroll position it returns. Every
// case starts from the same visible area, so an expected {100, 1000} means that the view stays
// where it is. Match and cell are in document coordinates but the dialog is in client coordinates,
// so the two meet only after the visible origin is subtracted.
TEST(MatchPlacement, ScrollsAsLittleAsNeededWithMarginsAndAroundTheDialog)
{
    // The side margin is 400 / 5 = 80: a match starting at 90 scrolls to 90 - 80 = 10, one ending
    // at 650 to 650 + 80 - 400 = 330.
    struct Case
    {
        const char* what;
        Rect match;
        std::optional<Rect> dialog; // client coordinates
        Point expected;
        // Used by the cases that give no cell. Its top stops the upward margin: 950 - 100 = 850
        // becomes 900.
        Rect cell = {0, 900, 800, 2000};
    };
    // The client area shows (100, 1000) to (500, 1300); the page shows 400 × 300 of it.
    const Case cases[] = {
        {"inside", {200, 1100, 250, 1110}, std::nullopt, {100, 1000}},
        {"left, a fifth of the page's width before it",
         {90, 1100, 98, 1110},
         std::nullopt,
         {10, 1000}},
        {"left, not beyond the cell",
         {50, 1100, 90, 1110},
         std::nullopt,
         {40, 1000},
         {40, 900, 800, 2000}},
        {"right, a fifth after it", {600, 1100, 650, 1110}, std::nullopt, {330, 1000}},
        {"right and wider than the client: its left edge shows",
         {450, 1100, 1000, 1110},
         std::nullopt,
         {450, 1000},
         {0, 900, 2000, 2000}},
        {"above, not beyond the cell", {200, 950, 250, 960}, std::nullopt, {100, 900}},
        {"below, a third of the page's height after it",
         {200, 1400, 250, 1410},
         std::nullopt,
         {100, 1200}},
        {"above and taller than the client: its top shows",
         {200, 500, 250, 900},
         std::nullopt,
         {100, 500},
         {0, 0, 800, 2000}},
        {"under the dialog, centred above it",
         {200, 1100, 250, 1110},
         Rect{0, 80, 400, 200},
         {100, 1065}},
        {"under a dialog at the top, centred below it",
         {200, 1100, 250, 1110},
         Rect{0, 0, 400, 150},
         {100, 880}},
        {"no room below: just below the dialog",
         {200, 1100, 250, 1110},
         Rect{0, 0, 400, 295},
         {100, 805}},
        {"more room above than below, too little for the match: its top shows",
         {200, 1100, 250, 1200},
         Rect{0, 60, 400, 250},
         {100, 1100}},
        {"a dialog beside the match", {200, 1100, 250, 1110}, Rect{260, 0, 400, 300}, {100, 1000}},
    };
    for (const Case& c : cases) {
        // A dialog over client rows 80 to 200 hides the match at rows 100 to 110; its middle,
        // 1105, goes to the middle of the 80 free rows above, 1105 - 40 = 1065.
        const MatchPlacement placement{
            .match = c.match,
            .visible = {100, 1000, 500, 1300},
            .cell = c.cell,
            .page = {400, 300},
            .documentHeight = 5000,
            .dialog = c.dialog,
        };
        EXPECT_EQ(PlaceMatch(placement), c.expected) << c.what;
    }
}

} // namespace
