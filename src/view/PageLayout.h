// SPDX-License-Identifier: GPL-3.0-or-later
// Page geometry of the page view: page sizes for a zoom, the four page layouts, zoom steps and
// the mappings between page and screen coordinates. Pure functions of value types.
#pragma once

#include "DisplaySettings.h"
#include "Geometry.h"

#include <span>
#include <utility>
#include <vector>

/// The spacing around pages, in screen pixels.
struct LayoutMetrics
{
    int topLeftMargin = 4;     // left of and above the pages
    int bottomRightMargin = 3; // right of and below the pages
    int pageGap = 4;           // between consecutive pages or spreads
    int facingGap = 4;         // between the two pages of a spread
    int border = 1;            // one-pixel frame lines around each page image
    int shadow = 3;            // drop shadow right of and below each page
};

/// Everything besides the page that decides a page's size on screen.
struct ZoomParams
{
    int zoomType = ZoomCustom;
    double zoom = 100.0; // percent, for the custom type
    int dpiX = 96;       // the screen's logical resolution
    int dpiY = 96;
    Size client; // the view's client area
    LayoutMetrics metrics;
};

/// A page as the layout sees it: its size turned by the view's rotation, in page pixels, and
/// its resolution in dots per inch.
struct PageShape
{
    Size size;
    int dpi = 100;
};

/// Where one page lies in the laid-out document (document coordinates: pixels, origin at the
/// document's top-left, y downward).
struct PageBox
{
    Point imageOrigin; // top-left of the page image
    Size displaySize;  // the page image on screen
    Rect cell;         // the page's share of the document: image, frames, shadow, margins, gaps
};

/// The size of a page of size page fitted into the available area by a fit type (a custom
/// type gives the page's own size). Areas of 10 pixels or less count as 10.
Size ComputeFitSize(Size page, int availableWidth, int availableHeight, int zoomType);

/// The display size of a page shown alone: (1, 1) for a page without size.
Size ComputePageSize(PageShape page, const ZoomParams& params);

/// The display sizes of the two pages of a spread; for the fit types both share the client
/// area. A page that forms a spread alone is passed as both pages.
std::pair<Size, Size> ComputeSpreadSizes(PageShape left, PageShape right, const ZoomParams& params);

/// The first page of the spread that holds page.
int SpreadStart(int page, bool firstPageAlone);
/// The first page of the spread after the one starting at start (may be beyond the last page).
int NextSpreadStart(int start, bool firstPageAlone);
/// Whether the spread starting at start has a second page.
bool SpreadHasSecondPage(int start, int pageCount, bool firstPageAlone);

/// One layout computation.
struct LayoutRequest
{
    int layout = Continuous;
    bool firstPageAlone = false;
    int currentPage = 0; // the page (first page of the spread) shown in single page and facing
    ZoomParams params;
};

/// The laid-out document: its size and one box per page. In single page and facing only the
/// current page (spread) gets its place; every page gets its display size.
struct DocumentLayout
{
    Size documentSize;
    std::vector<PageBox> boxes;
};

/// One pass of the layout for the client area in request.params (the view runs it again when
/// showing or hiding scroll bars changed the client area).
DocumentLayout LayoutDocument(const LayoutRequest& request, std::span<const PageShape> pages);

/// The 19 zoom steps of zooming in and out, in percent, ascending.
std::span<const double> ZoomSteps();

/// The zoom type and zoom that zooming in (or out) from zoom current selects, given the
/// percentages the fit-width, fit-page and actual-size types would give.
struct ZoomChoice
{
    int zoomType = ZoomCustom;
    double zoom = 100.0;
    bool operator==(const ZoomChoice&) const = default;
};
ZoomChoice ChooseZoomStep(double current, double fitWidth, double fitPage, double actualSize,
                          bool zoomIn);

/// A point (x, y) relative to the top-left of a page image of displaySize, shown turned by
/// totalRotation quarter turns from the page's own orientation, in the page's own coordinates
/// (page pixels, origin bottom-left, y upward). rotated is the page size as shown, own the
/// page's own size. With clip the result lies inside the page.
Point ScreenToPageCoords(Point point, Size rotated, Size own, Size displaySize, int totalRotation,
                         bool clip);

/// A rectangle in the page's own coordinates as a rectangle relative to the top-left of the
/// page image (screen pixels, y downward). With clip the result lies inside the image.
Rect PageToScreenCoords(const Rect& rect, Size rotated, Size own, Size displaySize,
                        int totalRotation, bool clip);
