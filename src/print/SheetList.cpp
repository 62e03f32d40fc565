// SPDX-License-Identifier: GPL-3.0-or-later
// The sheets a print job prints.
#include "SheetList.h"

#include <algorithm>
#include <limits>

namespace {

// Turns the print dialog's choices into the list of sheets to print, using functions that keep no
// state between calls. ParsePageRange reads a range text through RangeReader into page numbers,
// which can serve as a request's rangePages. BuildSheetList forms the page sequence, reorders it
// for a booklet, pairs and filters it, and reverses it last. PlanSheets then decides whether
// copies are made by repeating that list or by the device.
bool IsSpace(QChar c)
{
    return c < QLatin1Char('!');
}

bool IsDigit(QChar c)
{
    // Restricted to ASCII digits because Number subtracts '0' from the character code; digits of
    // other scripts make the text invalid.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsSeparator(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char(';');
}

/// Reads the text left to right, one position at a time.
class RangeReader
{
public:
    explicit RangeReader(const QString& text) : m_text(text) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    // Valid only while AtEnd is false; callers test that first.
    QChar Peek() const { return m_text[m_pos]; }
    void Skip() { ++m_pos; }
    void SkipSpaces()
    {
        while (!AtEnd() && IsSpace(Peek()))
            ++m_pos;
    }
    /// A decimal number after the spaces at the position; none when no digit follows them or
    /// the number does not fit in an int.
    std::optional<int> Number()
    {
        SkipSpaces();
        if (AtEnd() || !IsDigit(Peek()))
            return std::nullopt;
        long long value = 0;
        while (!AtEnd() && IsDigit(Peek())) {
            value = value * 10 + (Peek().unicode() - '0');
            // Checked after each digit, so value stays far inside long long: 2147483647 passes,
            // 2147483648 is refused.
            if (value > std::numeric_limits<int>::max())
                return std::nullopt;
            Skip();
        }
        return static_cast<int>(value);
    }

private:
    // A reference, so the text must outlive the reader; ParsePageRange keeps its trimmed copy in a
    // local for this.
    const QString& m_text;
    qsizetype m_pos = 0;
};

QString TrimSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsSpace(text[first]))
        ++first;
    while (last > first && IsSpace(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

} // namespace

std::optional<std::vector<int>> ParsePageRange(const QString& input)
{
    // Trimming turns a text of nothing but spaces into the empty text, which gives no pages;
    // untrimmed it would fail in Number.
    const QString text = TrimSpaces(input);
    RangeReader reader(text);
    std::vector<int> pages;
    while (!reader.AtEnd()) {
        const std::optional<int> first = reader.Number();
        if (!first)
            return std::nullopt;
        reader.SkipSpaces();
        int last = *first;
        if (!reader.AtEnd() && reader.Peek() == QLatin1Char('-')) {
            reader.Skip();
            const std::optional<int> end = reader.Number();
            if (!end)
                return std::nullopt;
            last = *end;
            reader.SkipSpaces();
        }
        if (!reader.AtEnd()) {
            // Two numbers with only a space between them, as in "1 2", end here as invalid.
            if (!IsSeparator(reader.Peek()))
                return std::nullopt;
            reader.Skip();
            reader.SkipSpaces();
        }
        const long long count = std::abs(static_cast<long long>(last) - *first) + 1;
        // Tested before anything is added, so a huge range costs no memory. The count is a long
        // long because 0-2147483647 has one page more than an int can hold.
        if (static_cast<long long>(pages.size()) + count > kMaxRangePages)
            return std::nullopt;
        const int step = *first <= last ? 1 : -1;
        // Leaving on equality serves both directions and never steps p past last, which would
        // overflow at the largest int.
        for (int p = *first;; p += step) {
            pages.push_back(p);
            if (p == last)
                break;
        }
    }
    return pages;
}

std::vector<int> BookletOrder(const std::vector<int>& pages)
{
    const int count = static_cast<int>(pages.size());
    if (count < 3)
        return pages;
    const int n = (count + 3) / 4 * 4;
    std::vector<int> order(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < count; ++i) {
        // The first half fills places 1 and 2 of each group of four going forward, the second half
        // places 3 and 0 going back from the end. With 5 pages n is 8 and the order is 0, 1, 2, 0,
        // 0, 3, 4, 5.
        const int position =
            i < n / 2 ? 4 * (i / 2) + i % 2 + 1 : 2 * n - 4 * ((i + 1) / 2) - (i - 1) % 2;
        order[static_cast<std::size_t>(position)] = pages[static_cast<std::size_t>(i)];
    }
    return order;
}

SheetList BuildSheetList(const SheetListRequest& request)
{
    if (request.range == RangeSelection)
        return {{request.page + 1, 0}};
    const bool twoPages = request.twoPages || request.booklet;
    std::vector<int> sequence;
    switch (request.range) {
    case RangeCurrentPage:
        sequence.push_back(request.page + 1);
        // On the last page there is no next one, and the second half stays blank.
        if (twoPages && request.page + 1 < request.pageCount)
            sequence.push_back(request.page + 2);
        break;
    case RangePages:
        sequence = request.rangePages;
        break;
    default:
        for (int p = 1; p <= request.pageCount; ++p)
            sequence.push_back(p);
        break;
    }
    if (request.booklet)
        sequence = BookletOrder(sequence);

    const bool filter =
        request.oddEven != AllSheets && (request.range == RangeAll || request.range == RangePages);
    const int wanted = request.oddEven == OddSheets ? 1 : 0;
    SheetList sheets;
    const std::size_t step = twoPages ? 2 : 1;
    for (std::size_t k = 0; k < sequence.size(); k += step) {
        const Sheet sheet{sequence[k], twoPages && k + 1 < sequence.size() ? sequence[k + 1] : 0};
        // One page per sheet counts page numbers, two count the pairs from 1.
        const int number = twoPages ? static_cast<int>(k / 2) + 1 : sheet.first;
        // For pages 1 to 5 in pairs, (1,2), (3,4), (5,0), odd keeps the first and third pair.
        if (!filter || std::abs(number % 2) == wanted)
            sheets.push_back(sheet);
    }
    // Whole sheets are reversed after pairing, so (1,2), (3,4) becomes (3,4), (1,2) and each pair
    // keeps its order.
    if (request.reverse)
        std::reverse(sheets.begin(), sheets.end());
    return sheets;
}

SheetPlan PlanSheets(int sheets, int copies, bool collate, bool driverCollates)
{
    if (copies > 1 && collate && !driverCollates) {
        // Multiplied as long long and capped at the largest int, since the product of two ints may
        // not fit in one.
        const long long count = static_cast<long long>(sheets) * copies;
        return {static_cast<int>(std::min<long long>(count, std::numeric_limits<int>::max())), 1};
    }
    return {sheets, std::max(copies, 1)};
}
