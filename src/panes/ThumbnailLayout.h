// SPDX-License-Identifier: GPL-3.0-or-later
// The grid of the thumbnails pane: cells, picture boxes, labels, the visible range and the
// order in which pictures are asked for.
#pragma once

#include "Geometry.h"

#include <functional>
#include <vector>

/// The box a thumbnail picture is fitted into, in pixels: the one place that says how large
/// thumbnails are made.
constexpr Size kThumbnailBox{100, 110};

/// One page's place in the grid, in document pixels (before the scroll position is taken off).
struct ThumbnailCell
{
    Rect cell; // the cells tile the whole scrollable area
    Rect box;  // the picture box, centred in the cell's width
};

/// The grid for a number of pages in a client area of a given size.
struct ThumbnailGrid
{
    int columns = 1;
    Size total; // the scrollable area, at least the client size
    std::vector<ThumbnailCell> cells;
};

/// Lays out pageCount pages for a client area of client: as many 108-pixel columns as fit
/// (at least one, at most the page count), rows of 135 pixels, the spare width spread evenly
/// between the columns; the first column and row start at 0 and the last ones, and the last
/// page's cell, reach the total size.
ThumbnailGrid LayOutThumbnails(int pageCount, Size client);

/// Where a picture of picture's size is drawn in box: centred; the box itself without a
/// picture (an empty size).
Rect ThumbnailImageRect(const Rect& box, Size picture);
/// The 34 × 15 page-number plate centred under box, 3 pixels below image.
Rect ThumbnailLabelRect(const Rect& box, const Rect& image);

/// The first cell whose bottom lies below y, searching no further than the second-to-last
/// cell (0 with fewer than two).
int FirstCellBelow(const std::vector<ThumbnailCell>& cells, int y);

/// The pages of the range first .. end − 1 visible in the area from top to bottom.
struct ThumbnailRange
{
    int first = 0;
    int end = 0;
};
ThumbnailRange VisibleThumbnails(const std::vector<ThumbnailCell>& cells, int top, int bottom);

/// The jobs for the two thumbnail workers, in the order they are added (a worker takes the
/// job added last first): the background worker's, all pages outwards from the visible range
/// when all is set, the page after the range taken first, then the one before it, and so on;
/// the foreground worker's, the visible pages from the last to the first. Pages for which
/// done answers true are left out.
struct ThumbnailRequests
{
    std::vector<int> background;
    std::vector<int> foreground;
};
ThumbnailRequests PlanThumbnailRequests(ThumbnailRange visible, int pageCount, bool all,
                                        const std::function<bool(int)>& done);
