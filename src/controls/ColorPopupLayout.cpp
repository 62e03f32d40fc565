// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry of the colour popup.
#include "ColorPopupLayout.h"

#include <algorithm>

// Cells are numbered row by row: with 8 columns, index 10 is column 2 of row 1. A cell's right
// edge is the left edge of its neighbour.
Rect ColorPopupGeometry::Cell(int index) const
{
    const int left = grid.left + (index % columns) * cell;
    const int top = grid.top + (index / columns) * cell;
    return {left, top, left + cell, top + cell};
}

int ColorPopupGeometry::EntryAt(Point point, int count) const
{
    if (HasMoreColors() && moreColors.Contains(point))
        return kMoreColorsEntry;
    // The check on cell also keeps the divisions below from dividing by zero.
    if (!grid.Contains(point) || cell <= 0)
        return kNoColorEntry;
    const int column = (point.x - grid.left) / cell;
    const int row = (point.y - grid.top) / cell;
    const int index = row * columns + column;
    // The last row may be partly filled: with 38 entries in 8 columns, the place of index 39 is no
    // entry.
    return column < columns && row < rows && index < count ? index : kNoColorEntry;
}

ColorPopupGeometry LayOutColorPopup(int count, int columns, int edge, int cell,
                                    std::optional<Size> moreText)
{
    ColorPopupGeometry geometry;
    geometry.cell = cell;
    geometry.columns = columns;
    // Rounds up, so 41 entries in 8 columns take 48 / 8 = 6 rows. The number of columns must not
    // be 0.
    geometry.rows = (count + columns - 1) / columns;
    int width = 2 * edge + columns * cell;
    int height = 2 * edge + geometry.rows * cell;
    if (moreText) {
        const int entryWidth = moreText->cx + 2 * edge;
        const int entryHeight = moreText->cy + 4 * edge + 2;
        width = std::max(width, entryWidth);
        // Uses the height before the entry is added. With edge 4, 5 rows of 18 and a text 13 high,
        // height is 98 and entryHeight 31: the entry spans 98 to 133 in a popup 137 high, which
        // leaves one edge below it.
        geometry.moreColors = {edge, height, width - edge, height + entryHeight + edge};
        height += entryHeight + 2 * edge;
    }
    geometry.size = {width, height};
    // A long text can make the popup wider than the grid, which is then centred.
    const int gridLeft = (width - columns * cell) / 2;
    geometry.grid = {gridLeft, edge, gridLeft + columns * cell, edge + geometry.rows * cell};
    return geometry;
}

Point PlaceColorPopup(const Rect& button, Size size, const Rect& workArea)
{
    const auto sideways = [&](int left) {
        if (left + size.cx > workArea.right)
            left = workArea.right - size.cx;
        // Applied last, so a popup wider than the work area keeps its left side visible.
        return std::max(left, workArea.left);
    };
    const int left = sideways(button.left);
    if (button.bottom + size.cy <= workArea.bottom)
        return {left, button.bottom};
    // Above the button only when the popup fits there; otherwise it goes below, even if it runs
    // past the work area.
    const int above = button.top - size.cy;
    return {left, above < workArea.top ? button.bottom : above};
}

int MoveColorEntry(int hot, ColorPopupKey key, int count, int columns, bool hasMore)
{
    if (count <= 0)
        return hasMore ? kMoreColorsEntry : kNoColorEntry;
    const int last = count - 1;
    const bool back = key == ColorPopupKey::Left || key == ColorPopupKey::Up;
    const int step = key == ColorPopupKey::Up || key == ColorPopupKey::Down ? columns : 1;
    if (back) {
        // The further-colours entry comes after the last palette entry, so going back from it
        // leads there.
        if (hot == kMoreColorsEntry)
            return last;
        if (hot >= 0 && hot - step >= 0)
            return hot - step;
        return hasMore ? kMoreColorsEntry : last;
    }
    if (hot < 0)
        return 0;
    // Down from entry 35 of 40 in 8 columns would reach 43, past the last index 39, so it leaves
    // the palette and wraps.
    if (hot + step <= last)
        return hot + step;
    return hasMore ? kMoreColorsEntry : 0;
}
