// SPDX-License-Identifier: GPL-3.0-or-later
// A scrolling window over a document of a given size, painted through OnDraw.
#include "CMyScrollView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

CMyScrollView::CMyScrollView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    viewport()->setAutoFillBackground(false);
}

Size CMyScrollView::GetFullSize() const
{
    const QSize size = contentsRect().size();
    return {std::max(size.width(), 0), std::max(size.height(), 0)};
}

Size CMyScrollView::GetClientSize() const
{
    Size client = GetFullSize();
    if (m_verticalBar)
        client.cx = std::max(client.cx - verticalScrollBar()->sizeHint().width(), 0);
    if (m_horizontalBar)
        client.cy = std::max(client.cy - horizontalScrollBar()->sizeHint().height(), 0);
    return client;
}

void CMyScrollView::UpdateBars()
{
    const Size full = GetFullSize();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    // A bar along one axis takes room from the other, which may then need its bar too.
    bool vertical = m_total.cy > full.cy;
    bool horizontal = m_total.cx > full.cx - (vertical ? barWidth : 0);
    if (horizontal && !vertical)
        vertical = m_total.cy > full.cy - barHeight;

    m_settingBars = true;
    m_horizontalBar = horizontal;
    m_verticalBar = vertical;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const Size client = GetClientSize();
    horizontalScrollBar()->setRange(0, std::max(m_total.cx - client.cx, 0));
    verticalScrollBar()->setRange(0, std::max(m_total.cy - client.cy, 0));
    m_settingBars = false;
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
    horizontalScrollBar()->setValue(position.x);
    verticalScrollBar()->setValue(position.y);
}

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
    UpdateBars();
    OnSize();
}

void CMyScrollView::scrollContentsBy(int, int)
{
    viewport()->update();
    OnScrolled();
}
