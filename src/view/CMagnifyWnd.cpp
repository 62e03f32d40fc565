// SPDX-License-Identifier: GPL-3.0-or-later
// The magnifier window.
#include "CMagnifyWnd.h"

#include "CDjVuView.h"
#include "SystemColors.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The view sits inside the window's one-pixel frame.
constexpr int kViewWidth = CMagnifyWnd::kWidth - 2;
constexpr int kViewHeight = CMagnifyWnd::kHeight - 2;

/// The page of owner under cursor (screen coordinates), else its current page.
int PageUnder(const CDjVuView& owner, QPoint cursor)
{
    const QPoint point = owner.viewport()->mapFromGlobal(cursor);
    const int page = owner.GetPageFromPoint({point.x(), point.y()});
    return page >= 0 ? page : std::max(owner.GetCurrentPage(), 0);
}

/// The state the magnifier view starts in: the owner's layout and display with margins so wide
/// that every point of a page, its edges too, can come to the centre, at actual size or at the
/// owner's zoom when that is larger.
ViewPreparation MagnifierPreparation(CDjVuView& owner, int page)
{
    const int margin = std::max(kViewWidth, kViewHeight);
    LayoutMetrics metrics = owner.GetMetrics();
    metrics.topLeftMargin += margin;
    metrics.bottomRightMargin += margin;
    const bool actualSize = owner.GetZoomType() == ZoomActualSize ||
                            owner.GetZoom() < owner.GetZoomForType(ZoomActualSize);
    return {.kind = CDjVuView::MagnifierView,
            .metrics = metrics,
            .layout = owner.GetLayout(),
            .firstPageAlone = owner.IsFirstPageAlone(),
            .displayMode = owner.GetDisplayMode(),
            .rotation = owner.GetRotation(),
            .currentPage = IsFacingLayout(owner.GetLayout())
                               ? SpreadStart(page, owner.IsFirstPageAlone())
                               : page,
            .zoomType = actualSize ? ZoomActualSize : ZoomCustom,
            .zoom = actualSize ? 100.0 : owner.GetZoom(),
            .mouseTool = ToolHand,
            .scrollBarsHidden = true,
            .magnified = &owner};
}

/// The zoom step after zoom, up or down, within the steps.
double NextZoomStep(double zoom, bool up)
{
    const std::span<const double> steps = ZoomSteps();
    if (up) {
        const auto next = std::find_if(steps.begin(), steps.end(),
                                       [zoom](double step) { return step >= zoom + 0.01; });
        return next == steps.end() ? steps.back() : *next;
    }
    const auto previous = std::find_if(steps.rbegin(), steps.rend(),
                                       [zoom](double step) { return step <= zoom - 0.01; });
    return previous == steps.rend() ? steps.front() : *previous;
}

} // namespace

CMagnifyWnd::CMagnifyWnd()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
{
    // The owner view keeps the mouse (its press grabbed it) and the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kWidth, kHeight);
}

CMagnifyWnd::~CMagnifyWnd()
{
    delete m_view;
}

void CMagnifyWnd::Show(CDjVuView& owner, CDjVuView* view, QPoint cursor)
{
    if (!view)
        return;
    delete std::exchange(m_view, nullptr);
    m_owner = &owner;
    m_view = view;
    view->setParent(this);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setFocusPolicy(Qt::NoFocus);
    view->setGeometry(1, 1, kViewWidth, kViewHeight);
    view->Prepare(MagnifierPreparation(owner, PageUnder(owner, cursor)));
    view->OnInitialUpdate();
    view->MergePageInfo(owner);
    view->show();
    view->UpdateLayout(0);
    move(cursor - QPoint(kWidth / 2, kHeight / 2));
    show();
    Follow(cursor);
}

bool CMagnifyWnd::MoveTo(QPoint cursor)
{
    if (!m_view || !isVisible())
        return false;
    if (cursor != m_lastCursor)
        Follow(cursor);
    return true;
}

void CMagnifyWnd::Follow(QPoint cursor)
{
    m_lastCursor = cursor;
    CDjVuView* owner = m_owner;
    CDjVuView* view = m_view;
    if (!owner || !view || view->GetPageCount() != owner->GetPageCount() ||
        owner->GetPageCount() == 0)
        return;
    view->setUpdatesEnabled(false);
    const int page = PageUnder(*owner, cursor);
    if (view->MergePageInfo(*owner)) {
        view->UpdateLayout(0);
        view->viewport()->update();
    }
    const int layout = view->GetLayout();
    if (!IsContinuousLayout(layout)) {
        const int shown = layout == Facing ? SpreadStart(page, view->IsFirstPageAlone()) : page;
        if (shown != view->GetCurrentPage())
            view->GoToPage(shown);
    }

    // The pointer's offset into the owner's page image, scaled to the magnifier's size of the
    // page, comes to the centre.
    const ViewPage& ownerPage = owner->GetPage(page);
    const ViewPage& shownPage = view->GetPage(page);
    const double ratioX =
        ownerPage.displaySize.cx > 0
            ? static_cast<double>(shownPage.displaySize.cx) / ownerPage.displaySize.cx
            : 1.0;
    const double ratioY =
        ownerPage.displaySize.cy > 0
            ? static_cast<double>(shownPage.displaySize.cy) / ownerPage.displaySize.cy
            : 1.0;
    const QPoint client = owner->viewport()->mapFromGlobal(cursor);
    const Point scroll = owner->GetScrollPosition();
    const int offsetX = client.x() + scroll.x - ownerPage.imageOrigin.x;
    const int offsetY = client.y() + scroll.y - ownerPage.imageOrigin.y;
    const Point before = view->GetScrollPosition();
    view->ScrollToPosition(
        {shownPage.imageOrigin.x + static_cast<int>(offsetX * ratioX) - Centre().x(),
         shownPage.imageOrigin.y + static_cast<int>(offsetY * ratioY) - Centre().y()});
    // A scroll asks for the bitmaps itself; without one the continuous layouts ask all the
    // same, borrowing what the owner has meanwhile.
    if (IsContinuousLayout(layout) && view->GetScrollPosition() == before)
        view->UpdateVisiblePages();

    view->setUpdatesEnabled(true);
    move(cursor - QPoint(kWidth / 2, kHeight / 2));
    repaint();
}

void CMagnifyWnd::StepZoom(int notches)
{
    if (!m_view || notches == 0)
        return;
    double zoom = m_view->GetZoom();
    for (int i = 0; i < std::abs(notches); ++i)
        zoom = NextZoomStep(zoom, notches > 0);
    m_view->SetZoom(ZoomCustom, zoom);
    Follow(m_lastCursor);
}

void CMagnifyWnd::Hide()
{
    hide();
    if (CDjVuView* owner = m_owner)
        owner->viewport()->repaint();
    delete std::exchange(m_view, nullptr);
    m_owner = nullptr;
}

void CMagnifyWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(GetSystemQColor(SystemColor::WindowFrame));
    painter.drawRect(0, 0, kWidth - 1, kHeight - 1);
}
