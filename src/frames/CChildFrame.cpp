// SPDX-License-Identifier: GPL-3.0-or-later
// The document window inside the main frame.
#include "CChildFrame.h"

#include "AppSettings.h"
#include "CBookmarksWnd.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "CFindDlg.h"
#include "CMainFrame.h"
#include "CMySplitterWnd.h"
#include "CNavPaneWnd.h"
#include "CPageIndexWnd.h"
#include "CSearchResultsView.h"
#include "CThumbnailsView.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "IFrameHost.h"
#include "PrintCommand.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Holds one open document together with its views and navigation panes, and passes commands,
// notifications and focus between them. A splitter puts the tabbed navigation pane beside one
// view, or beside two rows in split mode. Commands go to m_activeView first, then to the document,
// then to the window; UpdatePaneObservers links the panes to the view that is active when it runs.
// Requests from the views to the main frame pass through small forwarders. The navigation tabs
// need a separate call after construction, and the first OnActivate restores the saved position
// and follows a waiting link.
constexpr int kInitialNavigationWidth = 100;

} // namespace

// The application's observable is fetched once and kept, so that the destructor can unregister
// without touching the main frame.
CChildFrame::CChildFrame(CMainFrame& mainFrame, std::unique_ptr<CDjVuDoc> document)
    : m_mainFrame(mainFrame), m_appObservable(mainFrame.GetHost().GetAppObservable()),
      m_document(std::move(document))
{
    // Read once and kept, because GetViews and the focus handling must match the views built here
    // even if the setting changes later.
    m_splitView = GetAppSettings().splitterView;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new CMySplitterWnd(this);
    layout->addWidget(m_splitter);

    m_navigationPane = new CNavPaneWnd(m_appObservable);
    m_navigationPane->resize(kInitialNavigationWidth, m_navigationPane->height());
    m_splitter->addWidget(m_navigationPane);
    if (m_splitView) {
        // Two rows of the same document; the upper one starts with no height and is opened
        // by dragging its divider down.
        m_nestedSplitter = new QSplitter(Qt::Vertical);
        m_upperView = MakeView();
        m_view = MakeView();
        m_nestedSplitter->addWidget(m_upperView);
        m_nestedSplitter->addWidget(m_view);
        m_nestedSplitter->setSizes({0, 1});
        m_splitter->addWidget(m_nestedSplitter);
        connect(m_nestedSplitter, &QSplitter::splitterMoved, this, &CChildFrame::OnRowsMoved);
    } else {
        m_view = MakeView();
        m_splitter->addWidget(m_view);
    }
    // Extra width goes to the view when the window is resized; the navigation pane keeps its own.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // In split mode this is the lower row, the one with height at the start.
    m_activeView = m_view;

    // By now the views sit in their splitters and m_activeView is set, so a call back into this
    // window finds it set up.
    for (CDjVuView* view : GetViews())
        view->OnInitialUpdate();
    setFocusProxy(m_view);
    m_splitter->UpdateNavigationColumn();
    m_appObservable->AddObserver(this);

    setWindowTitle(m_document->GetTitle());
}

CChildFrame::~CChildFrame()
{
    // The main frame may be gone already (its children go after it); the application outlives
    // both.
    m_appObservable->RemoveObserver(this);
    // The panes go before the views that hear from them.
    for (CDjVuView* view : GetViews()) {
        // The navigation pane is the splitter's first child and is deleted before the views, which
        // would be left with pointers to deleted panes. The page index and the search results are
        // not in this list, as they never observe a view.
        for (const PaneLink& pane : FollowingPanes())
            view->RemoveObserver(pane.observer);
    }
    // The windows that show the document go before the document they show.
    delete m_splitter;
}

// Both rows must be made here: the event filter is how the window learns that a row has received
// the focus.
CDjVuView* CChildFrame::MakeView()
{
    auto* view = new CDjVuView(m_document.get(), m_appObservable, this);
    view->installEventFilter(this);
    return view;
}

