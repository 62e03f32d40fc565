// SPDX-License-Identifier: GPL-3.0-or-later
// The middle-button auto-scroll anchor: a small shaped window at the press point that scrolls
// its view toward the mouse pointer, faster the farther the pointer is.
#pragma once

#include "Geometry.h"

#include <QBasicTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

class CMyScrollView;

/// The anchor's cursors, in the order of their images: the nine directions, then the two
/// resting cursors of a single axis.
enum class AnchorCursor
{
    UpLeft,
    Up,
    UpRight,
    Left,
    AllDirections, // also the resting cursor when both axes scroll
    Right,
    DownLeft,
    Down,
    DownRight,
    VerticalOnly,
    HorizontalOnly,
};

/// One tick of the auto-scroll: how far the view scrolls and which cursor shows.
struct AnchorStep
{
    Point delta; // document pixels
    AnchorCursor cursor = AnchorCursor::AllDirections;
    bool operator==(const AnchorStep&) const = default;
};

/// The scroll speed for a pointer distance pixels beyond the dead zone: slow and even up to
/// 160 pixels, then growing with the square of the distance.
int AnchorSpeed(int distance);

/// The tick for the pointer at cursor (screen coordinates) with the dead zone deadZone
/// (inclusive edges) and the axes that scroll. Inside the dead zone nothing scrolls and the
/// resting cursor of the enabled axes shows.
AnchorStep ComputeAnchorStep(QPoint cursor, const QRect& deadZone, bool horizontal, bool vertical);

/// The anchor window of one scroll view: a borderless 32 × 32 window that stays on top, shaped
/// by its bitmap, showing the bitmap and the current direction cursor. While it runs it has the
/// mouse captured and ticks every 50 ms; any button, wheel or key (through the view) sets a stop
/// flag that the next tick carries out, and the view ends it at once on Escape and when it loses
/// the keyboard focus. Belongs to its view and is destroyed with it. Main thread.
class CMyAnchorWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CMyAnchorWnd(CMyScrollView* view);

    /// Shows the anchor centred on globalPosition and starts scrolling along the enabled axes.
    void Start(QPoint globalPosition, bool horizontal, bool vertical);
    /// Ends the auto-scroll at once: the timer stops, the capture goes, the window hides.
    void End();
    bool IsActive() const { return m_active; }
    /// The next tick ends the auto-scroll.
    void RequestStop() { m_stopRequested = true; }
    /// The dead zone around the press point, in screen coordinates.
    const QRect& GetDeadZone() const { return m_deadZone; }
    AnchorCursor GetCursorShape() const { return m_cursorShape; }

    /// One tick: carries out a stop request, or scrolls the view toward the pointer.
    void Tick();

protected:
    // The window system's paint requests.
    void paintEvent(QPaintEvent* event) override;
    // The 50 ms tick.
    void timerEvent(QTimerEvent* event) override;
    // Buttons and wheel while the mouse is captured.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void SetCursorShape(AnchorCursor shape);

    CMyScrollView* const m_view;
    QImage m_bitmap;
    QBasicTimer m_timer;
    QRect m_deadZone;
    bool m_horizontal = false;
    bool m_vertical = false;
    bool m_active = false;
    bool m_stopRequested = false;
    AnchorCursor m_cursorShape = AnchorCursor::AllDirections;
};

/// The image of an anchor cursor, 32 × 32 with its hot spot at the centre.
const QImage& AnchorCursorImage(AnchorCursor shape);
