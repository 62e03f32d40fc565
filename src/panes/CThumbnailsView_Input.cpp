// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnails pane's keys, mouse buttons, wheel, focus and showing.
#include "CThumbnailsView.h"
#include "Notification.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

// Turns keys, mouse, wheel, focus and showing into scrolling, selection and requests. Arrows and
// the right button move the selection through SelectPage, while Enter, Space and a left click on a
// page also send NOTE_THUMBNAIL_CHOSEN. Scrolling reaches the workers through OnScrolled; showing
// and hiding set m_visible and call UpdateVisiblePages directly.
void CThumbnailsView::keyPressEvent(QKeyEvent* event)
{
    const int count = GetPageCount();
    const int selected = m_selected;
    const Size page = {horizontalScrollBar()->pageStep(), verticalScrollBar()->pageStep()};
    // A scroll asks for what came into view (OnScrolled).
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_PageUp:
        ScrollBy(0, -page.cy);
        break;
    case Qt::Key_PageDown:
        ScrollBy(0, page.cy);
        break;
    case Qt::Key_Home:
        ScrollToPosition({GetScrollPosition().x, 0});
        break;
    case Qt::Key_End:
        ScrollToPosition({GetScrollPosition().x, GetTotalSize().cy});
        break;
    case Qt::Key_Left:
        // Without a selection, Left and Up start at the last page. In an empty document count - 1
        // is −1, which SelectPage ignores as unchanged.
        if (selected == -1)
            SelectPage(count - 1);
        else if (selected > 0)
            SelectPage(selected - 1);
        break;
    case Qt::Key_Right:
        if (selected == -1)
            SelectPage(count > 0 ? 0 : -1);
        else if (selected < count - 1)
            SelectPage(selected + 1);
        break;
    // With 4 columns page 6 goes to page 2, while page 3 stays, having no row above.
    case Qt::Key_Up:
        if (selected == -1)
            SelectPage(count - 1);
        else if (selected >= m_columns)
            SelectPage(selected - m_columns);
        break;
    // With 10 pages in 4 columns page 5 goes to 9, but page 6 stays: the short last row has
    // nothing under it.
    case Qt::Key_Down:
        if (selected == -1)
            SelectPage(count > 0 ? 0 : -1);
        else if (selected < count - m_columns)
            SelectPage(selected + m_columns);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_selected >= 0)
            Notify(PageMsg(NOTE_THUMBNAIL_CHOSEN, m_selected));
        break;
    default:
        CMyScrollView::keyPressEvent(event);
        // Leaves before accept, so the base class decides what happens to other keys.
        return;
    }
    event->accept();
}

void CThumbnailsView::mousePressEvent(QMouseEvent* event)
{
    const Point point{event->position().toPoint().x(), event->position().toPoint().y()};
    if (event->button() == Qt::LeftButton) {
        // The margin between pictures clears the selection and goes nowhere.
        const int page = GetPageFromPoint(point);
        SelectPage(page);
        // Sent even when SelectPage found the page already selected, so a second click chooses it
        // again.
        if (page >= 0)
            Notify(PageMsg(NOTE_THUMBNAIL_CHOSEN, page));
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        SelectPage(GetPageFromPoint(point));
        event->accept();
        return;
    }
    CMyScrollView::mousePressEvent(event);
}

void CThumbnailsView::wheelEvent(QWheelEvent* event)
{
    // Accepted before the early returns, so a turn that does nothing here is not passed on to the
    // parent widget.
    event->accept();
    if (IsAutoScrolling()) {
        EndAutoScroll();
        return;
    }
    // Ctrl with the wheel zooms elsewhere; here it does nothing.
    if (event->modifiers().testFlag(Qt::ControlModifier))
        return;
    // Shift matters only when both bars are there; with a single bar the wheel moves that one.
    const bool vertical = HasVerticalBar() &&
                          (!HasHorizontalBar() || !event->modifiers().testFlag(Qt::ShiftModifier));
    const QPoint angle = event->angleDelta();
    // A sideways turn counts when there is no vertical part.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    const QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    // Lines per notch, never more than a page per turn either way.
    const int pixels =
        std::clamp(m_wheel.TakePixels(delta, QApplication::wheelScrollLines() * bar->singleStep()),
                   -bar->pageStep(), bar->pageStep());
    // Turning the wheel away from the user gives a positive delta, and a negative ScrollBy goes
    // up, hence the changed sign. With 3 lines per notch and a single step of 15, one notch moves
    // 45 pixels.
    if (vertical)
        ScrollBy(0, -pixels);
    else
        ScrollBy(-pixels, 0);
}

void CThumbnailsView::contextMenuEvent(QContextMenuEvent* event)
{
    // The pane has no menu.
    event->accept();
}

void CThumbnailsView::focusInEvent(QFocusEvent* event)
{
    CMyScrollView::focusInEvent(event);
    // The selection frame is drawn in another colour without the focus, so the selected cell is
    // painted again on both focus changes.
    InvalidateEntry(m_selected);
}

void CThumbnailsView::focusOutEvent(QFocusEvent* event)
{
    CMyScrollView::focusOutEvent(event);
    InvalidateEntry(m_selected);
}

void CThumbnailsView::showEvent(QShowEvent* event)
{
    CMyScrollView::showEvent(event);
    m_visible = isVisible();
    UpdateVisiblePages();
}

void CThumbnailsView::hideEvent(QHideEvent* event)
{
    CMyScrollView::hideEvent(event);
    // A minimised window keeps its pane visible; a tab put behind another does not.
    m_visible = isVisible();
    // With m_visible false this empties the queues and returns; pictures already made stay for the
    // next showing.
    UpdateVisiblePages();
}
