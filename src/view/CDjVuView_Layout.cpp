// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's layout: page rectangles, zoom, layout and rotation changes, lazy page sizes,
// the current page and the coordinate mappings.
#include "AppSettings.h"
#include "CCustomZoomDlg.h"
#include "CDjVuView.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "Notification.h"
#include "RenderWorker.h"

#include <algorithm>
#include <cmath>

namespace {

// Scroll steps: a line is 15 pixels, a page three quarters of the client area.
constexpr int kLineSize = 15;

/// zoom cut to hundredths. Decimal hundredths are held only approximately (10.03 × 100 is
/// 1002.99…), so a millionth of a hundredth is forgiven first: 10.03 stays 10.03.
double TruncateToHundredths(double zoom)
{
    return std::trunc(zoom * 100.0 + 1e-6) / 100.0;
}

} // namespace

// Takes a snapshot of the client area as it is now. Scroll bars that appear or go change it, so
// the result must be fetched again for each layout pass and not kept across one.
ZoomParams CDjVuView::CurrentZoomParams() const
{
    return {.zoomType = m_zoomType,
            .zoom = m_zoom,
            .dpiX = m_dpiX,
            .dpiY = m_dpiY,
            .client = GetClientSize(),
            .metrics = m_metrics};
}

// The page's size as the view shows it. Only the view's rotation matters here: at m_rotation 1 or
// 3, a 600 by 800 record gives 800 by 600.
Size CDjVuView::RotatedSize(int page) const
{
    const PageRecord& info = GetPage(page).info;
    return m_rotation % 2 == 0 ? Size{info.width, info.height} : Size{info.height, info.width};
}

// The size before the page's own orientation, undone by swapping the sides for an odd quarter
// turn. The coordinate mappings need it next to RotatedSize, together with the rotation from
// TotalRotationOf.
Size CDjVuView::OwnSize(int page) const
{
    const PageRecord& info = GetPage(page).info;
    return info.orientation % 2 == 0 ? Size{info.width, info.height}
                                     : Size{info.height, info.width};
}

int CDjVuView::TotalRotationOf(int page) const
{
    return TotalRotation(GetPage(page).info.orientation, m_rotation);
}

PageShape CDjVuView::ShapeOf(int page) const
{
    return {RotatedSize(page), GetPage(page).info.dpi};
}

// One computation of all page boxes from the sizes known so far. It does not read page information
// itself. Its last step may show or hide scroll bars and so outdate the client area it worked
// with, which is why UpdateLayout runs it several times.
void CDjVuView::LayoutPass()
{
    std::vector<PageShape> shapes;
    shapes.reserve(m_pages.size());
    for (int page = 0; page < GetPageCount(); ++page)
        shapes.push_back(ShapeOf(page));
    const LayoutRequest request{.layout = m_layout,
                                .firstPageAlone = m_firstPageAlone,
                                .currentPage = std::max(m_currentPage, 0),
                                .params = CurrentZoomParams()};
    const DocumentLayout layout = LayoutDocument(request, shapes);
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        ViewPage& page = m_pages[i];
        page.imageOrigin = layout.boxes[i].imageOrigin;
        page.displaySize = layout.boxes[i].displaySize;
        page.cell = layout.boxes[i].cell;
    }
    m_documentSize = layout.documentSize;
    // Kept apart from m_layout because SetLayout changes that before the cells are computed again.
    // PagesInRows may search by halves only while the cells themselves come from a continuous
    // layout.
    m_cellsByY = IsContinuousLayout(m_layout);
    const Size client = request.params.client;
    SetScrollSizes(m_documentSize, {3 * client.cx / 4, 3 * client.cy / 4}, {kLineSize, kLineSize});
}

