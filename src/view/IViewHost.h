// SPDX-License-Identifier: GPL-3.0-or-later
// What a page view asks of the window around it: the application-wide view history and the
// page context menu.
#pragma once

struct ViewPosition;
class CDjVuView;
class QMenu;
class QWidget;

/// The services of the main window as the page views see them. The main frame implements it
/// and registers itself for its lifetime (SetViewHost); without one, views record no history
/// and show no context menu.
/// Main thread only.
class IViewHost
{
public:
    virtual ~IViewHost() = default;

    /// Records the view's current position. closing: the view is being destroyed and records
    /// its last position; when that equals the current entry, the history moves one step on.
    virtual void AddToHistory(CDjVuView* view, bool closing) = 0;
    /// Records page as the target, with the view's current position.
    virtual void AddPageToHistory(CDjVuView* view, int page) = 0;
    /// Records position as the target, with the view's current position; force records it even
    /// when it repeats the current entry.
    virtual void AddBookmarkToHistory(CDjVuView* view, const ViewPosition& position,
                                      bool force) = 0;
    /// A new page context menu (popup 0 of menu 131) owned by the caller, with parent as its
    /// parent: each item carries its command number as data, shows the command's state and does
    /// nothing of itself when chosen. None when the host has no menus.
    virtual QMenu* CreatePageMenu(QWidget* parent)
    {
        (void)parent;
        return nullptr;
    }
};

/// Registers host (none to unregister); the views use the one registered.
void SetViewHost(IViewHost* host);
/// The registered host, or none.
IViewHost* GetViewHost();
