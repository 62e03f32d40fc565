// SPDX-License-Identifier: GPL-3.0-or-later
// Which pages of a view get bitmaps, which are decoded ahead and which are let go, in the
// order their jobs go to the render worker.
#pragma once

#include "Geometry.h"

#include <span>
#include <vector>

/// What the view knows of one page when it plans.
struct PlanPageState
{
    int page = 0;
    bool infoLoaded = false;
    Point imageOrigin; // document coordinates
    Size displaySize;
    Rect cell;
    bool hasBitmap = false;
    bool sharp = false;        // its bitmap has the size that shows the page sharp on this screen
    bool holdsDecoded = false; // the document source keeps the decoded page for this view
};

/// The view's side of a plan.
struct PlanContext
{
    int layout = 1;
    bool firstPageAlone = false;
    int currentPage = 0;
    bool active = true;              // the view is the one the user works in
    bool renderStaleVisible = false; // an inactive view renders the stale pages it shows
    bool magnifier = false; // the magnifier view asks for no information, decoding or release
    Point scroll;           // scroll position (document coordinates of the client's top-left)
    Size client;
};

/// What happens to one page.
enum class PageAction
{
    Info,        // only its information is asked for
    Keep,        // its bitmap is right (or stale while the view is inactive and not allowed
                 // to render the stale pages it shows): nothing to do
    Render,      // a bitmap of the display size (in device pixels) is asked for, and the page
                 // is repainted
    Drop,        // its bitmap goes; the decoded page is neither kept ahead nor let go
    DropDecode,  // its bitmap goes; the page is decoded ahead
    DropRelease, // its bitmap goes; the decoded page held for the view is let go
};

struct PlannedPage
{
    int page = 0;
    PageAction action = PageAction::Keep;
    bool operator==(const PlannedPage&) const = default;
};

/// The pages of a refresh of a document of pageCount pages, from the least to the most urgent
/// (the render worker takes the last one first). A page may come more than once; the last entry
/// is the one that counts.
///
/// pages lists the pages in ascending order, but need not list them all: a page left out is
/// left out of the plan, and the entries of the pages given come in the order they would have
/// among all pages. So the caller may leave out the pages whose entry would change nothing: far
/// from the view, with no bitmap and no decoded page held, and with their information known or
/// asked for by the entry of another page. It must give every page a policy keeps or decodes
/// ahead (near the current page; in the continuous layouts near the view and every page from
/// the first one whose cell reaches below the scroll position, the first of its spread in the
/// facing layouts, to the first one whose cell starts below the client area), the first, the
/// last and the current page.
std::vector<PlannedPage> PlanVisiblePages(const PlanContext& context, int pageCount,
                                          std::span<const PlanPageState> pages);