// Remembers what lies at a corner of the window: the bottom right one for anchor 1, else the top
// left one. The offset is measured from the page image and is negative when the corner lies in a
// margin or gap before it. There must be at least one page.
CDjVuView::Place CDjVuView::PlaceAtCorner(int anchor) const
{
    const Point scroll = GetScrollPosition();
    const Size client = GetClientSize();
    Point corner = scroll;
    if (anchor == 1)
        corner = {scroll.x + client.cx, scroll.y + client.cy};
    Place place;
    // The bottom corner is one past the last visible row: scrolled to 0 with a height of 600, the
    // corner is at 600 but the last row shown is 599.
    place.page = GetTopPage(anchor == 1 ? corner.y - 1 : corner.y);
    const ViewPage& page = GetPage(place.page);
    place.offset = {corner.x - page.imageOrigin.x, corner.y - page.imageOrigin.y};
    place.pagePoint = ScreenToPageCoords(place.page, place.offset, false);
    place.displaySize = page.displaySize;
    return place;
}

// Records where the view was sent, so that a later UpdateLayout(0) returns to exactly that place
// and not to what the corner happens to show. Without a page point, one is derived from the offset
// at the present display size, so the call must come before that size changes.
void CDjVuView::WantPlace(int page, Point offset, std::optional<Point> pagePoint)
{
    if (!IsContinuousLayout(m_layout))
        return;
    m_wantedPlace =
        Place{.page = page,
              .offset = offset,
              .pagePoint = pagePoint ? *pagePoint : ScreenToPageCoords(page, offset, false),
              .displaySize = GetPage(page).displaySize};
}

// Lays the document out again and keeps a point in place: anchor 0 holds the top left corner, 1
// the bottom right, and 2 holds nothing because the caller scrolls afterwards. While it runs,
// m_inLayout turns away nested calls, including those from OnSize when a pass changes the scroll
// bars.
void CDjVuView::UpdateLayout(int anchor)
{
    if (m_inLayout || m_pages.empty())
        return;
    m_inLayout = true;

    // The point that is to stay where it is: the place the view was sent to while nothing
    // else has moved it, else what the corner shows now.
    std::optional<Place> place;
    // Taken before the passes, which overwrite the origins and display sizes it is measured
    // against. The wanted place counts for the top left corner only.
    if (IsContinuousLayout(m_layout) && anchor != 2)
        place = anchor == 0 && m_wantedPlace ? *m_wantedPlace : PlaceAtCorner(anchor);

    // Showing or hiding scroll bars changes the client area, so the layout is computed again
    // for the client area the previous pass left; the third pass is final.
    for (int pass = 0; pass < 3; ++pass)
        LayoutPass();
    // ResolvePageSize compares against this mark to tell whether a page has gained its information
    // since the last layout.
    for (ViewPage& page : m_pages)
        page.laidOutWithInfo = page.info.infoLoaded;

    if (place) {
        const ViewPage& page = GetPage(place->page);
        Point offset = place->offset;
        if (page.displaySize != place->displaySize) {
            // A point inside the page stays on the same page point; the part of a margin or
            // gap between the window edge and the page keeps its pixel size.
            const Rect mapped = PageToScreenCoords(
                place->page,
                {place->pagePoint.x, place->pagePoint.y, place->pagePoint.x, place->pagePoint.y},
                false);
            // If a page grows from 600 by 800 to twice that, an offset of (300, 400) becomes about
            // (600, 800), while a vertical offset of -10 in the gap above stays -10. Each axis is
            // decided on its own.
            if (offset.x >= 0)
                offset.x = mapped.left - page.imageOrigin.x;
            if (offset.y >= 0)
                offset.y = mapped.top - page.imageOrigin.y;
        }
        Point target{page.imageOrigin.x + offset.x, page.imageOrigin.y + offset.y};
        // The target is still the bottom right corner here, and scrolling wants the top left. The
        // client area is read again because the passes may have changed it.
        if (anchor == 1) {
            const Size client = GetClientSize();
            target = {target.x - client.cx, target.y - client.cy};
        }
        ScrollToPosition(target);
    }
    m_inLayout = false;

    // With anchor 2 the scroll position is not final yet; KeepPageAt updates the visible pages
    // once it has scrolled.
    if (anchor != 2)
        UpdateVisiblePages();
    UpdateCurrentPage();
    RefreshHover();
}

