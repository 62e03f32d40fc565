// SPDX-License-Identifier: GPL-3.0-or-later
// Page ranges, booklets, odd and even sheets, reverse order and the plan of a job's sheets.
#include "SheetList.h"

#include <gtest/gtest.h>

namespace {

using Pages = std::vector<int>;

// Checks how a print request becomes sheets, from the text of a page range to the copies asked of
// the device, without opening a document or a printer. Expected sheets are written as pairs of
// page numbers counted from 1, with 0 for an empty half, whereas the request's page field counts
// from 0. Several tests change one request step by step, so a field set earlier still holds in the
// later expectations.
SheetList Sheets(std::initializer_list<std::pair<int, int>> pairs)
{
    SheetList sheets;
    for (const auto& [first, second] : pairs)
        sheets.push_back({first, second});
    return sheets;
}

} // namespace

TEST(PageRange, ReadsNumbersAndRangesInEitherDirection)
{
    struct Case
    {
        QString text;
        // No value means the text is refused; an empty list means it was blank, which is valid.
        std::optional<Pages> pages;
    };
    // One separator may end the text, but none may start it or follow another. 99999999999 does
    // not fit an int; 999999999 does, yet that range is refused as well.
    const Case cases[] = {
        {"1,3,5-9", Pages{1, 3, 5, 6, 7, 8, 9}},
        {"9-5", Pages{9, 8, 7, 6, 5}},
        {"1 - 3 ; 5", Pages{1, 2, 3, 5}},
        {"  2\t;4 ", Pages{2, 4}},
        {"1,", Pages{1}},
        {"4-4,", Pages{4}},
        {"", Pages{}},
        {"   ", Pages{}},
        {"5-", std::nullopt},
        {"5- ,6", std::nullopt},
        {"-3", std::nullopt},
        {"1x", std::nullopt},
        {"1 2", std::nullopt},
        {"1,,2", std::nullopt},
        {",1", std::nullopt},
        {"1-2-3", std::nullopt},
        {"99999999999", std::nullopt},
        {"1-999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePageRange(c.text), c.pages) << c.text.toStdString();
}

TEST(SheetList, BookletsFoldIntoReadingOrder)
{
    // Five pages are padded with blanks to eight and taken from both ends in turn: (8th, 1), (2,
    // 7th), (6th, 3), (4, 5), where the 6th to 8th are 0. Two pages are the exception: they stay
    // side by side and are not padded to four.
    EXPECT_EQ(BookletOrder({1, 2, 3, 4, 5}), (Pages{0, 1, 2, 0, 0, 3, 4, 5}));
    EXPECT_EQ(BookletOrder({1, 2, 3, 4, 5, 6, 7, 8}), (Pages{8, 1, 2, 7, 6, 3, 4, 5}));
    EXPECT_EQ(BookletOrder({1, 2}), (Pages{1, 2}));

    SheetListRequest request;
    request.pageCount = 5;
    request.booklet = true;
    EXPECT_EQ(BuildSheetList(request), Sheets({{0, 1}, {2, 0}, {0, 3}, {4, 5}}));
    // A range is put in booklet order too.
    request.range = RangePages;
    // The folding goes by position in the range, not by page number: the fourth entry, 6, is
    // paired with the first, 3.
    request.rangePages = {3, 4, 5, 6};
    EXPECT_EQ(BuildSheetList(request), Sheets({{6, 3}, {4, 5}}));
}

TEST(SheetList, OddAndEvenCountPagesOrPairs)
{
    struct Case
    {
        int range;
        bool twoPages;
        int oddEven;
        SheetList sheets;
    };
    // With two pages a sheet the pairs are counted: (1, 2), (3, 4), (5, blank) makes the first and
    // third odd. A typed range is paired in its own order, so 5 to 1 gives (5, 4), (3, 2), (1,
    // blank).
    const Case cases[] = {
        {RangeAll, false, OddSheets, Sheets({{1, 0}, {3, 0}, {5, 0}})},
        {RangeAll, false, EvenSheets, Sheets({{2, 0}, {4, 0}})},
        {RangeAll, true, OddSheets, Sheets({{1, 2}, {5, 0}})},
        {RangeAll, true, EvenSheets, Sheets({{3, 4}})},
        {RangePages, false, EvenSheets, Sheets({{4, 0}, {2, 0}})},
        {RangePages, true, OddSheets, Sheets({{5, 4}, {1, 0}})},
        // The current page is printed whatever the choice.
        {RangeCurrentPage, false, EvenSheets, Sheets({{3, 0}})},
    };
    for (const Case& c : cases) {
        SheetListRequest request;
        request.range = c.range;
        request.page = 2;
        request.pageCount = 5;
        request.rangePages = {5, 4, 3, 2, 1};
        request.twoPages = c.twoPages;
        request.oddEven = c.oddEven;
        EXPECT_EQ(BuildSheetList(request), c.sheets)
            << c.range << " " << c.twoPages << " " << c.oddEven;
    }
}

TEST(SheetList, CurrentPageSelectionAndReverse)
{
    SheetListRequest request;
    request.pageCount = 4;
    request.range = RangeCurrentPage;
    request.page = 1;
    request.twoPages = true;
    EXPECT_EQ(BuildSheetList(request), Sheets({{2, 3}}));
    request.page = 3; // the last page has no next one
    EXPECT_EQ(BuildSheetList(request), Sheets({{4, 0}}));

    // twoPages is still set and page 4 exists, yet a selection prints page 3 alone.
    request.range = RangeSelection;
    request.page = 2;
    EXPECT_EQ(BuildSheetList(request), Sheets({{3, 0}}));

    // Reversing keeps the two pages of a sheet in their places.
    request.range = RangeAll;
    request.reverse = true;
    EXPECT_EQ(BuildSheetList(request), Sheets({{3, 4}, {1, 2}}));
    // The booklet pairs pages without twoPages. Four pages fold into (4, 1), (2, 3), and the
    // reversal then swaps the sheets.
    request.twoPages = false;
    request.booklet = true;
    EXPECT_EQ(BuildSheetList(request), Sheets({{2, 3}, {4, 1}}));
}

TEST(SheetPlan, CollatedCopiesOnADriverThatCannotCollate)
{
    struct Case
    {
        int sheets, copies;
        bool collate, driverCollates;
        int count, deviceCopies;
    };
    // The expected count when the product is too large: 1000000 × 9999 is 9999000000, beyond an
    // int, so the plan stops at the maximum and does not wrap round.
    constexpr int kMost = std::numeric_limits<int>::max();
    // clang-format off
    const Case cases[] = {
        {4, 3, true, false, 12, 1},
        {4, 3, true, true, 4, 3},
        {4, 3, false, false, 4, 3},
        {4, 1, true, false, 4, 1},
        {0, 3, true, false, 0, 1},
        {1000000, 9999, true, false, kMost, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Sheets are repeated only when collation is wanted and the driver lacks it: 4 sheets × 3
        // copies become 12 with one device copy. Otherwise the device gets 4 sheets and makes the
        // 3 copies.
        const SheetPlan plan = PlanSheets(c.sheets, c.copies, c.collate, c.driverCollates);
        EXPECT_EQ(plan.count, c.count) << c.sheets << " " << c.copies;
        EXPECT_EQ(plan.deviceCopies, c.deviceCopies) << c.sheets << " " << c.copies;
    }
}
