// SPDX-License-Identifier: GPL-3.0-or-later
// The grid of the thumbnails pane.
#include "ThumbnailLayout.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Places thumbnails in a grid, finds the cells in view and plans the order of picture jobs.
// LayOutThumbnails computes cells and picture boxes from the page count and client size;
// ThumbnailImageRect and ThumbnailLabelRect work from such a box. VisibleThumbnails relies on
// cells being in page order, row by row, and its range is the starting point for
// PlanThumbnailRequests.
constexpr int kCellWidth = 108;
constexpr int kCellHeight = 135;
constexpr int kMargin = 3;  // around the grid, on every side
constexpr int kBoxLeft = 4; // from the cell's spread-adjusted left
constexpr int kBoxTop = 7;  // from the row's top
constexpr int kLabelWidth = 34;
constexpr int kLabelHeight = 15;
constexpr int kLabelGap = 3;

} // namespace

ThumbnailGrid LayOutThumbnails(int pageCount, Size client)
{
    ThumbnailGrid grid;
    if (pageCount <= 0) {
        grid.total = client;
        return grid;
    }
    // The early return guarantees a page count of at least 1, which clamp needs for its bounds. A
    // client 450 wide gives 444 / 108, so 4 columns.
    grid.columns = std::clamp((client.cx - 2 * kMargin) / kCellWidth, 1, pageCount);
    const int columns = grid.columns;
    const int rows = (pageCount - 1) / columns + 1;
    grid.total = {std::max(client.cx, columns * kCellWidth + 2 * kMargin),
                  std::max(client.cy, rows * kCellHeight + 2 * kMargin)};
    // Half the spare width per column, as each column gets it on both sides: 450 wide with 4
    // columns leaves 12 pixels, so spread is 1.5.
    const double spread = std::max(
        0.0, static_cast<double>(client.cx - columns * kCellWidth - 2 * kMargin) / (2.0 * columns));
    const auto t = [](double x) { return static_cast<int>(x); };

    grid.cells.resize(static_cast<std::size_t>(pageCount));
    for (int i = 0; i < pageCount; ++i) {
        const int c = i % columns;
        const int r = i / columns;
        ThumbnailCell& entry = grid.cells[static_cast<std::size_t>(i)];
        Rect& cell = entry.cell;
        cell.left = c * kCellWidth + kMargin + t(spread * 2 * c);
        // Equals the left of the next column, so rounding leaves no gap: with a spread of 1.5,
        // column 0 ends and column 1 begins at 114.
        cell.right = (c + 1) * kCellWidth + kMargin + t(spread * (2 * c + 2));
        cell.top = r * kCellHeight + kMargin;
        cell.bottom = r * kCellHeight + kCellHeight + kMargin;
        // Must use cell.left before the edge adjustment below sets it to 0, or the first column's
        // boxes would shift left.
        entry.box.left = cell.left + t(spread) + kBoxLeft;
        entry.box.top = r * kCellHeight + kBoxTop;
        entry.box.right = entry.box.left + kThumbnailBox.cx;
        entry.box.bottom = entry.box.top + kThumbnailBox.cy;

        if (c == 0)
            cell.left = 0;
        // The last page's cell also covers the empty places after it in a short row.
        if (c == columns - 1 || i == pageCount - 1)
            cell.right = grid.total.cx;
        if (r == 0)
            cell.top = 0;
        if (r == rows - 1)
            cell.bottom = grid.total.cy;
    }
    return grid;
}

Rect ThumbnailImageRect(const Rect& box, Size picture)
{
    if (picture.cx <= 0 || picture.cy == 0)
        return box;
    // A negative height is accepted and its size used. A picture larger than the box is centred
    // too and sticks out of it.
    const int height = std::abs(picture.cy);
    const int left = box.left + (kThumbnailBox.cx - picture.cx) / 2;
    const int top = box.top + (kThumbnailBox.cy - height) / 2;
    return {left, top, left + picture.cx, top + height};
}

Rect ThumbnailLabelRect(const Rect& box, const Rect& image)
{
    const int middle = (box.left + box.right) / 2;
    const int top = image.bottom + kLabelGap;
    return {middle - kLabelWidth / 2, top, middle + kLabelWidth / 2, top + kLabelHeight};
}

int FirstCellBelow(const std::vector<ThumbnailCell>& cells, int y)
{
    // For a single cell this is −1, so the loop does not run and the result is 0.
    const int last = static_cast<int>(cells.size()) - 2;
    int first = 0;
    while (first < last && cells[static_cast<std::size_t>(first)].cell.bottom <= y)
        ++first;
    return first;
}

ThumbnailRange VisibleThumbnails(const std::vector<ThumbnailCell>& cells, int top, int bottom)
{
    const int count = static_cast<int>(cells.size());
    if (count == 0)
        return {};
    ThumbnailRange range;
    range.first = FirstCellBelow(cells, top);
    // The range holds at least one page, even when the area lies past the cells. With 9 pages in 4
    // columns, an area from 200 to 300 starts at cell 4 and ends after cell 8, whose top is 273.
    range.end = range.first + 1;
    while (range.end < count && cells[static_cast<std::size_t>(range.end)].cell.top < bottom)
        ++range.end;
    return range;
}

ThumbnailRequests PlanThumbnailRequests(ThumbnailRange visible, int pageCount, bool all,
                                        const std::function<bool(int)>& done)
{
    ThumbnailRequests requests;
    if (all) {
        // Counts down because the last job added is taken first: the farthest pages go in first.
        // For visible pages 4 to 6, the final step adds 3 and then 7, so 7 is taken first.
        // Distances up to pageCount reach both ends, and places outside the document are skipped.
        for (int s = pageCount; s >= 1; --s) {
            const int before = visible.first - s;
            const int after = visible.end - 1 + s;
            if (before >= 0 && !done(before))
                requests.background.push_back(before);
            if (after < pageCount && !done(after))
                requests.background.push_back(after);
        }
    }
    for (int p = visible.end - 1; p >= visible.first; --p) {
        if (!done(p))
            requests.foreground.push_back(p);
    }
    return requests;
}