// Loads the sizes of the pages now in view. When the document turns out to end above the window's
// bottom edge, the view will rest against the end, so the last window's worth of pages is sized
// from there upward.
void CDjVuView::SizeVisibleRange()
{
    if (!IsContinuousLayout(m_layout))
        return;
    const int y = GetScrollPosition().y;
    const int height = GetClientSize().cy;
    if (!EnsurePagesSized(y, y + height))
        EnsurePagesSized(m_documentSize.cy - height, m_documentSize.cy, true);
}

// Sets the zoom type and, for a custom zoom, the percentage. An unknown type becomes a custom 100
// percent. The layout comes before SizeVisibleRange because a smaller zoom can bring pages into
// view whose sizes have not been read.
void CDjVuView::SetZoom(int zoomType, double zoom)
{
    if (!IsValidZoomType(zoomType)) {
        zoomType = ZoomCustom;
        zoom = 100.0;
    }
    // A zoom that is not a number (from arithmetic on an empty selection, say) keeps the
    // current one, and is not written.
    if (std::isnan(zoom))
        zoom = m_zoom;
    WriteSetting(&DocumentSettings::zoomType, zoomType, &AppSettings::zoomType);
    WriteSetting(&DocumentSettings::zoom, zoom, &AppSettings::zoom);
    m_zoomType = zoomType;
    // The other types leave m_zoom at the last custom value; GetZoom works out their percentage
    // from the layout. A custom 123.456 is held as 123.45 if the limits allow it.
    if (zoomType == ZoomCustom)
        m_zoom = std::clamp(TruncateToHundredths(zoom), kMinZoom, kMaxZoom);

    UpdateLayout(0);
    SizeVisibleRange();
    viewport()->update();
    Notify(Message(NOTE_ZOOM_CHANGED));
}

// The percentage in effect. For the fitted types it is worked back from the laid-out width of the
// current page: 2550 pixels at 300 dpi, shown 816 wide on a 96 dpi screen, give 816 × 300 × 100 /
// (2550 × 96) = 100. Without a usable size the answer is 100.
double CDjVuView::GetZoom() const
{
    if (m_zoomType == ZoomCustom)
        return m_zoom;
    if (m_pages.empty())
        return 100.0;
    const int page = std::clamp(m_currentPage, 0, GetPageCount() - 1);
    const Size rotated = RotatedSize(page);
    const int width = GetPage(page).displaySize.cx;
    if (rotated.cx <= 0 || rotated.cy <= 0 || width <= 0)
        return 100.0;
    return static_cast<double>(width) * GetPage(page).info.dpi * 100.0 / (rotated.cx * m_dpiX);
}

// The percentage another zoom type would give in the present client area, without touching the
// view: only the type in a copy of the parameters is replaced. ZoomIn and ZoomOut use it to
// compare the current zoom with the fitted ones.
double CDjVuView::GetZoomForType(int zoomType) const
{
    if (m_pages.empty())
        return 100.0;
    ZoomParams params = CurrentZoomParams();
    params.zoomType = zoomType;
    int page = std::clamp(m_currentPage, 0, GetPageCount() - 1);
    Size display;
    if (IsFacingLayout(m_layout)) {
        page = SpreadStart(page, m_firstPageAlone);
        const bool pair = SpreadHasSecondPage(page, GetPageCount(), m_firstPageAlone);
        const PageShape left = ShapeOf(page);
        // A page alone in its spread is passed as its own partner, since the computation takes two
        // shapes.
        const PageShape right = pair ? ShapeOf(page + 1) : left;
        const auto [leftSize, rightSize] = ComputeSpreadSizes(left, right, params);
        display = leftSize;
        // A left page without a size says nothing; the right page tells.
        if (pair && (left.size.cx <= 0 || left.size.cy <= 0)) {
            page = page + 1;
            display = rightSize;
        }
    } else {
        display = ComputePageSize(ShapeOf(page), params);
    }
    const Size rotated = RotatedSize(page);
    if (rotated.cx <= 0 || rotated.cy <= 0)
        return 100.0;
    return static_cast<double>(display.cx) * GetPage(page).info.dpi * 100.0 / (rotated.cx * m_dpiX);
}

