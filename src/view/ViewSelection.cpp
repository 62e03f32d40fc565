// SPDX-License-Identifier: GPL-3.0-or-later
// Text selected on a page, and the parts of pages a text drag selects.
#include "ViewSelection.h"

#include <algorithm>

// Holds the text zones selected on one page and works out how a text drag changes the selection
// across pages. TextRangesBetween splits the span between two points into one range per page,
// where an end of -1 means the end of the page, as Select reads it. TextDrag::MoveTo compares
// those ranges with the ones of its previous move and returns only the differences.
void PageSelection::Select(std::shared_ptr<const PageText> pageText, int from, int to)
{
    Clear();
    if (!pageText)
        return;
    text = std::move(pageText);
    zones = FindZones(*text, from, to < 0 ? static_cast<int>(text->text.size()) : to);
    for (const TextZone* zone : zones) {
        // start is -1 after Clear, so the first zone must replace it; a plain minimum would stay
        // at -1. Without zones both bounds remain -1.
        start = start < 0 ? zone->start : std::min(start, zone->start);
        end = std::max(end, zone->End());
    }
}

void PageSelection::Clear()
{
    text.reset();
    zones.clear();
    start = -1;
    end = -1;
}

std::vector<PageRange> TextRangesBetween(TextPoint anchor, TextPoint end)
{
    if (anchor.page == end.page) {
        return {{anchor.page, std::min(anchor.position, end.position),
                 std::max(anchor.position, end.position)}};
    }
    // Dragging backward gives the same ranges as forward: from page 4, position 10 to page 2,
    // position 7 they are {2, 7, -1}, {3, 0, -1} and {4, 0, 10}.
    const TextPoint first = anchor.page < end.page ? anchor : end;
    const TextPoint last = anchor.page < end.page ? end : anchor;
    std::vector<PageRange> ranges{{first.page, first.position, -1}};
    for (int page = first.page + 1; page < last.page; ++page)
        ranges.push_back({page, 0, -1});
    ranges.push_back({last.page, 0, last.position});
    return ranges;
}

TextDrag::TextDrag(TextPoint anchor) : m_anchor(anchor), m_extentPage(anchor.page) {}

std::vector<PageRange> TextDrag::MoveTo(TextPoint end)
{
    // The map keeps its pages in ascending order, which the walk below relies on.
    std::map<int, PageRange> covered;
    for (const PageRange& range : TextRangesBetween(m_anchor, end))
        covered.emplace(range.page, range);
    std::vector<PageRange> changes;
    // Walk both lists in page order: pages left behind are cleared, changed parts selected.
    auto was = m_selected.begin();
    auto now = covered.begin();
    while (was != m_selected.end() || now != covered.end()) {
        if (now == covered.end() || (was != m_selected.end() && was->first < now->first)) {
            changes.push_back({was->first, 0, 0});
            ++was;
        } else if (was == m_selected.end() || now->first < was->first) {
            changes.push_back(now->second);
            ++now;
        } else {
            if (!(was->second == now->second))
                changes.push_back(now->second);
            ++was;
            ++now;
        }
    }
    // Replaced only after the walk, which still needs the previous ranges.
    m_selected = std::move(covered);
    m_extentPage = end.page;
    return changes;
}
