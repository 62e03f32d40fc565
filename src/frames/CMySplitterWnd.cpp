// SPDX-License-Identifier: GPL-3.0-or-later
// The splitter of a document window and its divider.
#include "CMySplitterWnd.h"

#include "AppSettings.h"
#include "DrawingFunctions.h"
#include "SystemColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <algorithm>

namespace {

// A column of this width or less shows the tab strip only.
constexpr int kCollapsedWidth = 20;
// Within this distance of the column's left edge the tracker snaps to kSnappedTracker.
constexpr int kSnapDistance = 101;
// Must stay at or below kExpandedMinimum, so that a divider released while snapped always
// collapses the pane in EndTracking.
constexpr int kSnappedTracker = 21;
// A released divider farther right than this expands the pane.
constexpr int kExpandedMinimum = 100;

} // namespace

// Starts from the stored state but lays nothing out, since there are no columns yet. A splitter
// that starts hidden gets the one-pixel handle, while m_savedDividerWidth keeps its default of
// kDividerWidth for the first SetHidden(false).
CMySplitterWnd::CMySplitterWnd(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    const AppSettings& settings = GetAppSettings();
    m_navigationWidth = settings.navWidth;
    m_collapsed = settings.navCollapsed;
    m_hidden = settings.navHidden;
    m_trackingAllowed = !m_hidden;
    setHandleWidth(m_hidden ? 1 : kDividerWidth);
    // The hidden state needs a first column of width 0; a child that is not collapsible would keep
    // its minimum size.
    setChildrenCollapsible(true);
    // With opaque resizing off the columns stay put during a drag and only the rubber band moves.
    setOpaqueResize(false);
}

// QSplitter calls this for each child it takes in, so every handle is a CMySplitterHandle, which
// SetHidden and the handle's own cast count on.
QSplitterHandle* CMySplitterWnd::createHandle()
{
    return new CMySplitterHandle(orientation(), this);
}

void CMySplitterWnd::showEvent(QShowEvent* event)
{
    QSplitter::showEvent(event);
    UpdateNavigationColumn();
}

int CMySplitterWnd::GetColumnWidth() const
{
    const QList<int> columns = sizes();
    return columns.isEmpty() ? 0 : columns.first();
}

void CMySplitterWnd::SetColumnWidth(int width)
{
    if (count() < 2)
        return;
    // The divider's own pixels are not shared out: in a splitter 805 wide with a divider of 5, a
    // width of 200 gives the columns 200 and 600.
    const int total =
        std::max(0, (orientation() == Qt::Horizontal ? this->width() : height()) - handleWidth());
    // The view column is given at least 1, because a size of 0 would collapse it.
    setSizes({width, std::max(total - width, 1)});
}

void CMySplitterWnd::UpdateNavigationColumn()
{
    // Collapsed starts as 0 and is raised to kCollapsedWidth below, as is a stored width that is
    // too small. An expanded width of 300 stays 300 in a window of 1000, but becomes 250 in one of
    // 500. m_navigationWidth is not changed, so the full width returns when the window grows.
    int width = m_collapsed ? 0 : m_navigationWidth;
    if (m_hidden)
        width = 0;
    else if (width <= kCollapsedWidth)
        width = kCollapsedWidth;
    // The pane never takes more than half of the window; the tab strip always shows.
    else
        width = std::min(width, std::max(this->width() / 2, kCollapsedWidth));
    SetColumnWidth(width);
}

void CMySplitterWnd::resizeEvent(QResizeEvent* event)
{
    // The base class shares the new size out among both columns first; the update then puts the
    // navigation column back to its own width.
    QSplitter::resizeEvent(event);
    UpdateNavigationColumn();
}

void CMySplitterWnd::SetCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    GetAppSettings().navCollapsed = collapsed;
    UpdateNavigationColumn();
}