// The choice brings a zoom type along with the percentage, and both go to SetZoom. ZoomOut differs
// only in the direction flag.
void CDjVuView::ZoomIn()
{
    const ZoomChoice choice =
        ChooseZoomStep(GetZoom(), GetZoomForType(ZoomFitWidth), GetZoomForType(ZoomFitPage),
                       GetZoomForType(ZoomActualSize), true);
    SetZoom(choice.zoomType, choice.zoom);
}

void CDjVuView::ZoomOut()
{
    const ZoomChoice choice =
        ChooseZoomStep(GetZoom(), GetZoomForType(ZoomFitWidth), GetZoomForType(ZoomFitPage),
                       GetZoomForType(ZoomActualSize), false);
    SetZoom(choice.zoomType, choice.zoom);
}

// The dialog opens with the percentage in effect, even for a fitted type. Accepting it switches to
// a custom zoom, also when the number was left alone.
void CDjVuView::OnCustomZoomDialog()
{
    CCustomZoomDlg dialog(TruncateToHundredths(GetZoom()), this);
    if (dialog.exec() == QDialog::Accepted)
        SetZoom(ZoomCustom, dialog.GetZoom());
}

void CDjVuView::SetLayout(int layout)
{
    if (!IsValidLayout(layout) || m_pages.empty())
        return;
    const int page = std::clamp(m_currentPage, 0, GetPageCount() - 1);
    // Measured while the boxes still belong to the old layout. With the view at 1300 and the page
    // at 1000, the window stays 300 below the page's top in the new layout.
    const int distance = GetScrollPosition().y - GetPage(page).imageOrigin.y;
    const bool changed = layout != m_layout;
    m_layout = layout;
    WriteSetting(&DocumentSettings::layout, layout, &AppSettings::layout);
    if (changed)
        KeepPageAt(page, distance);
}

void CDjVuView::ToggleFirstPageAlone()
{
    if (m_pages.empty())
        return;
    const int page = std::clamp(m_currentPage, 0, GetPageCount() - 1);
    const int distance = GetScrollPosition().y - GetPage(page).imageOrigin.y;
    m_firstPageAlone = !m_firstPageAlone;
    WriteSetting(&DocumentSettings::firstPageAlone, m_firstPageAlone, &AppSettings::firstPageAlone);
    // The document's record keeps first page alone only together with its layout.
    WriteSetting(&DocumentSettings::layout, m_layout);
    // Other layouts do not depend on the flag, so for them it is only stored.
    if (IsFacingLayout(m_layout))
        KeepPageAt(page, distance);
}

// Puts the window's top the given distance below the page's top after the layout has changed; a
// negative distance means it starts above the page. Sizes are read first for the pages below, then
// for those above, and the scroll comes last.
void CDjVuView::KeepPageAt(int page, int distance)
{
    // The wanted place was measured in the old layout; left set, the UpdateLayout(0) inside
    // EnsurePagesSized would scroll back to it.
    m_wantedPlace.reset();
    const bool continuous = IsContinuousLayout(m_layout);
    if (continuous) {
        UpdateLayout(2);
        const int height = GetClientSize().cy;
        const int top = GetPage(page).imageOrigin.y;
        if (!EnsurePagesSized(top, top + height))
            EnsurePagesSized(m_documentSize.cy - height, m_documentSize.cy, true);
        if (distance < 0) {
            const int shifted = GetPage(page).imageOrigin.y;
            EnsurePagesSized(shifted + distance, shifted, true);
        }
    } else {
        GoToPage(page);
    }
    // The page's origin is read afresh, because each sizing step may have laid the document out
    // again and moved it.
    ScrollToPosition({GetScrollPosition().x, GetPage(page).imageOrigin.y + distance});
    if (continuous) {
        UpdateVisiblePages();
        UpdateCurrentPage();
    }
    viewport()->update();
}

void CDjVuView::Rotate(int quarterTurns)
{
    // The remainder of a negative number is negative in C++, so 4 is added: one turn back from 0
    // gives -1, then 3.
    m_rotation = ((m_rotation + quarterTurns) % 4 + 4) % 4;
    WriteSetting(&DocumentSettings::rotate, m_rotation);
    DropAllBitmaps();
    if (m_worker) {
        m_worker->RejectCurrentJob();
        m_holdMayBeUnseen = true;
    }
    UpdateLayout(0);
    SizeVisibleRange();
    viewport()->update();
    Notify(RotateMsg(NOTE_ROTATION_CHANGED, m_rotation));
}

