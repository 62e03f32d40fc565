// SPDX-License-Identifier: GPL-3.0-or-later
// The left-hand pane of a document window: a vertical strip of tabs, a header band with a hide
// button, and the page window of the active tab.
#pragma once

#include "AppEvents.h"
#include "COffscreenDC.h"
#include "Geometry.h"
#include "Observer.h"

#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

/// The navigation pane host. It draws everything itself: a 22-pixel tab strip along its left
/// edge with titles reading upwards, a 22-pixel header band along its top with a hide button at
/// the right end (only when wider than 50 pixels), and the page window of the active tab in the
/// rest. Page windows are its children; tabs are never removed. It asks its document window to
/// expand and collapse it with kPaneExpandEvent and kPaneCollapseEvent. Observes the application
/// object for language changes. Main thread.
class CNavPaneWnd : public QWidget, public Observer
{
    Q_OBJECT

public:
    /// One tab: its title, its body in pane pixels (left always 1, right always 20), its page
    /// window (a child of the pane, not owned by the record) and whether a frame line is drawn
    /// above and left of the page window.
    struct Tab
    {
        QString title;
        Rect rect;
        QPointer<QWidget> window;
        bool framed = true;
    };

    /// appObservable is the application object, which the pane watches while it exists (none in
    /// tests that need no language change).
    explicit CNavPaneWnd(Observable* appObservable, QWidget* parent = nullptr);
    ~CNavPaneWnd() override;

    /// Adds a tab for window (which becomes a child of the pane) and returns its index. The
    /// first tab becomes the active one; the windows of later tabs are hidden.
    int AddTab(const QString& title, QWidget* window);
    /// Makes the tab of window active and gives its window the keyboard focus; with notify the
    /// document window is asked to expand the pane. No effect for a window without a tab.
    void ActivateTab(QWidget* window, bool notify);
    /// Changes the title of window's tab; the tabs below move by the change of its length.
    void SetTabTitle(QWidget* window, const QString& title);
    void SetTabFramed(QWidget* window, bool framed);

    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    const Tab& GetTab(int index) const { return m_tabs[static_cast<size_t>(index)]; }
    /// The active tab's index, −1 while there is no tab.
    int GetActiveTab() const { return m_activeTab; }
    QWidget* GetActiveWindow() const;

    /// The tab under point (pane pixels), −1 for none. Where slanted caps overlap, the active
    /// tab wins, then the one nearest to it, and at equal distance the one below it.
    int GetTabFromPoint(Point point) const;
    /// The hide button's rectangle; empty while the pane is 50 pixels wide or less.
    Rect GetHideButtonRect() const;
    bool IsHideButtonHot() const { return m_hot; }
    bool IsHideButtonPressed() const { return m_pressed; }

    /// The tooltip of the hide button (string 255).
    const QString& GetHideButtonTip() const { return m_hideTip; }

    /// The colour of the tab strip: button face with each component multiplied by 0.85.
    static ColorRef GetShadeColor();

    void OnNotification(Observable* source, const Message* message) override;

protected:
    // Window events (main thread).
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    /// The indices of the tabs in painting order: the farthest from the active tab first, at
    /// equal distance the one above before the one below, the active tab last.
    std::vector<int> PaintingOrder() const;
    bool TabContains(const Tab& tab, Point point) const;
    Rect PageWindowArea(bool framed) const;
    void LayoutPageWindows();
    void UpdateButtonState(Point cursor, bool held);
    void SendToFrame(QEvent::Type type);
    int MeasureTitle(const QString& title) const;
    int FindTab(const QWidget* window) const;
    void DrawTab(QPainter& dc, const Tab& tab, bool active) const;
    void DrawHideButton(QPainter& dc) const;

    Observable* m_appObservable = nullptr;
    std::vector<Tab> m_tabs;
    int m_activeTab = -1;
    QFont m_font;
    QFont m_boldFont;
    bool m_hot = false;
    bool m_pressed = false;
    bool m_tracking = false;
    QString m_hideTip;
    QIcon m_hideGlyph; // drawn at the window's device pixel ratio
    COffscreenDC m_offscreen;
};
