// SPDX-License-Identifier: GPL-3.0-or-later
// Page geometry of the page view.
#include "PageLayout.h"

#include "RectMapper.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Turns page shapes and a zoom into boxes in document coordinates, and maps points and rectangles
// between a shown page and the page's own coordinates. LayoutDocument picks one of four layouts;
// each starts from bare cells at the origin, then shifts the images and widens the cells to take
// in margins, gaps and centring. The two facing layouts get their pairs from LayoutSpread, which
// relies on the spread functions for pairing and sizes. No state is kept between calls, so a
// result depends on the arguments alone.
bool IsFitType(int zoomType)
{
    return zoomType >= ZoomStretch && zoomType <= ZoomFitWidth;
}

/// a × b / c in integers, truncated.
int MulDiv(int a, int b, int c)
{
    // The product is formed in 64 bits because two int factors can exceed the int range; only the
    // quotient has to fit. MulDiv(200, 800, 600) gives 266, not 267.
    return static_cast<int>(static_cast<std::int64_t>(a) * b / c);
}

/// The page cell of a page shown alone: image, frame lines and shadow, origin at (0, 0).
PageBox LayoutPageCell(Size display, const LayoutMetrics& m)
{
    PageBox box;
    box.displaySize = display;
    box.imageOrigin = {m.border, m.border};
    // With border 1 and shadow 3, an image of 100 by 200 gets a cell of 105 by 205 and starts at
    // (1, 1).
    box.cell = {0, 0, display.cx + 2 * m.border + m.shadow, display.cy + 2 * m.border + m.shadow};
    return box;
}

// Shifts the image inside its cell and leaves the cell alone, so the caller has to widen the cell
// to match. MoveBox shifts both together.
void MoveImage(PageBox& box, int dx, int dy)
{
    box.imageOrigin.x += dx;
    box.imageOrigin.y += dy;
}

void MoveBox(PageBox& box, int dx, int dy)
{
    MoveImage(box, dx, dy);
    box.cell = box.cell.Translated(dx, dy);
}

/// The boxes of one spread, before margins: the left (or lone) page, and the right page when
/// the spread has two.
struct Spread
{
    int start = 0;
    bool pair = false;
    PageBox left;
    PageBox right;

    int Width() const { return pair ? right.cell.right : left.cell.right; }
    // The left cell's bottom is enough, since LayoutSpread gives both cells the same bottom and
    // later steps have to keep them equal.
    int Height() const { return left.cell.bottom; }
};

// Cells of a pair share an edge, and the facing gap belongs to the right cell. A lone page is
// passed as both pages, so the fit types still give it half the client's width.
Spread LayoutSpread(int start, std::span<const PageShape> pages, bool firstPageAlone,
                    const ZoomParams& params)
{
    const LayoutMetrics& m = params.metrics;
    const int count = static_cast<int>(pages.size());
    Spread spread;
    spread.start = start;
    spread.pair = SpreadHasSecondPage(start, count, firstPageAlone);
    const PageShape& left = pages[static_cast<std::size_t>(start)];
    const PageShape& right = spread.pair ? pages[static_cast<std::size_t>(start + 1)] : left;
    const auto [leftSize, rightSize] = ComputeSpreadSizes(left, right, params);

    spread.left = LayoutPageCell(leftSize, m);
    if (!spread.pair) {
        // Page 0 alone stands in the right half, where a right-hand page belongs; a lone last
        // page stays in the left half. Either way the cell is as wide as a full spread.
        const int cellWidth = spread.left.cell.Width();
        // The shift puts the image where a right page of equal width would stand: for a width of
        // 100 and default metrics, x is 1 + 105 + 4 = 110, and the cell ends at 4 + 2 * 105 = 214,
        // just as in a pair.
        if (start == 0 && firstPageAlone)
            MoveImage(spread.left, cellWidth + m.facingGap, 0);
        spread.left.cell.right = m.facingGap + 2 * cellWidth;
        return spread;
    }

    const int edge = spread.left.cell.right;
    spread.right.displaySize = rightSize;
    spread.right.imageOrigin = {edge + m.border + m.facingGap, m.border};
    spread.right.cell = {edge, 0, edge + m.facingGap + m.shadow + 2 * m.border + rightSize.cx,
                         rightSize.cy + 2 * m.border + m.shadow};
    // The shorter page moves down to the middle of the taller one's height.
    PageBox& shorter =
        spread.left.cell.bottom < spread.right.cell.bottom ? spread.left : spread.right;
    const int taller = std::max(spread.left.cell.bottom, spread.right.cell.bottom);
    // Must run before the shorter cell's bottom is overwritten, as it needs the old height.
    // Bottoms of 205 and 105 move the shorter image down by 50; equal bottoms move nothing.
    MoveImage(shorter, 0, (taller - shorter.cell.bottom) / 2);
    shorter.cell.bottom = taller;
    return spread;
}

