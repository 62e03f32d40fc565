// SPDX-License-Identifier: GPL-3.0-or-later
// The splitter of a document window: the navigation column beside the view column.
#pragma once

#include <QSplitter>
#include <QSplitterHandle>

/// A splitter of two columns whose left one is the navigation pane. The column is as wide as
/// the navigation width (at most half of the window) while expanded, 20 pixels (the pane's tab
/// strip) while collapsed and 0 while hidden, when its divider is a one-pixel line that cannot be
/// dragged. While the divider is dragged the tracker snaps to 21 pixels within 101 pixels of the
/// column's left edge; released there, the pane collapses, released farther right it takes the new
/// width. The state starts from and is written back to "nav-width", "nav-collapsed" (and read from
/// "nav-hidden"). Main thread.
class CMySplitterWnd : public QSplitter
{
    Q_OBJECT

public:
    explicit CMySplitterWnd(QWidget* parent = nullptr);

    int GetNavigationWidth() const { return m_navigationWidth; }
    bool IsCollapsed() const { return m_collapsed; }
    bool IsHidden() const { return m_hidden; }
    bool IsTrackingAllowed() const { return m_trackingAllowed; }

    /// Collapses the column to its tab strip or expands it; writes "nav-collapsed".
    void SetCollapsed(bool collapsed);
    /// Hides the column (width 0, a one-pixel divider that cannot be dragged) or shows it.
    void SetHidden(bool hidden);
    /// Sets the navigation column to the width its state gives and lays the columns out.
    void UpdateNavigationColumn();

    /// The width of the navigation column now.
    int GetColumnWidth() const;
    /// The tracker's position while the divider is dragged (splitter pixels), −1 otherwise.
    int GetTrackerPosition() const { return m_trackerPos; }

    /// The divider's width while the column is shown.
    static constexpr int kDividerWidth = 5;

protected:
    QSplitterHandle* createHandle() override;
    // First showing lays the column out (main thread).
    void showEvent(QShowEvent* event) override;
    // A new size of the window: the column keeps its width, at most half of the window.
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class CMySplitterHandle;
    /// Drag of the divider by the handle: pos is where the mouse would put the divider.
    void MoveTracker(int pos);
    void EndTracking(bool accept);
    /// Sets the first column to width, the rest to the second column.
    void SetColumnWidth(int width);

    int m_navigationWidth = 0;
    bool m_collapsed = false;
    bool m_hidden = false;
    bool m_trackingAllowed = true;
    int m_savedDividerWidth = kDividerWidth;
    int m_trackerPos = -1;
};

/// The divider of CMySplitterWnd: drawn flat in three tones of the button face, a single line
/// while the column is hidden; dragging it moves its splitter's tracker.
class CMySplitterHandle : public QSplitterHandle
{
    Q_OBJECT

public:
    CMySplitterHandle(Qt::Orientation orientation, CMySplitterWnd* parent);

protected:
    // Painting and mouse input from the window system (main thread).
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CMySplitterWnd* Splitter() const;

    int m_grabOffset = 0;
    bool m_dragging = false;
};