// The half-open range of pages whose cells touch the rows from top up to but not including bottom.
// With cells at 0–100, 100–200 and 200–300, rows 100 to 200 give {1, 2}, page 1 alone. When the
// cells are not ordered by y, every page is returned and the caller has to test the cells.
std::pair<int, int> CDjVuView::PagesInRows(int top, int bottom) const
{
    if (!m_cellsByY)
        return {0, GetPageCount()};
    const auto begin =
        std::partition_point(m_pages.begin(), m_pages.end(),
                             [top](const ViewPage& page) { return page.cell.bottom <= top; });
    const auto end = std::partition_point(
        begin, m_pages.end(), [bottom](const ViewPage& page) { return page.cell.top < bottom; });
    return {static_cast<int>(begin - m_pages.begin()), static_cast<int>(end - m_pages.begin())};
}

// The first page whose cell reaches below y, or the last page when y lies past them all. In a
// facing layout the answer is the start of that page's spread. An empty document gives 0, which is
// then no valid page.
int CDjVuView::GetTopPage(int y) const
{
    const int count = GetPageCount();
    if (count == 0)
        return 0;
    int page = count - 1;
    // The pages above the first one the rows reach have their cells above y.
    for (int i = PagesInRows(y, y + 1).first; i + 1 < count; ++i) {
        if (GetPage(i).cell.bottom > y) {
            page = i;
            break;
        }
    }
    return IsFacingLayout(m_layout) ? SpreadStart(page, m_firstPageAlone) : page;
}

int CDjVuView::GetCurrentPage() const
{
    if (!IsContinuousLayout(m_layout) || m_pages.empty())
        return m_currentPage;
    const int y = GetScrollPosition().y;
    const int page = GetTopPage(y);
    const int next = NextUnit(page);
    const int visible = GetPage(page).cell.bottom - y;
    const int height = std::min(GetPage(page).displaySize.cy, GetClientSize().cy);
    // The next page or spread takes over once less than 30 percent of the page, or of the window
    // if that is lower, is left. For a page of 1000 in a window of 600 the limit is 180, so with
    // 170 rows left the next one is current.
    if (next < GetPageCount() && visible < 0.3 * height)
        return next;
    return page;
}

// In the continuous layouts the page follows from the scroll position and is announced only when
// it changes; in the others it is announced at each call. The reading position is written either
// way, as the offset can move within one page.
void CDjVuView::UpdateCurrentPage()
{
    if (m_pages.empty())
        return;
    if (IsContinuousLayout(m_layout)) {
        const int page = GetCurrentPage();
        if (page != m_currentPage) {
            m_currentPage = page;
            Notify(PageMsg(NOTE_PAGE_CHANGED, page));
        }
    } else {
        Notify(PageMsg(NOTE_PAGE_CHANGED, m_currentPage));
    }
    WriteReadingPosition();
}

void CDjVuView::WriteReadingPosition()
{
    // Before the initial update has finished the remembered position is still to be shown.
    if (!WritesSettings() || !m_initialised || m_pages.empty())
        return;
    DocumentSettings* document = m_source->GetSettings();
    if (!document)
        return;
    const Point scroll = GetScrollPosition();
    // Not the current page, which may already be the next one while the window's corner is still
    // on this page. The offset has to belong to the page stored with it.
    const int page = IsContinuousLayout(m_layout) ? GetTopPage(scroll.y) : m_currentPage;
    const ViewPage& record = GetPage(page);
    document->startPage = page;
    document->offset = ScreenToPageCoords(
        page, {scroll.x - record.imageOrigin.x, scroll.y - record.imageOrigin.y}, true);
}

