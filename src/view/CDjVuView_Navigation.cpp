// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's navigation: going to pages and positions, the page commands, scrolling by a
// distance, and what the view records in the view history.
#include "CDjVuView.h"
#include "CGotoPageDlg.h"
#include "IViewHost.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>

// Moves the view to pages and to points on them, mostly by way of GoToPage. Continuous layouts
// scroll within one long document, and pages about to show are sized first, since sizing can move
// the origins the target is computed from. Single page and facing layouts make another page
// current and lay it out anew. GoToPage records no history itself; callers that want it tell the
// host before the move, while the old place is still current, and again after it.
void CDjVuView::GoToPage(int page, int waitMs, bool updateNow)
{
    if (m_pages.empty())
        return;
    page = std::clamp(page, 0, GetPageCount() - 1);
    if (IsFacingLayout(m_layout))
        page = SpreadStart(page, m_firstPageAlone);
    // The worker hands the page's bitmap over in the slot while this thread waits for it; a
    // result handed over after the wait ended is installed all the same when it ends.
    std::optional<PageDeliverySlot::Awaiting> awaiting;
    // A negative waitMs leaves awaiting empty, which also skips the timed wait further down.
    if (waitMs >= 0)
        awaiting.emplace(m_delivery, page, [this](PageDeliverySlot::Delivery delivery) {
            InstallDelivery(std::move(delivery));
        });

    // The place an earlier jump asked for must not pull the view back; continuous layouts set a
    // new one below.
    m_wantedPlace.reset();
    const int x = GetScrollPosition().x;
    if (!IsContinuousLayout(m_layout)) {
        m_currentPage = page;
        ReadPageInfo(page);
        if (m_layout == Facing && SpreadHasSecondPage(page, GetPageCount(), m_firstPageAlone))
            ReadPageInfo(page + 1);
        UpdateLayout(2);
        ScrollToPosition({x, 0});
    } else {
        PrepareScroll(GetPage(page).imageOrigin.y, 0);
        // The gap above the page and its frame stay in view.
        const Point origin = GetPage(page).imageOrigin;
        // Measured from the image's origin, so it stays valid if the page moves. With a border of
        // 1 and a gap of 10, an image at 500 is shown with the scroll at 489.
        const Point offset{x - origin.x, -(m_metrics.border + GapAbove(page))};
        ScrollToPosition({origin.x + offset.x, origin.y + offset.y});
        WantPlace(page, offset);
    }
    UpdateVisiblePages();

    // Waits only for a bitmap that isn't there yet, and no longer than waitMs; after that the page
    // is shown without it.
    if (awaiting && !GetPage(page).bitmapArrived) {
        const auto deadline = PageDeliverySlot::Clock::now() + std::chrono::milliseconds(waitMs);
        if (std::optional<PageDeliverySlot::Delivery> delivery =
                m_delivery.WaitForDelivery(deadline))
            InstallDelivery(std::move(*delivery));
    }
    // Ended before the repaint, so that a bitmap handed over at the last moment is still painted.
    awaiting.reset();
    UpdateCurrentPage();
    viewport()->update();
    if (updateNow)
        viewport()->repaint();
    // Another page may be under the pointer now, without a scroll in single page and facing.
    RefreshHover();
}

// The first page has the full margin above it, the others the smaller of margin and page gap: a
// margin of 20 and a gap of 10 give 20 for page 0 and 10 for the rest.
int CDjVuView::GapAbove(int page) const
{
    return page == 0 ? m_metrics.topLeftMargin
                     : std::min(m_metrics.topLeftMargin, m_metrics.pageGap);
}