void StoreSpread(const Spread& spread, std::vector<PageBox>& boxes)
{
    boxes[static_cast<std::size_t>(spread.start)] = spread.left;
    if (spread.pair)
        boxes[static_cast<std::size_t>(spread.start + 1)] = spread.right;
}

Size LayoutSinglePage(const LayoutRequest& request, std::span<const PageShape> pages,
                      std::vector<PageBox>& boxes)
{
    const ZoomParams& params = request.params;
    const LayoutMetrics& m = params.metrics;
    // Every page gets its display size, not just the current one, whose size is read back below
    // when its cell is built.
    for (std::size_t i = 0; i < pages.size(); ++i)
        boxes[i].displaySize = ComputePageSize(pages[i], params);

    PageBox& box = boxes[static_cast<std::size_t>(request.currentPage)];
    box = LayoutPageCell(box.displaySize, m);
    MoveImage(box, m.topLeftMargin, m.topLeftMargin);
    box.cell.right += m.topLeftMargin + m.bottomRightMargin;
    box.cell.bottom += m.topLeftMargin + m.bottomRightMargin;
    // The image moves by half the spare width while the cell takes all of it, so the cell fills
    // the client. With a cell of 112 in a client of 200, the image moves by 44 and the cell ends
    // at 200.
    if (box.cell.Width() < params.client.cx) {
        MoveImage(box, (params.client.cx - box.cell.Width()) / 2, 0);
        box.cell.right = params.client.cx;
    }
    if (box.cell.Height() < params.client.cy) {
        MoveImage(box, 0, (params.client.cy - box.cell.Height()) / 2);
        box.cell.bottom = params.client.cy;
    }
    return {box.cell.Width(), box.cell.Height()};
}

Size LayoutFacing(const LayoutRequest& request, std::span<const PageShape> pages,
                  std::vector<PageBox>& boxes)
{
    const ZoomParams& params = request.params;
    const LayoutMetrics& m = params.metrics;
    const int count = static_cast<int>(pages.size());
    // These boxes are placed as if each spread began at the origin without margins. The current
    // spread is laid out once more below and overwrites its own entries.
    for (int start = 0; start < count; start = NextSpreadStart(start, request.firstPageAlone))
        StoreSpread(LayoutSpread(start, pages, request.firstPageAlone, params), boxes);

    Spread spread = LayoutSpread(SpreadStart(request.currentPage, request.firstPageAlone), pages,
                                 request.firstPageAlone, params);
    const int margins = m.topLeftMargin + m.bottomRightMargin;
    MoveImage(spread.left, m.topLeftMargin, m.topLeftMargin);
    spread.left.cell.bottom += margins;
    if (spread.pair) {
        spread.left.cell.right += m.topLeftMargin;
        MoveBox(spread.right, m.topLeftMargin, m.topLeftMargin);
        // MoveBox has carried the right cell down with its image. Its top goes back to 0 and its
        // bottom receives just the rest of the margins, so both cells cover the same height: 205
        // becomes 205 + 4 + 3 = 212 on either side.
        spread.right.cell.top -= m.topLeftMargin;
        spread.right.cell.right += m.bottomRightMargin;
        spread.right.cell.bottom += margins - m.topLeftMargin;
    } else {
        spread.left.cell.right += margins;
    }

    if (spread.Width() < params.client.cx) {
        const int dx = (params.client.cx - spread.Width()) / 2;
        MoveImage(spread.left, dx, 0);
        if (spread.pair) {
            // The shared edge moves with the images: the left cell grows by dx and the right cell
            // starts dx later, which keeps them free of a gap or an overlap.
            spread.left.cell.right += dx;
            MoveImage(spread.right, dx, 0);
            spread.right.cell.left += dx;
            spread.right.cell.right = params.client.cx;
        } else {
            spread.left.cell.right = params.client.cx;
        }
    }
    if (spread.Height() < params.client.cy) {
        const int dy = (params.client.cy - spread.Height()) / 2;
        MoveImage(spread.left, 0, dy);
        spread.left.cell.bottom = params.client.cy;
        if (spread.pair) {
            MoveImage(spread.right, 0, dy);
            spread.right.cell.bottom = params.client.cy;
        }
    }
    StoreSpread(spread, boxes);
    return {spread.Width(), spread.Height()};
}