// Takes a point in the client area and gives the page whose cell holds it, or -1. Points outside
// the client area are first pulled to its nearest edge, so a drag beyond the window still finds a
// page.
int CDjVuView::GetPageFromPoint(Point point) const
{
    if (m_pages.empty())
        return -1;
    const Size client = GetClientSize();
    const Point scroll = GetScrollPosition();
    // The inner maximum keeps the upper limit from falling below 0 for an empty client area, which
    // std::clamp does not allow.
    const Point document{std::clamp(point.x, 0, std::max(client.cx - 1, 0)) + scroll.x,
                         std::clamp(point.y, 0, std::max(client.cy - 1, 0)) + scroll.y};
    if (IsContinuousLayout(m_layout)) {
        const auto [begin, end] = PagesInRows(document.y, document.y + 1);
        for (int page = begin; page < end; ++page) {
            if (GetPage(page).cell.Contains(document))
                return page;
        }
        return -1;
    }
    // Only the current page and its partner are tested, because the cells of the other pages are
    // not what the window shows.
    const int current = std::clamp(m_currentPage, 0, GetPageCount() - 1);
    if (GetPage(current).cell.Contains(document))
        return current;
    if (m_layout == Facing && SpreadHasSecondPage(current, GetPageCount(), m_firstPageAlone) &&
        GetPage(current + 1).cell.Contains(document))
        return current + 1;
    return -1;
}

// The point is relative to the page image, not to the document or window: callers subtract
// imageOrigin first. PageToScreenCoords, in contrast, adds the origin and returns document
// coordinates.
Point CDjVuView::ScreenToPageCoords(int page, Point point, bool clip) const
{
    return ::ScreenToPageCoords(point, RotatedSize(page), OwnSize(page), GetPage(page).displaySize,
                                TotalRotationOf(page), clip);
}

Rect CDjVuView::PageToScreenCoords(int page, const Rect& rect, bool clip) const
{
    const Point origin = GetPage(page).imageOrigin;
    return ::PageToScreenCoords(rect, RotatedSize(page), OwnSize(page), GetPage(page).displaySize,
                                TotalRotationOf(page), clip)
        .Translated(origin.x, origin.y);
}

// Asks the source only until the information is loaded. The record may still lack it afterwards,
// so ResolvePageSize checks the flag again.
void CDjVuView::ReadPageInfo(int page)
{
    ViewPage& record = m_pages[static_cast<std::size_t>(page)];
    if (!record.info.infoLoaded)
        record.info.Merge(m_source->GetPageInfo(page, false, false));
}

// Reads a page's information and sets its display size ahead of the next layout; cells and origins
// stay as they were. Returns true when a page now has information the last layout did without,
// which means the document must be laid out again.
bool CDjVuView::ResolvePageSize(int page)
{
    const ZoomParams params = CurrentZoomParams();
    bool changed = false;
    const auto resolve = [&](int p) {
        ReadPageInfo(p);
        const ViewPage& record = GetPage(p);
        if (!record.laidOutWithInfo && record.info.infoLoaded)
            changed = true;
    };
    // The two pages of a spread are sized together, so both must have their information before
    // either size is computed.
    if (m_layout == ContinuousFacing) {
        const int start = SpreadStart(page, m_firstPageAlone);
        const bool pair = SpreadHasSecondPage(start, GetPageCount(), m_firstPageAlone);
        resolve(start);
        if (pair)
            resolve(start + 1);
        const PageShape left = ShapeOf(start);
        const auto [leftSize, rightSize] =
            ComputeSpreadSizes(left, pair ? ShapeOf(start + 1) : left, params);
        m_pages[static_cast<std::size_t>(start)].displaySize = leftSize;
        if (pair)
            m_pages[static_cast<std::size_t>(start + 1)].displaySize = rightSize;
    } else {
        resolve(page);
        m_pages[static_cast<std::size_t>(page)].displaySize =
            ComputePageSize(ShapeOf(page), params);
    }
    return changed;
}

// The height of a page, or of the taller page of a spread. In a facing layout the page passed must
// be the first of its spread.
int CDjVuView::UnitHeight(int page) const
{
    int height = GetPage(page).displaySize.cy;
    if (IsFacingLayout(m_layout) && SpreadHasSecondPage(page, GetPageCount(), m_firstPageAlone))
        height = std::max(height, GetPage(page + 1).displaySize.cy);
    return height;
}