QWidget* CChildFrame::GetViewPane() const
{
    return m_activeView;
}

// Holds no null pointers, so callers can loop over it unchecked; in split mode the upper row comes
// first.
std::vector<CDjVuView*> CChildFrame::GetViews() const
{
    if (m_splitView)
        return {m_upperView, m_view};
    return {m_view};
}

void CChildFrame::OnActivate()
{
    if (m_firstActivation) {
        m_firstActivation = false;
        // Pages count from 0, so with 10 pages a saved page of 9 is restored, while 10 or a
        // negative value is ignored and the view stays where it is.
        if (GetAppSettings().restoreView && m_savedPage >= 0 &&
            m_savedPage < m_activeView->GetPageCount())
            m_activeView->GoToPosition(m_savedPage, m_savedOffset, false);
        // Comes after the restore, so that a link's target wins over the saved position.
        FollowPendingLink();
    }
    m_activeView->UpdateVisiblePages();
}

// Copies the values, so later changes to the settings do not alter what is restored. It has an
// effect only before the first OnActivate; without a source or settings the earlier values stay.
void CChildFrame::RememberSavedPosition()
{
    DjVuSource* source = m_document->GetSource();
    if (!source || !source->GetSettings())
        return;
    const DocumentSettings& settings = *source->GetSettings();
    m_savedPage = settings.startPage;
    m_savedOffset = settings.offset;
}

// The order of the calls sets the order of the tabs: outline, page index, thumbnails, user
// bookmarks. Without a source only the thumbnails tab is made.
void CChildFrame::CreateNavigationTabs()
{
    DjVuSource* source = m_document->GetSource();
    if (source) {
        const auto outline = source->GetOutline();
        if (outline && !outline->empty()) {
            m_outlinePane = MakeBookmarksPane(false);
            m_navigationPane->AddTab(LoadString(IDS_OUTLINE_TAB), m_outlinePane);
            m_outlinePane->FillOutline();
        }
        if (source->GetDictionaryInfo()->IsDictionary()) {
            // If the index does not load, the unique_ptr deletes the pane and no tab appears;
            // otherwise release() hands it on to the navigation pane.
            auto pageIndex = std::make_unique<CPageIndexWnd>();
            if (pageIndex->LoadIndex(source)) {
                m_pageIndexPane = pageIndex.release();
                m_navigationPane->AddTab(LoadString(IDS_PAGE_INDEX_TAB), m_pageIndexPane);
                m_navigationPane->SetTabFramed(m_pageIndexPane, false);
            }
        }
    }
    m_thumbnailsPane = new CThumbnailsView(source, m_appObservable, m_navigationPane);
    m_navigationPane->AddTab(LoadString(IDS_THUMBNAILS_TAB), m_thumbnailsPane);
    m_thumbnailsPane->OnInitialUpdate();
    if (source && source->GetSettings() && !source->GetSettings()->bookmarks.empty())
        GetOrCreateUserBookmarksPane(false);
    UpdatePaneObservers();
}

CBookmarksWnd* CChildFrame::MakeBookmarksPane(bool userBookmarks)
{
    auto* pane = new CBookmarksWnd(m_document->GetSource(), m_appObservable, m_navigationPane);
    pane->SetUserBookmarkMode(userBookmarks);
    // The callback reads m_activeView when it is called, not now, so the position comes from the
    // row active at that moment. It captures this window, which must therefore outlive the pane.
    pane->SetPositionSource([this] { return m_activeView->GetCurrentPosition(); });
    return pane;
}