/// Centres the document vertically when it is lower than the client area, and lets the first
/// cells start at 0 and the last ones end at the document's bottom.
void FinishContinuous(const ZoomParams& params, std::span<PageBox> boxes,
                      std::span<PageBox> firstCells, std::span<PageBox> lastCells,
                      Size& documentSize)
{
    // The shift opens a strip above the first cells and below the last ones. A document of 212 in
    // a client of 300 moves down by 44, and the cells are then stretched to 0 and 300 to cover
    // both strips.
    if (documentSize.cy < params.client.cy) {
        const int dy = (params.client.cy - documentSize.cy) / 2;
        for (PageBox& box : boxes)
            MoveBox(box, 0, dy);
        documentSize.cy = params.client.cy;
    }
    for (PageBox& box : firstCells)
        box.cell.top = 0;
    for (PageBox& box : lastCells)
        box.cell.bottom = documentSize.cy;
}

Size LayoutContinuous(const LayoutRequest& request, std::span<const PageShape> pages,
                      std::vector<PageBox>& boxes)
{
    const ZoomParams& params = request.params;
    const LayoutMetrics& m = params.metrics;
    const std::size_t count = pages.size();
    Size documentSize;
    // y is where the next page's frame starts, below the margin or gap that its cell also takes
    // in.
    int y = m.topLeftMargin;
    for (std::size_t i = 0; i < count; ++i) {
        PageBox& box = boxes[i];
        box = LayoutPageCell(ComputePageSize(pages[i], params), m);
        MoveImage(box, m.topLeftMargin, y);
        box.cell = box.cell.Translated(0, y);
        // Stretching the cell upward over the gap makes neighbouring cells meet. With cells of
        // 205, the first covers 0 to 209, y becomes 213, and the second starts again at 213 - 4 =
        // 209.
        box.cell.top -= i == 0 ? m.topLeftMargin : m.pageGap;
        box.cell.right += m.topLeftMargin + m.bottomRightMargin;
        y = box.cell.bottom + m.pageGap;
        if (i + 1 == count)
            box.cell.bottom += m.bottomRightMargin;
        documentSize.cx = std::max(documentSize.cx, box.cell.right);
    }
    // Needs at least one page, which LayoutDocument ensures by returning early for an empty
    // document.
    documentSize.cy = boxes[count - 1].cell.bottom;
    documentSize.cx = std::max(documentSize.cx, params.client.cx);

    // Pages are centred.
    for (PageBox& box : boxes) {
        // Centring takes a second pass because the document's width is known only after every page
        // has been measured.
        if (box.cell.right < documentSize.cx) {
            MoveImage(box, (documentSize.cx - box.cell.right) / 2, 0);
            box.cell.right = documentSize.cx;
        }
    }
    // With a single page both spans name the same box, which then covers the document's whole
    // height.
    FinishContinuous(params, boxes, std::span(boxes).first(1), std::span(boxes).last(1),
                     documentSize);
    return documentSize;
}