// The result can lie past the last page; callers compare it with the page count.
int CDjVuView::NextUnit(int page) const
{
    return IsFacingLayout(m_layout) ? NextSpreadStart(page, m_firstPageAlone) : page + 1;
}

int CDjVuView::PreviousUnit(int page) const
{
    return IsFacingLayout(m_layout) ? SpreadStart(page - 1, m_firstPageAlone) : page - 1;
}

// Reads the sizes of the pages between y1 and y2, walking down from y1 or up from y2, and lays out
// once at the end if any were new. False means only that a downward walk met the document's end
// before y2; callers then repeat the work upward from the end.
bool CDjVuView::EnsurePagesSized(int y1, int y2, bool upward)
{
    if (m_pages.empty() || !m_source)
        return true;
    const LayoutMetrics& m = m_metrics;
    const int count = GetPageCount();
    bool changed = false;
    bool reachedEnd = false;
    int bottom = 0;

    if (!upward) {
        int page = GetTopPage(y1);
        changed |= ResolvePageSize(page);
        // The old layout supplies the starting position; from here on it is a running estimate
        // using the newly read heights.
        bottom = GetPage(page).cell.top + UnitHeight(page) + m.shadow;
        for (int step = 0;; ++step) {
            // The gaps and frames between pages, roughly.
            bottom += m.pageGap + (m_layout == Continuous && step > 0 ? 2 : 1);
            const int next = NextUnit(page);
            if (next >= count) {
                reachedEnd = true;
                break;
            }
            if (bottom >= y2)
                break;
            page = next;
            changed |= ResolvePageSize(page);
            bottom += UnitHeight(page) + m.shadow;
        }
    } else {
        int page = GetTopPage(y2);
        changed |= ResolvePageSize(page);
        int top = GetPage(page).cell.top + UnitHeight(page) + m.shadow;
        for (;;) {
            // Starts at the bottom of the unit and moves just above its top. If y1 is not reached,
            // the unit before it is sized and its height is taken off in the next round.
            top -= m.shadow + m.pageGap + UnitHeight(page) + 2;
            if (top <= y1 || page == 0)
                break;
            page = PreviousUnit(page);
            changed |= ResolvePageSize(page);
        }
    }

    if (changed) {
        // An upward walk holds the bottom right corner, so pages above can grow without pushing
        // away what is shown; a downward walk holds the top left.
        UpdateLayout(upward ? 1 : 0);
        m_layoutDirty = false;
        viewport()->update();
    }
    // The gap added after the last page is taken off again. With margin and gap both 10 and bottom
    // at 500, the document ends at 500, which is short of a y2 of 600.
    return upward || !(reachedEnd && m.bottomRightMargin + bottom - m.pageGap < y2);
}

// Sizes the pages that a move by delta from position will show, but leaves the scrolling to the
// caller. The layout may shift meanwhile, so the caller has to read the scroll position again
// before it adds its step.
void CDjVuView::PrepareScroll(int position, int delta)
{
    const int height = GetClientSize().cy;
    if (delta < 0) {
        EnsurePagesSized(position + delta, position + height, true);
    } else if (!EnsurePagesSized(position, position + height + delta)) {
        EnsurePagesSized(m_documentSize.cy - height - delta, m_documentSize.cy, true);
    }
}

void CDjVuView::OnSize()
{
    // New stale bitmaps of an inactive view wait for the active view again.
    m_renderStaleVisible = false;
    const Size client = GetClientSize();
    if (m_inLayout || m_currentPage < 0 || client.cx <= 0 || client.cy <= 0)
        return;
    if (IsContinuousLayout(m_layout)) {
        // The place shown before the resize is kept, taken before the pages in view get their
        // sizes for the new client area.
        if (!m_wantedPlace)
            m_wantedPlace = PlaceAtCorner(0);
        PrepareScroll(GetScrollPosition().y, 0);
    }
    // Needed even after PrepareScroll, which lays out only when it has read new page information,
    // while the new client area affects the layout in any case.
    UpdateLayout(0);
    viewport()->update();
}
