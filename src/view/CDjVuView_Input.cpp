// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's keyboard, wheel and scroll-bar handling and the keyboard auto-scroll.
#include "AppSettings.h"
#include "CDjVuView.h"
#include "CMyAnchorWnd.h"
#include "CommandIds.h"
#include "Notification.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace {

// The keys scroll by three lines of 15 pixels.
constexpr int kKeyScroll = 45;
// The keyboard auto-scroll ticks every 80 ms, by at most five lines per tick.
constexpr int kAutoScrollInterval = 80;
constexpr int kMaxAutoScrollSpeed = 75;
// While a mouse tool drags, the view scrolls by 50 pixels every 100 ms.
constexpr int kDragScrollInterval = 100;
constexpr int kDragScrollStep = 50;
// Lines per notch when the system says none.
constexpr int kDefaultWheelLines = 3;

/// The system's lines per notch (Qt reads the desktop's setting once for the run).
int WheelScrollLines()
{
    const int lines = QApplication::wheelScrollLines();
    return lines > 0 ? lines : kDefaultWheelLines;
}

} // namespace

void CDjVuView::keyPressEvent(QKeyEvent* event)
{
    // Any key ends the middle-button auto-scroll at its next tick; Escape ends it at once.
    if (IsAutoScrolling()) {
        if (event->key() == Qt::Key_Escape)
            EndAutoScroll();
        else
            GetAnchorWnd()->RequestStop();
        event->accept();
        return;
    }
    if (m_pages.empty()) {
        CMyScrollView::keyPressEvent(event);
        return;
    }
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    const int page = GetClientSize().cy * 3 / 4;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_PageUp:
        if (!ScrollVertically(-page))
            TurnToPreviousPageBottom();
        break;
    case Qt::Key_Space:
    case Qt::Key_PageDown:
        if (!ScrollVertically(page))
            TurnToNextPage();
        break;
    case Qt::Key_Home:
        OnFirstPage();
        break;
    case Qt::Key_End:
        OnLastPage();
        break;
    case Qt::Key_Left:
        if (!ScrollHorizontally(-kKeyScroll) && !HasHorizontalBar())
            TurnToPreviousPageBottom();
        break;
    case Qt::Key_Right:
        if (!ScrollHorizontally(kKeyScroll) && !HasHorizontalBar())
            TurnToNextPage();
        break;
    case Qt::Key_Up:
        if (IsAutoScrollMode()) {
            if (--m_autoScrollSpeed <= 0) {
                m_autoScrollSpeed = 0;
                SetAutoScrollMode(false);
            }
        } else if (!ScrollVertically(-kKeyScroll) && !HasVerticalBar()) {
            TurnToPreviousPageBottom();
        }
        break;
    case Qt::Key_Down:
        if (IsAutoScrollMode())
            m_autoScrollSpeed = std::min(m_autoScrollSpeed + 1, kMaxAutoScrollSpeed);
        else if (!ScrollVertically(kKeyScroll) && !HasVerticalBar())
            TurnToNextPage();
        break;
    case Qt::Key_Z:
        SetAutoScrollMode(!IsAutoScrollMode());
        break;
    case Qt::Key_F10:
        // The other key of the context menu, which Qt does not turn into a request itself.
        if (event->modifiers() != Qt::ShiftModifier) {
            QWidget::keyPressEvent(event);
            return;
        }
        ShowKeyboardContextMenu();
        break;
    case Qt::Key_Asterisk:
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (!keypad) {
            CMyScrollView::keyPressEvent(event);
            return;
        }
        OnCommand(event->key() == Qt::Key_Asterisk ? ID_ZOOM_FITPAGE
                  : event->key() == Qt::Key_Plus   ? ID_ZOOM_IN
                                                   : ID_ZOOM_OUT);
        break;
    default:
        // The scroll area's own key handling would scroll a second time; other keys go on to
        // the windows around the view.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CDjVuView::SetAutoScrollMode(bool on)
{
    if (!on) {
        m_autoScrollTimer.stop();
        return;
    }
    if (m_autoScrollSpeed == 0)
        m_autoScrollSpeed = 1;
    m_autoScrollTimer.start(kAutoScrollInterval, this);
}

void CDjVuView::OnAutoScrollTick()
{
    if (m_pages.empty())
        return;
    if (!ScrollVertically(m_autoScrollSpeed) && !HasVerticalBar())
        TurnToNextPage();
}

void CDjVuView::StartDragScroll()
{
    m_dragScrollTimer.start(kDragScrollInterval, this);
}

void CDjVuView::EndDragScroll()
{
    m_dragScrollTimer.stop();
}

void CDjVuView::OnDragScrollTick()
{
    if (m_pages.empty())
        return;
    // Each axis on its own: toward the side the pointer has left the client area by.
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    const QRect client = viewport()->rect();
    const auto toward = [](int value, int low, int high) {
        return value < low ? -kDragScrollStep : value > high ? kDragScrollStep : 0;
    };
    const int dx = toward(pointer.x(), client.left(), client.right());
    const int dy = toward(pointer.y(), client.top(), client.bottom());
    if (dx == 0 && dy == 0)
        return;
    const Point before = GetScrollPosition();
    ScrollBy(dx, dy);
    // The selection goes on with the document that moved under the pointer.
    if (GetScrollPosition() != before)
        ContinueDrag({pointer.x(), pointer.y()}, QCursor::pos());
}

void CDjVuView::wheelEvent(QWheelEvent* event)
{
    if (IsAutoScrolling()) {
        GetAnchorWnd()->RequestStop();
        event->accept();
        return;
    }
    const int delta = event->angleDelta().y();
    OnMouseActivity(event->globalPosition().toPoint(), false);
    if (delta != 0 && m_mouse.drag == DragKind::Magnifier) {
        StepMagnifierZoom(m_wheel.TakeNotches(delta));
        event->accept();
        return;
    }
    if (delta != 0 && OnWheel(delta, event->modifiers())) {
        event->accept();
        // Wheel turns come fast: what they show is painted at once.
        viewport()->repaint();
        UpdateCursor();
        return;
    }
    // Another window around the view may scroll instead.
    event->ignore();
}

bool CDjVuView::OnWheel(int delta, Qt::KeyboardModifiers modifiers)
{
    if (m_pages.empty())
        return false;
    if (modifiers.testFlag(Qt::ControlModifier)) {
        // By default the wheel turned away from the user zooms out; the setting reverses that.
        const bool invert = GetAppSettings().invertWheelZoom;
        for (int notches = m_wheel.TakeNotches(delta); notches != 0;
             notches -= notches > 0 ? 1 : -1) {
            const bool zoomOut = invert ? notches < 0 : notches > 0;
            OnCommand(zoomOut ? ID_ZOOM_OUT : ID_ZOOM_IN);
        }
        return true;
    }

    const bool horizontalBar = HasHorizontalBar();
    const bool verticalBar = HasVerticalBar();
    if (!horizontalBar && !verticalBar) {
        if (IsContinuousLayout(m_layout))
            return false;
        // A page that fits the window: the wheel turns pages.
        for (int notches = m_wheel.TakeNotches(delta); notches != 0;
             notches -= notches > 0 ? 1 : -1) {
            const bool moved = notches < 0 ? TurnToNextPage() : TurnToPreviousPageBottom();
            if (!moved)
                break;
        }
        return true;
    }

    const bool vertical = verticalBar && !(modifiers.testFlag(Qt::ShiftModifier) && horizontalBar);
    const QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    // A downward scroll is at most a page.
    const int distance = std::min(
        m_wheel.TakePixels(-delta, WheelScrollLines() * bar->singleStep()), bar->pageStep());
    if (distance != 0) {
        if (vertical)
            ScrollVertically(distance);
        else
            ScrollHorizontally(distance);
    }
    return true;
}

void CDjVuView::OnScrollBarAction(Qt::Orientation orientation, int action)
{
    // Single page and facing leave the bars to themselves; in the continuous layouts the pages
    // a move is about to show get their sizes first.
    if (orientation != Qt::Vertical || !IsContinuousLayout(m_layout) || m_pages.empty())
        return;
    QScrollBar* bar = verticalScrollBar();
    const int height = GetClientSize().cy;
    int step = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        step = bar->singleStep();
        break;
    case QAbstractSlider::SliderSingleStepSub:
        step = -bar->singleStep();
        break;
    case QAbstractSlider::SliderPageStepAdd:
        step = bar->pageStep();
        break;
    case QAbstractSlider::SliderPageStepSub:
        step = -bar->pageStep();
        break;
    case QAbstractSlider::SliderMove: {
        // The thumb is dragged: the view follows it live.
        const int track = bar->sliderPosition();
        PrepareScroll(track, 0);
        const Point before = GetScrollPosition();
        ScrollToPosition({before.x, track});
        if (GetScrollPosition() != before)
            viewport()->repaint();
        return;
    }
    case QAbstractSlider::SliderToMinimum:
        EnsurePagesSized(0, height);
        bar->setSliderPosition(bar->minimum());
        return;
    case QAbstractSlider::SliderToMaximum:
        EnsurePagesSized(m_documentSize.cy - height, m_documentSize.cy, true);
        bar->setSliderPosition(bar->maximum());
        return;
    default:
        return;
    }
    PrepareScroll(bar->value(), step);
    // Sizing may have moved the document under the view; the step goes from where it is now.
    bar->setSliderPosition(bar->value() + step);
}

void CDjVuView::focusInEvent(QFocusEvent* event)
{
    CMyScrollView::focusInEvent(event);
    // The click that gives the view the focus does not count as a click into the document; a
    // menu closing gives back a focus the view never lost.
    if (event->reason() != Qt::PopupFocusReason)
        m_mouse.clickCount = 0;
    if (m_kind == NormalView)
        Notify(Message(NOTE_VIEW_ACTIVE));
    // Shift frames every link of the focused view only.
    if (m_mouse.shiftDown)
        viewport()->update();
}

void CDjVuView::focusOutEvent(QFocusEvent* event)
{
    // Losing the keyboard to another window ends the middle-button auto-scroll.
    EndAutoScroll();
    CMyScrollView::focusOutEvent(event);
    EndDrag();
    if (m_mouse.shiftDown)
        viewport()->update();
}
