// SPDX-License-Identifier: GPL-3.0-or-later
// A scrolling window over a document of a given size, painted through OnDraw.
#pragma once

#include "Geometry.h"

#include <QAbstractScrollArea>

class QPainter;

/// A scroll view: shows the part of a document of total size that starts at the scroll
/// position. Scroll bars appear only along an axis where the document does not fit, so the
/// client area is the window minus the scroll bars shown; the page and line sizes are the
/// scroll bars' page and single steps. The window background is never erased: OnDraw paints
/// every pixel. Main thread.
class CMyScrollView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit CMyScrollView(QWidget* parent = nullptr);

    /// Sets the document size and the page and line steps, and shows or hides the scroll bars
    /// for it. The scroll position is kept where the new range allows.
    void SetScrollSizes(Size total, Size page, Size line);
    Size GetTotalSize() const { return m_total; }
    /// Document coordinates of the client area's top-left corner.
    Point GetScrollPosition() const;
    /// Scrolls so that position (clamped to the scroll range) is at the client's top-left.
    void ScrollToPosition(Point position);
    /// The client area's size with the scroll bars the current document size needs.
    Size GetClientSize() const;

protected:
    /// Paints clip (client coordinates) of the client area with painter dc.
    virtual void OnDraw(QPainter& dc, const Rect& clip) = 0;
    /// The client area changed its size (not called while the scroll bars are being set up).
    virtual void OnSize() {}
    /// The scroll position changed, by the scroll bars, the wheel, keys or ScrollToPosition.
    virtual void OnScrolled() {}

    // Paint requests of the client area, from the window system or after update().
    void paintEvent(QPaintEvent* event) override;
    // Size changes of the window or of its client area.
    void resizeEvent(QResizeEvent* event) override;
    // Scroll bar moves.
    void scrollContentsBy(int dx, int dy) override;

private:
    /// The window's size without any scroll bars.
    Size GetFullSize() const;
    /// Which scroll bars the document needs in a window of the current size.
    void UpdateBars();

    Size m_total;
    bool m_horizontalBar = false;
    bool m_verticalBar = false;
    bool m_settingBars = false;
};
