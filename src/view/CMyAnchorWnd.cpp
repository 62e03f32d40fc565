// SPDX-License-Identifier: GPL-3.0-or-later
// The middle-button auto-scroll anchor.
#include "CMyAnchorWnd.h"

#include "CMyScrollView.h"

#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QSvgRenderer>
#include <QTimerEvent>
#include <QWheelEvent>
#include <array>

namespace {

constexpr int kAnchorSize = 32;
constexpr int kTickMs = 50;
// Pixels of the window's bitmap in this colour are not part of the window.
constexpr QRgb kTransparentColor = qRgb(192, 192, 192);

// Up to this distance beyond the dead zone the speed grows slowly and evenly.
constexpr int kSlowRange = 160;

constexpr std::array<const char*, 11> kCursorFiles = {
    "anchor-up-left",    "anchor-up",       "anchor-up-right",  "anchor-left",
    "anchor-all",        "anchor-right",    "anchor-down-left", "anchor-down",
    "anchor-down-right", "anchor-vertical", "anchor-horizontal"};

QImage RenderImage(const QString& resource, QRgb background)
{
    QImage image(kAnchorSize, kAnchorSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QSvgRenderer renderer(resource);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, kAnchorSize, kAnchorSize));
    return image;
}

/// How far a coordinate lies before (negative) or after (positive) the range low … high.
int Beyond(int value, int low, int high)
{
    if (value < low)
        return value - low;
    if (value > high)
        return value - high;
    return 0;
}

int SignedSpeed(int beyond)
{
    return beyond < 0 ? -AnchorSpeed(-beyond) : AnchorSpeed(beyond);
}

} // namespace

int AnchorSpeed(int distance)
{
    if (distance < kSlowRange)
        return distance / 8;
    const int over = distance - kSlowRange;
    return 20 + over * over / 16;
}

AnchorStep ComputeAnchorStep(QPoint cursor, const QRect& deadZone, bool horizontal, bool vertical)
{
    const int dx = horizontal ? Beyond(cursor.x(), deadZone.left(), deadZone.right()) : 0;
    const int dy = vertical ? Beyond(cursor.y(), deadZone.top(), deadZone.bottom()) : 0;
    AnchorStep step;
    if (dx == 0 && dy == 0) {
        step.cursor = horizontal && vertical ? AnchorCursor::AllDirections
                      : vertical             ? AnchorCursor::VerticalOnly
                                             : AnchorCursor::HorizontalOnly;
        return step;
    }
    // The nine direction cursors are laid out as a 3 × 3 grid, row by row from the top.
    const int column = dx < 0 ? 0 : dx > 0 ? 2 : 1;
    const int row = dy < 0 ? 0 : dy > 0 ? 2 : 1;
    step.cursor = static_cast<AnchorCursor>(row * 3 + column);
    step.delta = {SignedSpeed(dx), SignedSpeed(dy)};
    return step;
}

const QImage& AnchorCursorImage(AnchorCursor shape)
{
    static const std::array<QImage, kCursorFiles.size()> images = [] {
        std::array<QImage, kCursorFiles.size()> rendered;
        for (std::size_t i = 0; i < kCursorFiles.size(); ++i)
            rendered[i] = RenderImage(QStringLiteral(":/cursors/%1.svg").arg(kCursorFiles[i]),
                                      qRgba(0, 0, 0, 0));
        return rendered;
    }();
    return images[static_cast<std::size_t>(shape)];
}

CMyAnchorWnd::CMyAnchorWnd(CMyScrollView* view)
    : QWidget(view, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                        Qt::WindowDoesNotAcceptFocus),
      m_view(view)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kAnchorSize, kAnchorSize);
    m_bitmap = RenderImage(QStringLiteral(":/cursors/anchor-window.svg"), kTransparentColor)
                   .convertToFormat(QImage::Format_RGB32);
    // The window is made of every pixel of its bitmap that is not the transparent colour: a
    // bitmap's set bits are the visible part, and the mask's set bits are the colour's pixels
    // unless they are masked out.
    const QImage shape = m_bitmap.createMaskFromColor(kTransparentColor, Qt::MaskInColor);
    setMask(QBitmap::fromImage(shape));
}

void CMyAnchorWnd::Start(QPoint globalPosition, bool horizontal, bool vertical)
{
    m_horizontal = horizontal;
    m_vertical = vertical;
    m_stopRequested = false;
    // The dead zone reaches the double-click distance to every side of the press point.
    const int reach = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    m_deadZone =
        QRect(globalPosition - QPoint(reach, reach), globalPosition + QPoint(reach, reach));
    SetCursorShape(ComputeAnchorStep(globalPosition, m_deadZone, m_horizontal, m_vertical).cursor);
    move(globalPosition - QPoint(kAnchorSize / 2, kAnchorSize / 2));
    show();
    m_active = true;
    grabMouse();
    m_timer.start(kTickMs, this);
}

void CMyAnchorWnd::End()
{
    if (!m_active)
        return;
    m_active = false;
    m_stopRequested = false;
    m_timer.stop();
    releaseMouse();
    hide();
}

void CMyAnchorWnd::Tick()
{
    if (!m_active)
        return;
    if (m_stopRequested) {
        End();
        return;
    }
    const AnchorStep step = ComputeAnchorStep(QCursor::pos(), m_deadZone, m_horizontal, m_vertical);
    SetCursorShape(step.cursor);
    if (step.delta != Point{})
        m_view->ScrollBy(step.delta.x, step.delta.y);
}

void CMyAnchorWnd::SetCursorShape(AnchorCursor shape)
{
    if (shape == m_cursorShape && testAttribute(Qt::WA_SetCursor))
        return;
    m_cursorShape = shape;
    setCursor(
        QCursor(QPixmap::fromImage(AnchorCursorImage(shape)), kAnchorSize / 2, kAnchorSize / 2));
    update();
}

void CMyAnchorWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_bitmap);
    painter.drawImage(0, 0, AnchorCursorImage(m_cursorShape));
}

void CMyAnchorWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        Tick();
    else
        QWidget::timerEvent(event);
}

void CMyAnchorWnd::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    RequestStop();
}

void CMyAnchorWnd::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Releasing the middle button where it was pressed leaves the anchor running: press and
    // release start it, the next click ends it.
    if (event->button() == Qt::MiddleButton && rect().contains(event->position().toPoint()))
        return;
    RequestStop();
}

void CMyAnchorWnd::wheelEvent(QWheelEvent* event)
{
    event->accept();
    RequestStop();
}