// Makes the pane on first demand and returns the same one afterwards. With activate false it makes
// sure the tab exists without bringing it to the front.
CBookmarksWnd* CChildFrame::GetOrCreateUserBookmarksPane(bool activate)
{
    if (!m_userBookmarksPane) {
        m_userBookmarksPane = MakeBookmarksPane(true);
        m_navigationPane->AddTab(LoadString(IDS_USER_BOOKMARKS_TAB), m_userBookmarksPane);
        m_userBookmarksPane->FillUserBookmarks();
        // A new pane has no links yet; this connects it to the active view.
        UpdatePaneObservers();
    }
    if (activate) {
        m_navigationPane->ActivateTab(m_userBookmarksPane, true);
        // repaint() draws at once instead of waiting for the event loop, so the tab's content
        // shows before the caller goes on.
        m_userBookmarksPane->viewport()->repaint();
    }
    return m_userBookmarksPane;
}

// Lists the existing panes that both observe the active view and are observed by it. A PaneLink
// carries the same object twice, once as observable and once as observer.
std::vector<CChildFrame::PaneLink> CChildFrame::FollowingPanes() const
{
    std::vector<PaneLink> panes;
    for (CBookmarksWnd* pane : {m_outlinePane, m_userBookmarksPane}) {
        if (pane)
            panes.push_back({pane, pane});
    }
    if (m_thumbnailsPane)
        panes.push_back({m_thumbnailsPane, m_thumbnailsPane});
    return panes;
}

// Must run again whenever a pane is created. It first unlinks the old connections, so that a pane
// reports to one view only, then links both directions to m_activeView.
void CChildFrame::UpdatePaneObservers()
{
    // The main frame watches the views too: only the panes are taken off the views.
    if (m_splitView) {
        for (CDjVuView* view : GetViews()) {
            for (const PaneLink& pane : FollowingPanes())
                view->RemoveObserver(pane.observer);
        }
    }
    // A pane that starts following another row of a split view takes over its state.
    const bool thumbnailsFollowOther = m_thumbnailsPane && m_thumbnailsPane->IsReady() &&
                                       !m_activeView->HasObserver(m_thumbnailsPane);
    for (const PaneLink& pane : FollowingPanes()) {
        pane.observable->RemoveAllObservers();
        pane.observable->AddObserver(m_activeView);
        m_activeView->AddObserver(pane.observer);
    }
    // The answer was taken before the loop above, which adds the pane to the view and would make
    // HasObserver true.
    if (thumbnailsFollowOther)
        m_thumbnailsPane->FollowView(*m_activeView);
    // The page index only speaks to the view.
    if (m_pageIndexPane) {
        m_pageIndexPane->RemoveAllObservers();
        m_pageIndexPane->AddObserver(m_activeView);
    }
    // The search results hear nothing of the view.
    if (m_searchResultsPane) {
        m_searchResultsPane->RemoveAllObservers();
        m_searchResultsPane->AddObserver(m_activeView);
    }
}

DjVuSource* CChildFrame::GetSource() const
{
    return m_document->GetSource();
}

// Stores the link first and follows it at once only if the window has been activated and its view
// is ready. A link that arrives earlier waits for the first OnActivate, and a newer one replaces
// it.
void CChildFrame::FollowLink(const QString& link, bool addToHistory, bool alreadyOpen)
{
    m_pendingLink = {link, addToHistory, alreadyOpen, false};
    if (!m_firstActivation && m_activeView->IsInitialised())
        FollowPendingLink();
}

void CChildFrame::FollowPendingLink()
{
    if (m_pendingLink.followed || m_pendingLink.link.isEmpty())
        return;
    // Set before the view is called, so that the same link is not followed twice if the call leads
    // back here.
    m_pendingLink.followed = true;
    // Without history the flags stay 0; a newly opened document gets HistoryAfter alone, and one
    // that was already open gets HistoryAfter and HistoryBefore together.
    int flags = 0;
    if (m_pendingLink.addToHistory) {
        flags = CDjVuView::HistoryAfter;
        // A document just opened has no position of its own to go back to.
        if (m_pendingLink.alreadyOpen)
            flags |= CDjVuView::HistoryBefore;
    }
    // Full screen showing this document follows the link there.
    CDjVuView* fullScreen = m_mainFrameGone ? nullptr : m_mainFrame.GetFullscreenViewOf(this);
    (fullScreen ? fullScreen : m_activeView)->FollowLink(m_pendingLink.link.toStdString(), flags);
}

