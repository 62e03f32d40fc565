// SPDX-License-Identifier: GPL-3.0-or-later
// The magnifier: a small window following the mouse with the part of the page under it
// enlarged.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

class CDjVuView;

/// A top-most floating window of 480 × 320 pixels that never takes the focus or the mouse,
/// centred on the pointer, showing through a magnifier view the point of the owner view's page
/// under the pointer in its centre, at actual size or the owner's zoom, whichever is larger
/// (the wheel steps it while it shows). A one-pixel frame in the window-frame colour surrounds
/// the view. The main frame makes it hidden on its first use and owns it; the view exists only
/// while the window shows. Main thread.
class CMagnifyWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;

    CMagnifyWnd();
    ~CMagnifyWnd() override;

    /// Shows view (a magnifier view made for owner's document, which the window owns from now)
    /// centred on cursor (screen coordinates), prepared from owner and the page under the
    /// cursor, and follows the cursor there. A window that shows already ends its view first.
    void Show(CDjVuView& owner, CDjVuView* view, QPoint cursor);
    /// Follows the pointer to cursor (screen coordinates); false when the window does not show
    /// (the magnifier drag then ends).
    bool MoveTo(QPoint cursor);
    /// Hides the window, repaints the owner and lets the view go.
    void Hide();
    /// Steps the zoom notches up (positive) or down the zoom steps, within 10 … 800 %, keeping
    /// the point under the pointer in the centre.
    void StepZoom(int notches);
    CDjVuView* GetView() const { return m_view; }

    /// The point of the view's client area that shows the point under the pointer.
    static QPoint Centre() { return {(kWidth - 2) / 2, (kHeight - 2) / 2}; }

protected:
    // Paint requests: the frame line around the view.
    void paintEvent(QPaintEvent* event) override;

private:
    /// Brings the owner's point under cursor into the view's centre and moves the window there.
    void Follow(QPoint cursor);

    QPointer<CDjVuView> m_owner;
    CDjVuView* m_view = nullptr; // a child of the window while it shows
    QPoint m_lastCursor;
};
