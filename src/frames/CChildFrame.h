// SPDX-License-Identifier: GPL-3.0-or-later
// The document window inside the main frame: the navigation pane beside the page view.
#pragma once

#include "Commands.h"
#include "Geometry.h"
#include "IViewHost.h"
#include "Observer.h"

#include <QString>
#include <QWidget>
#include <memory>

class CBookmarksWnd;
class CDjVuDoc;
class CDjVuView;
class DjVuSource;
class CMainFrame;
class CMySplitterWnd;
class CNavPaneWnd;
class CPageIndexWnd;
class CSearchResultsView;
class CThumbnailsView;
class QSplitter;

/// One document window, the widget of a sub-window of the main frame's document area. Owns its
/// document; its splitter holds the navigation pane on the left and the page view column on
/// the right, which in split view is itself split into two rows of the same document (the
/// upper one starts closed). The active view gets the commands first, then the document. It
/// carries out the pane's
/// requests to collapse and expand, hides and shows the pane, switches the keyboard focus between
/// the columns and restores the reading position on its first activation. It is its views' host:
/// their history goes to the main frame's, and the active row of the active document window is
/// the active view. Observes the application object for language changes. Main thread.
class CChildFrame : public QWidget, public CommandTarget, public Observer, public IViewHost
{
    Q_OBJECT

public:
    CChildFrame(CMainFrame& mainFrame, std::unique_ptr<CDjVuDoc> document);
    ~CChildFrame() override;

    CDjVuDoc* GetDocument() const { return m_document.get(); }
    CMainFrame& GetMainFrame() const { return m_mainFrame; }

    /// Whether the window has accepted a close request (it is deleted soon after).
    bool IsClosing() const { return m_closing; }

    /// A request for the page view to follow a link ("#" and a page number or a target name),
    /// asking for a history entry and telling whether the document was open already.
    struct LinkRequest
    {
        QString link;
        bool addToHistory = false;
        bool alreadyOpen = false;
        bool followed = false; // the active view has followed it
    };

    /// Lets the active page view follow a link: at once when the window's first activation
    /// (which restores the saved place) has run, else at its end, so that the link wins. With
    /// addToHistory the view records the target, and the position it leaves when the document
    /// was open already. The frame keeps the last request.
    void FollowLink(const QString& link, bool addToHistory, bool alreadyOpen);
    const LinkRequest& GetPendingLink() const { return m_pendingLink; }

    /// Whether the view column is split into two rows (the "splitter-view" setting when the
    /// window was made).
    bool IsSplitView() const { return m_splitView; }
    CMySplitterWnd* GetSplitter() const { return m_splitter; }
    /// The rows of the view column in split view, none otherwise.
    QSplitter* GetNestedSplitter() const { return m_nestedSplitter; }
    CNavPaneWnd* GetNavigationPane() const { return m_navigationPane; }
    /// The active page view: the view column, or in split view the row that last had the
    /// keyboard focus (the lower one until then).
    CDjVuView* GetDjVuView() const { return m_activeView; }
    QWidget* GetViewPane() const;
    /// The page views of the window: one, or two in split view (upper first).
    std::vector<CDjVuView*> GetViews() const;

    /// The thumbnails tab's pane, none until the tabs are created.
    CThumbnailsView* GetThumbnailsPane() const { return m_thumbnailsPane; }
    /// The outline tab's tree, none when the document has no outline.
    CBookmarksWnd* GetOutlinePane() const { return m_outlinePane; }
    /// The page index of a dictionary document, none for other documents.
    CPageIndexWnd* GetPageIndexPane() const { return m_pageIndexPane; }
    /// The user-bookmark tab's tree, none until the document has user bookmarks.
    CBookmarksWnd* GetUserBookmarksPane() const { return m_userBookmarksPane; }
    /// The user-bookmark tab's tree, made and filled on the first call; with activate its tab
    /// becomes the active one (the pane expanding) and is painted at once.
    CBookmarksWnd* GetOrCreateUserBookmarksPane(bool activate);
    /// The search-results tab's list, none until a find all first found something.
    CSearchResultsView* GetSearchResultsPane() const { return m_searchResultsPane; }
    /// Lets the panes follow the active view: each tree pane's only observer is the active
    /// view, and each observes it; the search results tell only the active view which match
    /// the user chose. Called on every idle pass of the main frame and whenever a pane is made.
    void UpdatePaneObservers();

