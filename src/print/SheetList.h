// SPDX-License-Identifier: GPL-3.0-or-later
// The sheets a print job prints: page ranges, booklet order, odd and even sheets, pairs.
#pragma once

#include <QString>
#include <optional>
#include <vector>

/// The pages of one sheet, 1-based; 0 is none (a blank half).
struct Sheet
{
    int first = 0;
    int second = 0;
    bool operator==(const Sheet&) const = default;
};
using SheetList = std::vector<Sheet>;

/// The range buttons of the print dialog.
enum PrintRangeChoice
{
    RangeAll = 0,
    RangeCurrentPage = 1,
    RangeSelection = 2,
    RangePages = 3,
};

/// The odd/even choice of the print dialog.
enum OddEvenChoice
{
    AllSheets = 0,
    OddSheets = 1,
    EvenSheets = 2,
};

/// A range text that lists more pages than this is refused: a document has far fewer, and
/// "1-999999999" must not fill the memory.
constexpr int kMaxRangePages = 1000000;

/// The pages of a range text such as "1,3,5-9" or "9-5" (descending) with "," or ";" between
/// the parts and any character below "!" as space; none when the text is invalid. The empty
/// text gives no pages; a separator at the end is allowed, a dash at the end is not. Page
/// numbers are not compared with any page count; a number beyond int or a text listing more
/// than kMaxRangePages pages is invalid.
std::optional<std::vector<int>> ParsePageRange(const QString& text);

/// With at least 3 pages, the pages in booklet order: the count rounded up to a multiple of 4,
/// blanks (0) filling the rest, so that the folded sheets read in order (8 pages give
/// 8, 1, 2, 7, 6, 3, 4, 5). Fewer pages come back unchanged.
std::vector<int> BookletOrder(const std::vector<int>& pages);

/// What the print dialog's choices make of the pages.
struct SheetListRequest
{
    int range = RangeAll;
    int page = 0; // the page the dialog was opened for, 0-based
    int pageCount = 0;
    std::vector<int> rangePages; // the pages of the range text (RangePages)
    bool twoPages = false;
    bool booklet = false;
    int oddEven = AllSheets;
    bool reverse = false;
};

/// The sheets of the request: the selection prints as the single sheet (page + 1, 0); otherwise
/// the page sequence (all, the current page — and the next one with two pages per sheet — or
/// the range), put in booklet order, filtered by odd/even (per page number with one page per
/// sheet, per pair position with two; only for all and page ranges), paired, and reversed.
SheetList BuildSheetList(const SheetListRequest& request);

/// How many sheets the job prints and the copy count the device is given: collated copies on a
/// driver that cannot collate print the whole list copies times with a device copy count of 1;
/// sheet k of the job is entry k mod sheets of the list.
struct SheetPlan
{
    int count = 0;
    int deviceCopies = 1;
};
SheetPlan PlanSheets(int sheets, int copies, bool collate, bool driverCollates);