Size LayoutContinuousFacing(const LayoutRequest& request, std::span<const PageShape> pages,
                            std::vector<PageBox>& boxes)
{
    const ZoomParams& params = request.params;
    const LayoutMetrics& m = params.metrics;
    const int count = static_cast<int>(pages.size());
    std::vector<Spread> spreads;
    Size documentSize;
    int y = m.topLeftMargin;
    for (int start = 0; start < count; start = NextSpreadStart(start, request.firstPageAlone)) {
        Spread spread = LayoutSpread(start, pages, request.firstPageAlone, params);
        MoveImage(spread.left, m.topLeftMargin, 0);
        if (spread.pair) {
            spread.left.cell.right += m.topLeftMargin;
            MoveBox(spread.right, m.topLeftMargin, 0);
            spread.right.cell.right += m.bottomRightMargin;
            // Both halves are equally wide, so the pages meet at the centre.
            const int difference = spread.right.displaySize.cx - spread.left.displaySize.cx;
            // The narrower page's cell is padded on its outer side. For widths of 80 and 100 the
            // left image and the whole right box move by 20; for 100 and 80 the right cell grows
            // by 20 instead.
            if (difference > 0) {
                MoveImage(spread.left, difference, 0);
                spread.left.cell.right += difference;
                MoveBox(spread.right, difference, 0);
            } else {
                spread.right.cell.right -= difference;
            }
        } else {
            spread.left.cell.right += m.topLeftMargin + m.bottomRightMargin;
        }

        const int gapAbove = spreads.empty() ? m.topLeftMargin : m.pageGap;
        const bool last = NextSpreadStart(start, request.firstPageAlone) >= count;
        // For a lone page the right box is moved too, but nothing reads it: Width and StoreSpread
        // look at the right box only for a pair.
        for (PageBox* box : {&spread.left, &spread.right}) {
            MoveBox(*box, 0, y);
            box->cell.top -= gapAbove;
        }
        // Taken before the bottom margin is added. Either cell would do, as both bottoms are equal
        // here.
        y = spread.left.cell.bottom + m.pageGap;
        if (last) {
            spread.left.cell.bottom += m.bottomRightMargin;
            spread.right.cell.bottom += m.bottomRightMargin;
        }
        documentSize.cx = std::max(documentSize.cx, spread.Width());
        spreads.push_back(spread);
    }
    documentSize.cy = spreads.back().left.cell.bottom;
    documentSize.cx = std::max(documentSize.cx, params.client.cx);

    // Spreads and lone pages are centred.
    for (Spread& spread : spreads) {
        // The widest spread already fills the document unless the client is wider, so it stays
        // where it is.
        if (spread.Width() >= documentSize.cx)
            continue;
        const int dx = (documentSize.cx - spread.Width()) / 2;
        MoveImage(spread.left, dx, 0);
        if (spread.pair) {
            spread.left.cell.right += dx;
            MoveImage(spread.right, dx, 0);
            spread.right.cell.left += dx;
            spread.right.cell.right = documentSize.cx;
        } else {
            spread.left.cell.right = documentSize.cx;
        }
    }
    // The boxes have to be stored before FinishContinuous runs, because it moves the boxes and not
    // the spreads.
    for (const Spread& spread : spreads)
        StoreSpread(spread, boxes);

    const Spread& first = spreads.front();
    const Spread& lastSpread = spreads.back();
    const std::span<PageBox> all(boxes);
    FinishContinuous(
        params, all, all.subspan(static_cast<std::size_t>(first.start), first.pair ? 2 : 1),
        all.subspan(static_cast<std::size_t>(lastSpread.start), lastSpread.pair ? 2 : 1),
        documentSize);
    return documentSize;
}

} // namespace

Size ComputeFitSize(Size page, int availableWidth, int availableHeight, int zoomType)
{
    // Both dimensions serve as divisors below, so a page without size must leave here.
    if (page.cx <= 0 || page.cy <= 0)
        return {1, 1};
    const int width = std::max(availableWidth, 10);
    const int height = std::max(availableHeight, 10);
    switch (zoomType) {
    case ZoomFitWidth:
        // The height follows from the page's proportions and may exceed the available height;
        // fitting the height can exceed the width in the same way.
        return {width, MulDiv(width, page.cy, page.cx)};
    case ZoomFitHeight:
        return {MulDiv(height, page.cx, page.cy), height};
    case ZoomFitPage: {
        // Tries the full height first and falls back to the full width if that is too wide. A page
        // of 600 by 800 in an area of 300 by 300 becomes 225 by 300; in 200 by 300 it becomes 200
        // by 266.
        const int fittedWidth = MulDiv(height, page.cx, page.cy);
        if (width < fittedWidth)
            return {width, MulDiv(width, page.cy, page.cx)};
        return {fittedWidth, height};
    }
    case ZoomStretch:
        return {width, height};
    default:
        return page;
    }
}