    /// Takes the page and offset to restore on first activation from the document's settings.
    void RememberSavedPosition();
    int GetSavedPage() const { return m_savedPage; }
    Point GetSavedOffset() const { return m_savedOffset; }
    /// Adds the navigation tabs the document has: the outline when it has one, the page index
    /// of a dictionary whose index loads, the thumbnails always, and the user bookmarks (without
    /// activating them) when there are any. Called once before the window is first shown.
    void CreateNavigationTabs();

    /// The document's source, none when it has none.
    DjVuSource* GetSource() const;

    /// The platform's activation of the window: on the first one, the saved page is shown when
    /// "restore-view" is on and the page still exists; the view renews its page requests.
    void OnActivate();

    /// Hides the navigation column (or shows it again).
    void SetNavigationHidden(bool hidden);
    /// Moves the keyboard focus between the columns: from the view into the navigation pane
    /// when the pane is neither hidden nor collapsed, otherwise to the view.
    void SwitchFocus();

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;
    void OnNotification(Observable* source, const Message* message) override;

    void AddToHistory(CDjVuView* view, bool closing) override;
    void AddPageToHistory(CDjVuView* view, int page) override;
    void AddBookmarkToHistory(CDjVuView* view, const ViewPosition& position, bool force) override;
    bool IsActiveView(const CDjVuView* view) const override;
    QMenu* CreatePageMenu(QWidget* parent) override;
    void ShowStatusNotice(const QString& text) override;
    void ShowIdleStatus() override;
    IFindDialog* GetFindDialog() override;
    ISearchResults* GetOrCreateSearchResults(bool activate) override;
    void SetStatusMessage(const QString& text) override;
    void OpenLinkedDocument(const QString& path, const QString& fragment,
                            bool addToHistory) override;
    CFullscreenWnd* GetFullscreenWnd() override;
    CMagnifyWnd* GetMagnifyWnd() override;
    /// The window's page views (the thumbnails pane's workers too, once it has them).
    void PauseBackgroundWork() override;
    void ResumeBackgroundWork() override;
    void ShowUserBookmark(Bookmark* bookmark) override;
    /// The main frame is being destroyed before its document windows: from now on nothing
    /// reaches it.
    void OnMainFrameGone() { m_mainFrameGone = true; }

protected:
    // The platform's close request (the sub-window's close button, Ctrl+W): closes the window
    // and saves the settings.
    void closeEvent(QCloseEvent* event) override;
    // The navigation pane's expand and collapse requests (main thread, sent synchronously).
    bool event(QEvent* event) override;
    // Keyboard focus moving inside the window: tells which row of a split view is active.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CDjVuView* MakeView();
    /// The divider between the rows of a split view moved.
    void OnRowsMoved();
    CBookmarksWnd* MakeBookmarksPane(bool userBookmarks);
    /// A pane that follows the active view: it hears from the view and the view from it.
    struct PaneLink
    {
        Observer* observer;
        Observable* observable;
    };
    std::vector<PaneLink> FollowingPanes() const;
    void ToggleCollapsed();
    /// The view's print commands: the print dialog for the active view's document, page,
    /// rotation, display mode and rectangle selection.
    void OnFilePrint();
    void FollowPendingLink();

    CMainFrame& m_mainFrame;
    Observable* m_appObservable = nullptr;
    std::unique_ptr<CDjVuDoc> m_document;
    bool m_splitView = false;
    bool m_firstActivation = true;
    int m_savedPage = -1;
    Point m_savedOffset;
    CMySplitterWnd* m_splitter = nullptr;
    QSplitter* m_nestedSplitter = nullptr;
    CNavPaneWnd* m_navigationPane = nullptr;
    CThumbnailsView* m_thumbnailsPane = nullptr;
    CBookmarksWnd* m_outlinePane = nullptr;
    CPageIndexWnd* m_pageIndexPane = nullptr;
    CBookmarksWnd* m_userBookmarksPane = nullptr;
    CSearchResultsView* m_searchResultsPane = nullptr;
    CDjVuView* m_view = nullptr;      // the single view, or the lower row in split view
    CDjVuView* m_upperView = nullptr; // the upper row in split view
    CDjVuView* m_activeView = nullptr;
    LinkRequest m_pendingLink;
    bool m_closing = false;
    bool m_mainFrameGone = false;
};
