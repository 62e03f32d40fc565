// SPDX-License-Identifier: GPL-3.0-or-later
// A scrolling window over a document of a given size, painted through OnDraw, with the
// middle-button auto-scroll anchor.
#pragma once

#include "Geometry.h"

#include <QAbstractScrollArea>

class CMyAnchorWnd;
class QPainter;

/// A scroll view: shows the part of a document of total size that starts at the scroll
/// position. Scroll bars appear only along an axis where the document does not fit, so the
/// client area is the window minus the scroll bars shown; the page and line sizes are the
/// scroll bars' page and single steps. With its bars hidden, the view keeps their ranges and
/// positions but never shows them: the client area is the whole window. The window background
/// is never erased: OnDraw paints every pixel. A middle-button press starts the auto-scroll anchor
/// along the axes that have a scroll bar. Wheel turns over the scroll bars reach the view's own
/// wheel handling. Main thread.
class CMyScrollView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit CMyScrollView(QWidget* parent = nullptr);
    ~CMyScrollView() override;

    /// Sets the document size and the page and line steps, and shows or hides the scroll bars
    /// for it. The scroll position is kept where the new range allows.
    void SetScrollSizes(Size total, Size page, Size line);
    Size GetTotalSize() const { return m_total; }
    /// Document coordinates of the client area's top-left corner.
    Point GetScrollPosition() const;
    /// Scrolls so that position (clamped to the scroll range) is at the client's top-left;
    /// OnScrolled follows once when the position changed.
    void ScrollToPosition(Point position);
    /// The client area's size with the scroll bars the current document size needs.
    Size GetClientSize() const;
    /// Whether the document does not fit along the axis, so that it scrolls there (a bar shows
    /// unless the bars are hidden).
    bool HasHorizontalBar() const { return m_horizontalBar; }
    bool HasVerticalBar() const { return m_verticalBar; }
    /// Never shows the scroll bars (or shows them again where the document needs them);
    /// scrolling by keys, wheel and program goes on as with bars.
    void SetScrollBarsHidden(bool hidden);
    bool AreScrollBarsHidden() const { return m_barsHidden; }

    /// Scrolls by (dx, dy) document pixels: each tick of the auto-scroll anchor.
    virtual void ScrollBy(int dx, int dy);

    /// The anchor window, none until the first middle-button press made it.
    CMyAnchorWnd* GetAnchorWnd() const { return m_anchor; }
    /// Whether the middle-button auto-scroll runs.
    bool IsAutoScrolling() const;
    /// Starts the auto-scroll anchor at globalPosition (screen coordinates) for the axes that
    /// have a scroll bar; nothing without scroll bars.
    void StartAutoScroll(QPoint globalPosition);
    /// Ends the auto-scroll at once.
    void EndAutoScroll();

protected:
    /// Paints clip (client coordinates) of the client area with painter dc.
    virtual void OnDraw(QPainter& dc, const Rect& clip) = 0;
    /// The client area changed its size (not called while the scroll bars are being set up).
    /// The scroll position is still the one before the change; the scroll bars are fitted to
    /// the document size after this.
    virtual void OnSize() {}
    /// The scroll position changed, by the scroll bars, the wheel, keys or ScrollToPosition.
    virtual void OnScrolled() {}
    /// The user works a scroll bar: action (a QAbstractSlider::SliderAction) is about to be
    /// carried out, and the bar's slider position already shows where it leads. The handler
    /// may move the slider position elsewhere; the bar then goes there.
    virtual void OnScrollBarAction(Qt::Orientation orientation, int action);

    // Paint requests of the client area, from the window system or after update().
    void paintEvent(QPaintEvent* event) override;
    // Size changes of the window or of its client area.
    void resizeEvent(QResizeEvent* event) override;
    // Scroll bar moves.
    void scrollContentsBy(int dx, int dy) override;
    // Button presses in the client area: the middle button starts or ends the anchor.
    void mousePressEvent(QMouseEvent* event) override;
    // Wheel turns over the scroll bars, before the bars see them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The window's size without any scroll bars.
    Size GetFullSize() const;
    /// Which scroll bars the document needs in a window of the current size.
    void UpdateBars();

    Size m_total;
    bool m_horizontalBar = false;
    bool m_verticalBar = false;
    bool m_settingBars = false;
    bool m_barsHidden = false;
    bool m_scrollingTo = false;       // ScrollToPosition reports the move itself, once
    CMyAnchorWnd* m_anchor = nullptr; // a child window of the view
};