void CChildFrame::SetNavigationHidden(bool hidden)
{
    m_splitter->SetHidden(hidden);
    // Moves the focus out of a pane that is being hidden, so that keys do not go to a widget
    // nobody sees. Focus elsewhere is left alone.
    if (hidden && m_navigationPane->isAncestorOf(QApplication::focusWidget()))
        GetViewPane()->setFocus(Qt::OtherFocusReason);
}

// There are just two places to switch between, so the next-pane and previous-pane commands both
// end here.
void CChildFrame::SwitchFocus()
{
    QWidget* view = GetViewPane();
    // The window's focus widget counts also while the application is in the background.
    QWidget* focus = window()->focusWidget();
    const bool viewHasFocus = focus && (focus == view || view->isAncestorOf(focus));
    // A hidden or collapsed pane cannot usefully take the focus; the view gets it then, even if it
    // already had it.
    if (viewHasFocus && !m_splitter->IsHidden() && !m_splitter->IsCollapsed())
        m_navigationPane->setFocus(Qt::OtherFocusReason);
    else
        view->setFocus(Qt::OtherFocusReason);
}

// A hidden pane is brought back fully open, and the application-wide setting is cleared with it. A
// pane that is not hidden just changes between collapsed and open, and the setting is not touched.
void CChildFrame::ToggleCollapsed()
{
    if (m_splitter->IsHidden()) {
        GetAppSettings().navHidden = false;
        m_splitter->SetHidden(false);
        m_splitter->SetCollapsed(false);
    } else {
        m_splitter->SetCollapsed(!m_splitter->IsCollapsed());
    }
}

// The view and the document come first, so an id that either of them handles never reaches the
// switch. False tells the caller that nobody here knows the command.
bool CChildFrame::OnCommand(int id)
{
    if (m_activeView->OnCommand(id) || m_document->OnCommand(id))
        return true;
    switch (id) {
    case ID_FILE_CLOSE:
        // Inside the document area the surrounding subwindow must be closed, or its empty frame
        // would stay. It asks this widget to close too, so closeEvent can still refuse.
        if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget()))
            subWindow->close();
        else
            close();
        return true;
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        SwitchFocus();
        return true;
    case ID_COLLAPSE_NAVPANE:
        ToggleCollapsed();
        return true;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
        OnFilePrint();
        return true;
    default:
        return false;
    }
}

void CChildFrame::OnFilePrint()
{
    // The view cannot reach the print dialog: the window asks for the view's state and runs
    // the command for it.
    const CDjVuView* view = m_activeView;
    if (view->GetPageCount() == 0)
        return;
    PrintRequest request;
    request.document = m_document.get();
    // A negative current page becomes 0, the first page.
    request.page = std::max(view->GetCurrentPage(), 0);
    request.rotation = view->GetRotation();
    request.mode = view->GetDisplayMode();
    // The selected rectangle prints from its own page, which need not be the current one.
    const RectSelection& selection = view->GetRectSelection();
    // Unless both the selection and its rectangle have content, request.selection stays unset.
    if (!selection.IsEmpty() && !selection.rect.IsEmpty())
        request.selection = PrintSelection{selection.page, selection.rect};
    RunPrintCommand(this, request);
}

// Asks in the same order as OnCommand, and the ids in the two switches must match. The return
// value says that the command is known here; whether it can run is in state.enabled.
bool CChildFrame::OnUpdateCommand(int id, CommandState& state)
{
    if (m_activeView->OnUpdateCommand(id, state) || m_document->OnUpdateCommand(id, state))
        return true;
    switch (id) {
    case ID_FILE_CLOSE:
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
    case ID_COLLAPSE_NAVPANE:
        state.enabled = true;
        return true;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
        // The same condition under which OnFilePrint does anything.
        state.enabled = m_activeView->GetPageCount() > 0;
        return true;
    default:
        return false;
    }
}