void CDjVuView::GoToPosition(int page, Point offset, bool margin)
{
    if (m_pages.empty())
        return;
    page = std::clamp(page, 0, GetPageCount() - 1);
    // Going to the page first lays it out, which the mapping of the point below depends on.
    GoToPage(page);

    // Where the point lies on the page image now.
    const Rect mapped = PageToScreenCoords(page, {offset.x, offset.y, offset.x, offset.y}, false);
    int dx = mapped.left - GetPage(page).imageOrigin.x;
    int dy = mapped.top - GetPage(page).imageOrigin.y;
    if (margin) {
        const Size client = GetClientSize();
        // Keeps the point a tenth of the window away from the top left corner: 80 and 60 pixels in
        // a client area of 800 by 600.
        dx -= static_cast<int>(std::lround(0.1 * client.cx));
        dy -= static_cast<int>(std::lround(0.1 * client.cy));
    } else {
        // A point on the image's edge shows the margin, or the gap and frame above the page.
        if (dx == 0)
            dx = -m_metrics.topLeftMargin;
        if (dy == 0)
            dy = -(m_metrics.border + GapAbove(page));
    }
    if (IsContinuousLayout(m_layout))
        PrepareScroll(GetPage(page).imageOrigin.y, dy);
    // Read again, since PrepareScroll may have moved the page; dx and dy are relative to the image
    // and still hold.
    const Point origin = GetPage(page).imageOrigin;
    ScrollToPosition({origin.x + dx, origin.y + dy});
    WantPlace(page, {dx, dy}, margin ? std::nullopt : std::optional<Point>(offset));
    viewport()->repaint();
    UpdateCurrentPage();
}

// A url goes to FollowLink, which gets the flags and sees to the history itself. Types other than
// a url, a page or a view are ignored.
void CDjVuView::GoToBookmark(const ViewPosition& position, int flags)
{
    if (position.type == Bookmark::URL) {
        FollowLink(position.url, flags);
        return;
    }
    if (m_pages.empty() || (position.type != Bookmark::Page && position.type != Bookmark::View))
        return;
    // In a document of 10 pages, position.page 14 becomes page 9; its offset is then not used, as
    // it belongs to another page.
    const int page = std::clamp(position.page, 0, GetPageCount() - 1);
    if (m_host && (flags & HistoryBefore))
        m_host->AddToHistory(this, false);
    if (position.type == Bookmark::Page) {
        GoToPage(page);
        if (m_host && (flags & HistoryAfter))
            m_host->AddPageToHistory(this, page);
        return;
    }
    // The zoom comes first, because GoToPosition turns the offset into pixels at the zoom in
    // force.
    if (position.hasZoom)
        SetZoom(position.zoomType, position.zoom);
    // A position on a page the document does not have shows the page nearest to it.
    if (page == position.page)
        GoToPosition(page, position.offset, position.margin);
    else
        GoToPage(page);
    if (m_host && (flags & HistoryAfter))
        m_host->AddBookmarkToHistory(this, position, false);
}

void CDjVuView::GoToPageWithHistory(int page)
{
    if (m_pages.empty())
        return;
    // Clamped here as well, so that the history gets a page that exists.
    page = std::clamp(page, 0, GetPageCount() - 1);
    if (m_host)
        m_host->AddToHistory(this, false);
    GoToPage(page);
    if (m_host)
        m_host->AddPageToHistory(this, page);
}

// The view's top left corner as a point on a page: the topmost page in continuous layouts, the
// current one otherwise. Without pages only the type is set.
ViewPosition CDjVuView::GetCurrentPosition() const
{
    ViewPosition position;
    position.type = Bookmark::View;
    if (m_pages.empty())
        return position;
    const Point scroll = GetScrollPosition();
    const int page = IsContinuousLayout(m_layout)
                         ? GetTopPage(scroll.y)
                         : std::clamp(m_currentPage, 0, GetPageCount() - 1);
    const Point origin = GetPage(page).imageOrigin;
    position.page = page;
    position.offset = ScreenToPageCoords(page, {scroll.x - origin.x, scroll.y - origin.y}, true);
    return position;
}

// In continuous layouts this is about the scroll position, so it is true partway down the first
// page too.
bool CDjVuView::CanGoBack() const
{
    if (IsContinuousLayout(m_layout))
        return GetScrollPosition().y > 0;
    return m_currentPage > 0;
}

bool CDjVuView::CanGoOn() const
{
    if (IsContinuousLayout(m_layout))
        return GetScrollPosition().y < verticalScrollBar()->maximum();
    return NextPageIndex() < GetPageCount();
}