void CMySplitterWnd::SetHidden(bool hidden)
{
    // A repeated call must stop here: hiding twice would save the one-pixel width as the divider's
    // width to restore.
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    if (hidden) {
        // No divider to drag: a line one pixel wide.
        m_savedDividerWidth = handleWidth();
        setHandleWidth(1);
        m_trackingAllowed = false;
    } else {
        setHandleWidth(m_savedDividerWidth);
        m_trackingAllowed = true;
    }
    for (int i = 0; i < count(); ++i) {
        handle(i)->setCursor(hidden ? Qt::ArrowCursor : Qt::SplitHCursor);
        handle(i)->update();
    }
    UpdateNavigationColumn();
}

void CMySplitterWnd::MoveTracker(int pos)
{
    if (count() < 2)
        return;
    int legal = closestLegalPosition(pos, 1);
    const int paneLeft = widget(0)->geometry().left();
    // Measured from the column's left edge: at 100 the tracker jumps to 21, at 101 it stays, which
    // is just enough for EndTracking to expand the pane.
    if (legal - paneLeft < kSnapDistance)
        legal = paneLeft + kSnappedTracker;
    m_trackerPos = legal;
    setRubberBand(legal);
}

void CMySplitterWnd::EndTracking(bool accept)
{
    // Kept before the reset, which marks the drag as over whether or not it is accepted.
    const int pos = m_trackerPos;
    m_trackerPos = -1;
    setRubberBand(-1);
    if (!accept || pos < 0 || count() < 2)
        return;
    const int c = pos - widget(0)->geometry().left();
    AppSettings& settings = GetAppSettings();
    if (c > kExpandedMinimum) {
        m_navigationWidth = c;
        settings.navWidth = c;
        m_collapsed = false;
    } else {
        // m_navigationWidth is left alone, so expanding later brings back the width from before
        // the drag.
        m_collapsed = true;
    }
    settings.navCollapsed = m_collapsed;
    UpdateNavigationColumn();
    // setSizes does not emit this signal, so it is sent by hand, with the width after the limit of
    // half the window.
    emit splitterMoved(GetColumnWidth(), 1);
}

CMySplitterHandle::CMySplitterHandle(Qt::Orientation orientation, CMySplitterWnd* parent)
    : QSplitterHandle(orientation, parent)
{
}

CMySplitterWnd* CMySplitterHandle::Splitter() const
{
    return static_cast<CMySplitterWnd*>(splitter());
}

void CMySplitterHandle::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    const int w = width(), h = height();
    if (Splitter()->IsHidden()) {
        dc.fillRect(0, 0, w, h, GetSystemQColor(SystemColor::ButtonShadow));
        return;
    }
    // A flat bar: the strip's shade beside the navigation column, the face in the middle and
    // the shadow beside the view.
    const ColorRef face = GetSystemColor(SystemColor::ButtonFace);
    dc.fillRect(0, 0, w, h, ToQColor(face));
    // The edges are painted over the face: with a width of 5, column 0 is the darker shade, 1 to 3
    // the face and 4 the shadow.
    dc.fillRect(0, 0, 1, h, ToQColor(ScaleColor(face, 0.85)));
    dc.fillRect(w - 1, 0, 1, h, GetSystemQColor(SystemColor::ButtonShadow));
}

void CMySplitterHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !Splitter()->IsTrackingAllowed())
        return;
    m_dragging = true;
    // Remembers where inside the divider it was grabbed, so that it does not jump to the mouse.
    // With the divider at 200 grabbed at 3, a mouse at 253 in the splitter puts the tracker at
    // 250.
    m_grabOffset = event->position().toPoint().x();
    Splitter()->MoveTracker(mapToParent(QPoint(0, 0)).x());
}

void CMySplitterHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    Splitter()->MoveTracker(mapToParent(event->position().toPoint()).x() - m_grabOffset);
}

void CMySplitterHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    // The release point counts even if no move event came before it.
    Splitter()->MoveTracker(mapToParent(event->position().toPoint()).x() - m_grabOffset);
    Splitter()->EndTracking(true);
}
