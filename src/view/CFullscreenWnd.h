// SPDX-License-Identifier: GPL-3.0-or-later
// The full-screen window: a document's pages over a whole monitor while the main window hides.
#pragma once

#include "Commands.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

class CDjVuView;

/// The rectangle of the monitor window shows on (its screen's geometry), else the primary
/// screen's.
QRect GetMonitorRect(const QWidget* window);

/// A borderless top-level window over one monitor, with the main window's title and icon,
/// hosting a full-screen view of the document a normal view (the owner) shows, while the main
/// window is hidden. The main frame makes it hidden on its first use and owns it; the view
/// exists only while the window shows. Commands reaching it go to its view. Its close request
/// (Alt+F4) asks the main window to close. Main thread.
class CFullscreenWnd : public QWidget, public CommandTarget
{
    Q_OBJECT

public:
    /// The full-screen window of mainWindow, which outlives it.
    explicit CFullscreenWnd(QWidget* mainWindow);
    ~CFullscreenWnd() override;

    /// Shows view (a full-screen view made for owner's document, which the window owns from
    /// now) over owner's monitor in the state of owner, from owner's page information and
    /// copies of its bitmaps, and hides the main window. The owner's host pauses its work in
    /// the background meanwhile.
    void Show(CDjVuView& owner, CDjVuView* view);
    /// Leaves full screen: the owner gets the view's page information and the bitmaps it has
    /// none of, goes to the view's current page and renders again; the main window shows, then
    /// this window hides. The view goes.
    void Close();
    /// Whether the window shows a view.
    bool IsShown() const { return m_view && isVisible(); }
    CDjVuView* GetView() const { return m_view; }
    CDjVuView* GetOwner() const { return m_owner; }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

protected:
    // The window system's close request (Alt+F4): the main window is asked to close instead.
    void closeEvent(QCloseEvent* event) override;
    // The window changes size (the window manager's full-screen placement): the view fills it.
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* const m_mainWindow;
    QPointer<CDjVuView> m_owner;
    CDjVuView* m_view = nullptr; // a child of the window while it shows
};
