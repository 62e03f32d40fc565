// SPDX-License-Identifier: GPL-3.0-or-later
// The selections of a page view: the text selected on one page, the selected rectangle, and
// which parts of which pages a text drag selects.
#pragma once

#include "Geometry.h"
#include "PageText.h"

#include <map>
#include <memory>
#include <vector>

/// The text selected on one page: zones of the page's text layer, which this record keeps
/// alive, and the byte range they cover.
struct PageSelection
{
    std::shared_ptr<const PageText> text;
    std::vector<const TextZone*> zones; // point into *text
    int start = -1;                     // the smallest zone start, -1 without zones
    int end = -1;                       // the largest zone end, -1 without zones

    bool IsEmpty() const { return zones.empty(); }
    /// Selects the zones of [from, to) of text (to = -1: up to the end of the text).
    void Select(std::shared_ptr<const PageText> pageText, int from, int to);
    void Clear();
};

/// The selected rectangle: its page (-1 none) and the rectangle in page coordinates (xmin,
/// ymin, xmax, ymax as left, top, right, bottom; right and bottom exclusive).
struct RectSelection
{
    int page = -1;
    Rect rect;

    bool IsEmpty() const { return page < 0; }
};

/// A text position on a page.
struct TextPoint
{
    int page = 0;
    int position = 0; // byte offset into the page's text
};

/// The part [from, to) of a page's text that a text drag selects; to = -1 means the end of the
/// text, and from == to selects nothing.
struct PageRange
{
    int page = 0;
    int from = 0;
    int to = 0;
    bool operator==(const PageRange&) const = default;
};

/// The parts of pages between two text positions in reading order: the first page from its
/// position to its end, the pages between wholly and the last page from its start up to its
/// position; one page from the smaller position to the larger.
std::vector<PageRange> TextRangesBetween(TextPoint anchor, TextPoint end);

/// A text drag: remembers its anchor and the parts of pages it has selected, so that each move
/// tells only what changed. A value type.
class TextDrag
{
public:
    explicit TextDrag(TextPoint anchor = {});

    /// The drag reaches end: the pages whose part changed, in page order, each with its new
    /// part (from == to: the page is to be cleared, also when the drag no longer covers it).
    std::vector<PageRange> MoveTo(TextPoint end);

    TextPoint GetAnchor() const { return m_anchor; }
    /// The page the drag reached last.
    int GetExtentPage() const { return m_extentPage; }

private:
    TextPoint m_anchor;
    int m_extentPage;
    std::map<int, PageRange> m_selected; // the part of each page now covered
};