void CChildFrame::OnNotification(Observable*, const Message* message)
{
    // Titles are read anew from the string table. A pane not made yet is skipped, as it gets its
    // title when its tab is added.
    if (message->code != NOTE_LANGUAGE_CHANGED)
        return;
    // The page-index and user-bookmarks tabs keep their titles.
    if (m_thumbnailsPane)
        m_navigationPane->SetTabTitle(m_thumbnailsPane, LoadString(IDS_THUMBNAILS_TAB));
    if (m_outlinePane)
        m_navigationPane->SetTabTitle(m_outlinePane, LoadString(IDS_OUTLINE_TAB));
    if (m_searchResultsPane)
        m_navigationPane->SetTabTitle(m_searchResultsPane, LoadString(IDS_SEARCH_RESULTS_TAB));
}

// Works like GetOrCreateUserBookmarksPane: made on first demand, linked to the active view, then
// reused.
ISearchResults* CChildFrame::GetOrCreateSearchResults(bool activate)
{
    if (!m_searchResultsPane) {
        m_searchResultsPane = new CSearchResultsView(m_navigationPane);
        m_navigationPane->AddTab(LoadString(IDS_SEARCH_RESULTS_TAB), m_searchResultsPane);
        UpdatePaneObservers();
    }
    if (activate) {
        m_navigationPane->ActivateTab(m_searchResultsPane, true);
        m_searchResultsPane->viewport()->repaint();
    }
    return m_searchResultsPane;
}

void CChildFrame::ShowUserBookmark(Bookmark* bookmark)
{
    // Brings the tab to the front first, so the new bookmark is added to a pane that shows.
    GetOrCreateUserBookmarksPane(true)->AddUserBookmark(bookmark);
}

