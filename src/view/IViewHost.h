// SPDX-License-Identifier: GPL-3.0-or-later
// What a page view asks of the window around it: the application-wide view history.
#pragma once

struct ViewPosition;
class CDjVuView;

/// The services of the main window as the page views see them. The main frame implements it
/// and registers itself for its lifetime (SetViewHost); without one, views record no history.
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
};

/// Registers host (none to unregister); the views use the one registered.
void SetViewHost(IViewHost* host);
/// The registered host, or none.
IViewHost* GetViewHost();