// The result can lie past the last page; callers compare it with the page count.
int CDjVuView::NextPageIndex() const
{
    const int current = std::max(m_currentPage, 0);
    return IsFacingLayout(m_layout) ? NextSpreadStart(current, m_firstPageAlone) : current + 1;
}

int CDjVuView::PreviousPageIndex() const
{
    const int current = std::max(m_currentPage, 0);
    // Two back need not be the start of a spread, but GoToPage moves it there. From page 1 the
    // result is -1, raised to 0.
    return std::max(IsFacingLayout(m_layout) ? current - 2 : current - 1, 0);
}

// At the end it falls back on OnLastPage, which in continuous layouts still scrolls down to the
// document's bottom.
void CDjVuView::OnNextPage()
{
    if (NextPageIndex() < GetPageCount())
        GoToPage(NextPageIndex());
    else
        OnLastPage();
    setFocus(Qt::OtherFocusReason);
}

void CDjVuView::OnPreviousPage()
{
    GoToPage(PreviousPageIndex());
    setFocus(Qt::OtherFocusReason);
}

void CDjVuView::OnFirstPage()
{
    m_wantedPlace.reset();
    if (m_host)
        m_host->AddToHistory(this, false);
    if (IsContinuousLayout(m_layout)) {
        // The pages that fill the first window get their sizes before the view scrolls to them.
        EnsurePagesSized(0, GetClientSize().cy);
        ScrollToPosition({GetScrollPosition().x, 0});
        UpdateVisiblePages();
        UpdateCurrentPage();
    } else {
        GoToPage(0);
    }
    if (m_host)
        m_host->AddToHistory(this, false);
}

void CDjVuView::OnLastPage()
{
    m_wantedPlace.reset();
    if (IsContinuousLayout(m_layout)) {
        const int height = GetClientSize().cy;
        EnsurePagesSized(m_documentSize.cy - height, m_documentSize.cy, true);
        // The height is read after the sizing, which can change it. It lies beyond the last scroll
        // position, so the view comes to rest at the bottom.
        ScrollToPosition({GetScrollPosition().x, m_documentSize.cy});
        UpdateVisiblePages();
        UpdateCurrentPage();
    } else {
        GoToPage(GetPageCount() - 1);
    }
}

void CDjVuView::OnGoToPageDialog()
{
    CGotoPageDlg dialog(std::max(m_currentPage, 0), GetPageCount(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog counts pages from 1: entering 5 leads to index 4.
    GoToPageWithHistory(dialog.GetPageNumber() - 1);
}

// Unlike OnNextPage it does nothing on the last page and returns false.
bool CDjVuView::TurnToNextPage()
{
    if (NextPageIndex() >= GetPageCount())
        return false;
    GoToPage(NextPageIndex());
    return true;
}

bool CDjVuView::TurnToPreviousPageBottom()
{
    if (m_currentPage <= 0)
        return false;
    GoToPage(PreviousPageIndex());
    // Shows the end of the page just turned to; continuous layouts stay where GoToPage put them.
    if (!IsContinuousLayout(m_layout))
        ScrollToPosition({GetScrollPosition().x, m_documentSize.cy});
    return true;
}

bool CDjVuView::ScrollVertically(int delta)
{
    if (IsContinuousLayout(m_layout))
        PrepareScroll(GetScrollPosition().y, delta);
    // Taken after PrepareScroll, so the result tells only whether the scroll itself moved the
    // view; at the end of the document it is false.
    const Point before = GetScrollPosition();
    ScrollToPosition({before.x, before.y + delta});
    return GetScrollPosition() != before;
}

bool CDjVuView::ScrollHorizontally(int delta)
{
    const Point before = GetScrollPosition();
    ScrollToPosition({before.x + delta, before.y});
    return GetScrollPosition() != before;
}

// Sizes the pages about to show before the base class scrolls, as ScrollVertically does.
void CDjVuView::ScrollBy(int dx, int dy)
{
    if (IsContinuousLayout(m_layout))
        PrepareScroll(GetScrollPosition().y, dy);
    CMyScrollView::ScrollBy(dx, dy);
}
