// SPDX-License-Identifier: GPL-3.0-or-later
// A scrolling window over a document of a given size, painted through OnDraw.
#include "CMyScrollView.h"

#include "CMyAnchorWnd.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

// Uses the values of the two scroll bars as the position of a document behind the viewport. New
// sizes, a change of the hidden setting and window resizes lead to UpdateBars, which decides which
// bars are needed and sets their ranges. Moves arrive through scrollContentsBy, or through
// ScrollToPosition for program scrolling, and both repaint the viewport and then call OnScrolled.
// While those methods work, m_settingBars mutes the resize handling and m_scrollingTo the scroll
// handling that Qt triggers in turn.
CMyScrollView::CMyScrollView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    viewport()->setAutoFillBackground(false);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->installEventFilter(this);
        const Qt::Orientation orientation = bar->orientation();
        // The user's action on the bar, before the bar moves (window thread).
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, orientation](int action) { OnScrollBarAction(orientation, action); });
    }
}

CMyScrollView::~CMyScrollView() = default;

Size CMyScrollView::GetFullSize() const
{
    // Unlike the viewport's, this rectangle does not shrink when bars appear, so UpdateBars can
    // decide from it regardless of its previous result.
    const QSize size = contentsRect().size();
    return {std::max(size.width(), 0), std::max(size.height(), 0)};
}

// Works from the flags and the bars' size hints, not the viewport's real size, so UpdateBars can
// call it once the flags are set. An 800 by 600 window with only a vertical bar 16 wide gives 784
// by 600.
Size CMyScrollView::GetClientSize() const
{
    Size client = GetFullSize();
    if (m_barsHidden)
        return client;
    if (m_verticalBar)
        client.cx = std::max(client.cx - verticalScrollBar()->sizeHint().width(), 0);
    if (m_horizontalBar)
        client.cy = std::max(client.cy - horizontalScrollBar()->sizeHint().height(), 0);
    return client;
}

void CMyScrollView::UpdateBars()
{
    const Size full = GetFullSize();
    // Hidden bars take no room from the client area.
    const int barWidth = m_barsHidden ? 0 : verticalScrollBar()->sizeHint().width();
    const int barHeight = m_barsHidden ? 0 : horizontalScrollBar()->sizeHint().height();
    // A bar along one axis takes room from the other, which may then need its bar too.
    bool vertical = m_total.cy > full.cy;
    // With 16-pixel bars, a 790 by 1000 document in an 800 by 600 window needs the vertical bar,
    // which leaves 784 columns, so 790 needs the horizontal one too.
    bool horizontal = m_total.cx > full.cx - (vertical ? barWidth : 0);
    // The reverse case: 900 by 590 at first needs only the horizontal bar, which leaves 584 rows,
    // so the vertical one follows.
    if (horizontal && !vertical)
        vertical = m_total.cy > full.cy - barHeight;

    m_settingBars = true;
    m_horizontalBar = horizontal;
    m_verticalBar = vertical;
    const auto policy = [this](bool shown) {
        return shown && !m_barsHidden ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    };
    setHorizontalScrollBarPolicy(policy(horizontal));
    setVerticalScrollBarPolicy(policy(vertical));
    const Size client = GetClientSize();
    // The range ends where the document's far edge meets the client's: 1000 rows in a client of
    // 584 give 0 to 416. A smaller range clamps the value, which can call OnScrolled before this
    // method returns.
    horizontalScrollBar()->setRange(0, std::max(m_total.cx - client.cx, 0));
    verticalScrollBar()->setRange(0, std::max(m_total.cy - client.cy, 0));
    m_settingBars = false;
}

void CMyScrollView::SetScrollBarsHidden(bool hidden)
{
    if (hidden == m_barsHidden)
        return;
    m_barsHidden = hidden;
    UpdateBars();
}

void CMyScrollView::SetScrollSizes(Size total, Size page, Size line)
{
    m_total = {std::max(total.cx, 0), std::max(total.cy, 0)};
    horizontalScrollBar()->setPageStep(std::max(page.cx, 1));
    verticalScrollBar()->setPageStep(std::max(page.cy, 1));
    horizontalScrollBar()->setSingleStep(std::max(line.cx, 1));
    verticalScrollBar()->setSingleStep(std::max(line.cy, 1));
    UpdateBars();
}

Point CMyScrollView::GetScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CMyScrollView::ScrollToPosition(Point position)
{
    const Point before = GetScrollPosition();
    // Without the flag, a move along both axes would reach OnScrolled twice, the first time with
    // only x updated.
    m_scrollingTo = true;
    horizontalScrollBar()->setValue(position.x);
    verticalScrollBar()->setValue(position.y);
    m_scrollingTo = false;
    // The bars clamp what they are given, so the outcome is compared, not the request: scrolling
    // past the end while already there does nothing.
    if (GetScrollPosition() != before) {
        viewport()->update();
        OnScrolled();
    }
}

void CMyScrollView::ScrollBy(int dx, int dy)
{
    const Point position = GetScrollPosition();
    ScrollToPosition({position.x + dx, position.y + dy});
}

void CMyScrollView::OnScrollBarAction(Qt::Orientation, int) {}

void CMyScrollView::paintEvent(QPaintEvent* event)
{
    QPainter dc(viewport());
    const Size client = GetClientSize();
    const Rect clip = Rect::FromQRect(event->rect()).Intersected({0, 0, client.cx, client.cy});
    if (!clip.IsEmpty())
        OnDraw(dc, clip);
}

void CMyScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Setting the bars resizes the client area, which comes back here.
    if (m_settingBars)
        return;
    // The document is laid out for the new size from the position it was scrolled to; fitting
    // the bars to the old document first would clamp that position and lose the place.
    OnSize();
    UpdateBars();
}

void CMyScrollView::scrollContentsBy(int, int)
{
    if (m_scrollingTo)
        return;
    // The deltas go unused because the whole viewport is repainted rather than its pixels shifted.
    viewport()->update();
    OnScrolled();
}

bool CMyScrollView::IsAutoScrolling() const
{
    return m_anchor && m_anchor->IsActive();
}

void CMyScrollView::StartAutoScroll(QPoint globalPosition)
{
    // The flags tell whether the document overflows, so auto-scroll also starts while the bars are
    // hidden.
    if (!m_horizontalBar && !m_verticalBar)
        return;
    if (!m_anchor)
        m_anchor = new CMyAnchorWnd(this);
    m_anchor->Start(globalPosition, m_horizontalBar, m_verticalBar);
}

void CMyScrollView::EndAutoScroll()
{
    if (m_anchor)
        m_anchor->End();
}

void CMyScrollView::mousePressEvent(QMouseEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->button() != Qt::MiddleButton ||
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    event->accept();
    if (IsAutoScrolling())
        EndAutoScroll();
    else
        StartAutoScroll(event->globalPosition().toPoint());
}

bool CMyScrollView::eventFilter(QObject* watched, QEvent* event)
{
    // The bars belong to the view: their wheel turns are the view's.
    if (event->type() == QEvent::Wheel &&
        (watched == horizontalScrollBar() || watched == verticalScrollBar())) {
        // Returning true afterwards keeps the bar from also scrolling itself for the same turn.
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}
