// SPDX-License-Identifier: GPL-3.0-or-later
// What a page view asks of the window around it: the view history, whether it is the view the
// user works in, the page context menu, the status bar, the find dialog, the search results,
// the documents links lead to and the full-screen and magnifier windows.
#pragma once

struct Bookmark;
struct ViewPosition;
class CDjVuView;
class CFullscreenWnd;
class CMagnifyWnd;
class IFindDialog;
class ISearchResults;
class QMenu;
class QString;
class QWidget;

/// The services of the window that holds a page view, as the view sees them. The window gives
/// itself to the view when it makes it and outlives it (the document window for its one or two
/// views); a view without a host records no history, counts as active, shows no context menu,
/// no status texts, has no find dialog or search results and opens no other document. Main
/// thread only.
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
    /// Whether view is the one the user works in: the commands go to it and its neighbours'
    /// bitmaps are kept up to date.
    virtual bool IsActiveView(const CDjVuView* view) const = 0;
    /// A new page context menu (popup 0 of menu 131) owned by the caller, with parent as its
    /// parent: each item carries its command number as data, shows the command's state and does
    /// nothing of itself when chosen. None when the host has no menus.
    virtual QMenu* CreatePageMenu(QWidget* parent)
    {
        (void)parent;
        return nullptr;
    }

    /// Shows text in the status bar as a notice, until the next ordinary status text.
    virtual void ShowStatusNotice(const QString& text) { (void)text; }
    /// Returns the status bar to its idle text.
    virtual void ShowIdleStatus() {}
    /// The program's find dialog, none while it has none.
    virtual IFindDialog* GetFindDialog() { return nullptr; }
    /// The search-results pane of the view's window, made on the first call, the view then
    /// hearing of the matches chosen in it; with activate its tab becomes the active one and is
    /// painted at once. None when the host has no panes.
    virtual ISearchResults* GetOrCreateSearchResults(bool activate)
    {
        (void)activate;
        return nullptr;
    }
    /// Shows text in the status bar's message pane as an ordinary message; empty: its idle
    /// text.
    virtual void SetStatusMessage(const QString& text) { (void)text; }
    /// Opens the DjVu file path, or activates its window when it is open, and lets its view
    /// follow fragment ("#" and a page target; empty: the view stays at its remembered place).
    /// With addToHistory the view records the target, and the position it leaves when the
    /// document was open already. The user is told when the file cannot be opened.
    /// Shows bookmark, just added to the document's top-level bookmarks, selected in the
    /// user-bookmark pane of the view's document window, making the pane first if needed and
    /// activating it.
    virtual void ShowUserBookmark(Bookmark* bookmark) { (void)bookmark; }
    virtual void OpenLinkedDocument(const QString& path, const QString& fragment, bool addToHistory)
    {
        (void)path;
        (void)fragment;
        (void)addToHistory;
    }

    /// The program's full-screen window, made hidden on its first use; none when the host has
    /// none (its views cannot go full screen).
    virtual CFullscreenWnd* GetFullscreenWnd() { return nullptr; }
    /// The program's magnifier window, made hidden on its first use; none when the host has
    /// none (the magnifier tool then shows nothing).
    virtual CMagnifyWnd* GetMagnifyWnd() { return nullptr; }
    /// While full screen shows one of the host's views, the host's own work in the background
    /// (its views' rendering, its panes' workers) pauses; resuming asks for what they show.
    virtual void PauseBackgroundWork() {}
    virtual void ResumeBackgroundWork() {}
};