Size ComputePageSize(PageShape page, const ZoomParams& params)
{
    if (page.size.cx <= 0 || page.size.cy <= 0)
        return {1, 1};
    if (!IsFitType(params.zoomType)) {
        // A resolution of 0 or less counts as 1 to keep the division valid. A width of 850 at 100
        // dpi, zoom 50 and a 96 dpi screen gives 408 pixels.
        const double dpi = std::max(page.dpi, 1);
        return {static_cast<int>(params.dpiX * page.size.cx * params.zoom * 0.01 / dpi),
                static_cast<int>(params.dpiY * page.size.cy * params.zoom * 0.01 / dpi)};
    }
    const LayoutMetrics& m = params.metrics;
    // Has to match what LayoutSinglePage adds around the image, or a fitted page would not fill
    // the client exactly. The default metrics give 12, so a client width of 800 leaves 788 for the
    // image.
    const int frame = m.topLeftMargin + m.bottomRightMargin + m.shadow + 2 * m.border;
    return ComputeFitSize(page.size, params.client.cx - frame, params.client.cy - frame,
                          params.zoomType);
}

std::pair<Size, Size> ComputeSpreadSizes(PageShape left, PageShape right, const ZoomParams& params)
{
    if (!IsFitType(params.zoomType))
        return {ComputePageSize(left, params), ComputePageSize(right, params)};
    const LayoutMetrics& m = params.metrics;
    // Margins and the facing gap count once, frames and shadows once per page. With the defaults
    // that is 7 + 4 + 2 * 5 = 21, so a client of 1021 leaves 500 for each page.
    const int width = (params.client.cx - (m.topLeftMargin + m.bottomRightMargin + m.facingGap +
                                           2 * (m.shadow + 2 * m.border))) /
                      2;
    const int height =
        params.client.cy - (m.topLeftMargin + m.bottomRightMargin + m.shadow + 2 * m.border);
    return {ComputeFitSize(left.size, width, height, params.zoomType),
            ComputeFitSize(right.size, width, height, params.zoomType)};
}

int SpreadStart(int page, bool firstPageAlone)
{
    if (page <= 0)
        return 0;
    // With the first page alone the spreads are 0, then 1 and 2, then 3 and 4, so page 4 gives 3.
    // Otherwise they are 0 and 1, then 2 and 3, so page 3 gives 2.
    if (firstPageAlone)
        return page % 2 == 1 ? page : page - 1;
    return page % 2 == 0 ? page : page - 1;
}

int NextSpreadStart(int start, bool firstPageAlone)
{
    return start == 0 && firstPageAlone ? 1 : start + 2;
}

bool SpreadHasSecondPage(int start, int pageCount, bool firstPageAlone)
{
    if (start == 0 && firstPageAlone)
        return false;
    return start + 1 < pageCount;
}

DocumentLayout LayoutDocument(const LayoutRequest& request, std::span<const PageShape> pages)
{
    DocumentLayout result;
    result.boxes.resize(pages.size());
    if (pages.empty())
        return result;
    LayoutRequest clamped = request;
    // The layouts index with the current page, so it is brought into range: of 5 pages, 9 becomes
    // 4. The empty case has to return first, as clamp is undefined when the upper bound is below
    // the lower.
    clamped.currentPage = std::clamp(request.currentPage, 0, static_cast<int>(pages.size()) - 1);
    switch (request.layout) {
    case SinglePage:
        result.documentSize = LayoutSinglePage(clamped, pages, result.boxes);
        break;
    case Facing:
        result.documentSize = LayoutFacing(clamped, pages, result.boxes);
        break;
    case ContinuousFacing:
        result.documentSize = LayoutContinuousFacing(clamped, pages, result.boxes);
        break;
    // A layout value that is none of the other three is laid out as continuous.
    default:
        result.documentSize = LayoutContinuous(clamped, pages, result.boxes);
        break;
    }
    return result;
}

std::span<const double> ZoomSteps()
{
    // Static storage keeps the returned span valid after the function returns.
    static constexpr std::array<double, 19> kSteps = {10,  12.5, 25,  33.33, 50,  66.66, 75,
                                                      100, 125,  150, 175,   200, 250,   300,
                                                      400, 500,  600, 700,   800};
    return kSteps;
}

