// SPDX-License-Identifier: GPL-3.0-or-later
// A place in a document that a page view can go to: a bookmark's target, with the zoom that a
// history entry may carry.
#pragma once

#include "DocumentSettings.h"
#include "Geometry.h"

#include <string>

/// Where a view goes: a link, a page, or a position within a page, optionally with a zoom to
/// apply there and the zoom to restore when the view history leaves it backward.
struct ViewPosition
{
    int type = Bookmark::Page; // Bookmark::URL (a link), Bookmark::Page or Bookmark::View
    std::string url;           // the link of a URL position (UTF-8)
    int page = 0;              // 0-based
    Point offset;              // page coordinates of the point to show at the view's top-left
    bool margin = false;       // show the point a tenth of the client size inside the view
    bool hasZoom = false;
    int zoomType = 0;
    double zoom = 100.0;
    int previousZoomType = 0;
    double previousZoom = 100.0;

    /// Where bookmark leads, without a zoom.
    static ViewPosition FromBookmark(const Bookmark& bookmark)
    {
        ViewPosition position;
        position.type = bookmark.type;
        position.url = bookmark.url;
        position.page = bookmark.page;
        position.offset = bookmark.offset;
        position.margin = bookmark.margin;
        return position;
    }

    /// The start of page.
    static ViewPosition ForPage(int page)
    {
        ViewPosition position;
        position.page = page;
        return position;
    }

    bool operator==(const ViewPosition&) const = default;
};