bool CChildFrame::event(QEvent* event)
{
    // Hidden and collapsed are separate states, so both are cleared to make the pane visible.
    if (event->type() == kPaneExpandEvent) {
        m_splitter->SetHidden(false);
        m_splitter->SetCollapsed(false);
        event->accept();
        return true;
    }
    if (event->type() == kPaneCollapseEvent) {
        m_splitter->SetCollapsed(true);
        // Unlike SetNavigationHidden, this moves the focus to the view wherever it was before.
        GetViewPane()->setFocus(Qt::OtherFocusReason);
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Matters only in split mode; with a single view the active view never changes.
    if (event->type() == QEvent::FocusIn && m_splitView &&
        (watched == m_view || watched == m_upperView)) {
        auto* view = static_cast<CDjVuView*>(watched);
        // A row closed to no height is not where the user works: the focus goes on to the
        // row that shows.
        CDjVuView* other = view == m_view ? m_upperView : m_view;
        // With the upper row at 0 and the lower at 400, focus on the upper goes to the lower. If
        // both are 0, as before the first layout, the row keeps the focus.
        if (view->height() == 0 && other->height() > 0) {
            // This causes a FocusIn on the other row, which passes through this filter again and
            // makes that row active. Returning true keeps the event from the closed row.
            other->setFocus(static_cast<QFocusEvent*>(event)->reason());
            return true;
        }
        // The event still goes on to the view below; the window only notes which row is in use and
        // directs its own focus there.
        m_activeView = view;
        setFocusProxy(view);
    }
    return QWidget::eventFilter(watched, event);
}

void CChildFrame::OnRowsMoved()
{
    // The divider closed the active row: the other one takes over, with the focus when the
    // closed row had it.
    CDjVuView* other = m_activeView == m_view ? m_upperView : m_view;
    // Acts only when the active row has shrunk to nothing and the other has height; otherwise
    // m_activeView stays.
    if (m_activeView->height() > 0 || other->height() == 0)
        return;
    // Read before the focus proxy changes, so that focus held by another widget, such as a
    // navigation pane, is not taken away.
    const bool hadFocus = m_activeView->hasFocus();
    m_activeView = other;
    setFocusProxy(other);
    if (hadFocus)
        other->setFocus(Qt::OtherFocusReason);
}

// m_mainFrame is a reference and cannot be reset, so m_mainFrameGone tells whether it may still be
// used. Once it is set, this and the similar forwarders below drop the call, and those that return
// a pointer give nullptr, which callers must expect.
void CChildFrame::AddToHistory(CDjVuView* view, bool closing)
{
    if (!m_mainFrameGone)
        m_mainFrame.AddToHistory(view, closing);
}

void CChildFrame::AddPageToHistory(CDjVuView* view, int page)
{
    if (!m_mainFrameGone)
        m_mainFrame.AddPageToHistory(view, page);
}

void CChildFrame::AddBookmarkToHistory(CDjVuView* view, const ViewPosition& position, bool force)
{
    if (!m_mainFrameGone)
        m_mainFrame.AddBookmarkToHistory(view, position, force);
}

void CChildFrame::ShowStatusNotice(const QString& text)
{
    if (!m_mainFrameGone)
        m_mainFrame.ShowStatusNotice(text);
}

void CChildFrame::ShowIdleStatus()
{
    if (!m_mainFrameGone)
        m_mainFrame.ShowIdleStatus();
}

IFindDialog* CChildFrame::GetFindDialog()
{
    return m_mainFrameGone ? nullptr : m_mainFrame.GetFindDialog();
}

QMenu* CChildFrame::CreatePageMenu(QWidget* parent)
{
    return m_mainFrameGone ? nullptr : m_mainFrame.CreatePageMenu(parent);
}

void CChildFrame::SetStatusMessage(const QString& text)
{
    if (!m_mainFrameGone)
        m_mainFrame.SetStatusMessage(text);
}

void CChildFrame::OpenLinkedDocument(const QString& path, const QString& fragment,
                                     bool addToHistory)
{
    if (!m_mainFrameGone)
        m_mainFrame.GetHost().OpenDocumentAt(path, fragment, addToHistory);
}

bool CChildFrame::IsActiveView(const CDjVuView* view) const
{
    // In split mode at most one of the two rows can pass this test.
    if (view != m_activeView)
        return false;
    // The main frame's current document window, which it keeps while the application is in
    // the background; a window not in the document area yet is on its own.
    const auto* subWindow = qobject_cast<const QMdiSubWindow*>(parentWidget());
    const QMdiArea* area = subWindow ? subWindow->mdiArea() : nullptr;
    return !area || area->currentSubWindow() == subWindow;
}

CFullscreenWnd* CChildFrame::GetFullscreenWnd()
{
    return m_mainFrameGone ? nullptr : m_mainFrame.GetFullscreenWnd();
}

CMagnifyWnd* CChildFrame::GetMagnifyWnd()
{
    return m_mainFrameGone ? nullptr : m_mainFrame.GetMagnifyWnd();
}

// Stops rendering in all rows, not just the active one, and the thumbnail workers if that pane
// exists. ResumeBackgroundWork undoes it for the same set.
void CChildFrame::PauseBackgroundWork()
{
    for (CDjVuView* view : GetViews())
        view->SetRenderingPaused(true);
    if (m_thumbnailsPane)
        m_thumbnailsPane->PauseWorkers();
}

void CChildFrame::ResumeBackgroundWork()
{
    for (CDjVuView* view : GetViews())
        view->SetRenderingPaused(false);
    if (m_thumbnailsPane)
        m_thumbnailsPane->ResumeWorkers();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // While full screen shows, no document window closes (the last one neither): the main
    // frame leaves full screen before it closes them.
    if (!m_mainFrameGone && m_mainFrame.IsFullscreenActive()) {
        // Ignoring the event refuses the close, and the window stays open with nothing changed.
        event->ignore();
        return;
    }
    event->accept();
    // Reached only when the close is accepted; a refused one leaves the flag as it was.
    m_closing = true;
    m_mainFrame.GetHost().SaveAllSettings();
}