ZoomChoice ChooseZoomStep(double current, double fitWidth, double fitPage, double actualSize,
                          bool zoomIn)
{
    std::vector<double> values(ZoomSteps().begin(), ZoomSteps().end());
    // The three computed percentages join the fixed steps, so zooming also stops at them: from 100
    // with a fit width of 110, zooming in gives 110 before 125.
    values.insert(values.end(), {fitWidth, fitPage, actualSize});
    std::sort(values.begin(), values.end());

    double chosen = 0;
    if (zoomIn) {
        const auto it = std::find_if(values.begin(), values.end(),
                                     [&](double v) { return v >= current + 0.01; });
        chosen = it != values.end() ? *it : values.back();
    } else {
        const auto it = std::find_if(values.rbegin(), values.rend(),
                                     [&](double v) { return v <= current - 0.01; });
        chosen = it != values.rend() ? *it : values.front();
    }
    // Exact comparison works because chosen is a copy of one of these values. The order settles
    // ties: fit width goes before fit page and actual size, and each of them before a fixed step
    // of the same value.
    if (chosen == fitWidth)
        return {ZoomFitWidth, 100.0};
    if (chosen == fitPage)
        return {ZoomFitPage, 100.0};
    if (chosen == actualSize)
        return {ZoomActualSize, 100.0};
    return {ZoomCustom, chosen};
}

Point ScreenToPageCoords(Point point, Size rotated, Size own, Size displaySize, int totalRotation,
                         bool clip)
{
    const double width = std::max(displaySize.cx, 1);
    const double height = std::max(displaySize.cy, 1);
    // Scales to page pixels and flips y. For a page of 600 by 800 shown at 300 by 400, the point
    // (150, 100) becomes (300, 600).
    Point result{static_cast<int>(rotated.cx / width * point.x + 0.5),
                 static_cast<int>(rotated.cy - rotated.cy / height * point.y + 0.5)};
    if (totalRotation % 4 != 0) {
        RectMapper mapper({0, 0, rotated.cx, rotated.cy}, {0, 0, own.cx, own.cy});
        mapper.Rotate(4 - totalRotation);
        result = mapper.Map(result);
    }
    if (clip) {
        // The largest coordinate inside the page is its size less 1. The inner max keeps the
        // bounds in order for a page without size.
        result.x = std::clamp(result.x, 0, std::max(own.cx - 1, 0));
        result.y = std::clamp(result.y, 0, std::max(own.cy - 1, 0));
    }
    return result;
}

Rect PageToScreenCoords(const Rect& rect, Size rotated, Size own, Size displaySize,
                        int totalRotation, bool clip)
{
    Rect r = rect;
    if (totalRotation % 4 != 0) {
        RectMapper mapper({0, 0, rotated.cx, rotated.cy}, {0, 0, own.cx, own.cy});
        mapper.Rotate(4 - totalRotation);
        // Uses the mapper set up as in ScreenToPageCoords, but in the opposite direction, from own
        // to shown coordinates.
        r = mapper.Unmap(r);
    }
    // A page without size gets a scale of 0, which avoids dividing by zero.
    const double scaleX = rotated.cx > 0 ? static_cast<double>(displaySize.cx) / rotated.cx : 0;
    const double scaleY = rotated.cy > 0 ? static_cast<double>(displaySize.cy) / rotated.cy : 0;
    const auto round = [](double v) { return static_cast<int>(v + 0.5); };
    // Flipping y swaps the edges, so the larger page y, held in bottom, becomes the screen top. In
    // a page 800 high shown at 400, top 100 and bottom 300 become 350 and 250.
    Rect result{round(r.left * scaleX), round((rotated.cy - r.bottom) * scaleY),
                round(r.right * scaleX), round((rotated.cy - r.top) * scaleY)};
    if (clip) {
        result.left = std::clamp(result.left, 0, displaySize.cx);
        // Right and bottom may equal the display size, unlike a clipped point, which stops one
        // short of the page's size.
        result.right = std::clamp(result.right, 0, displaySize.cx);
        result.top = std::clamp(result.top, 0, displaySize.cy);
        result.bottom = std::clamp(result.bottom, 0, displaySize.cy);
    }
    return result;
}
