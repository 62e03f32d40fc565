// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's view history: what the page views record, and going back and forward.
#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "PathIdentity.h"

namespace {

/// An entry for view's document, made where the view is now.
HistoryEntry EntryOf(CDjVuView* view, const ViewPosition& target)
{
    return {view->GetDocument()->GetPathName(), target, view->GetCurrentPosition()};
}

bool CanRecord(const CDjVuView* view)
{
    return view && view->GetDocument() && view->GetPageCount() > 0;
}

} // namespace

void CMainFrame::AddToHistory(CDjVuView* view, bool closing)
{
    if (!CanRecord(view))
        return;
    const ViewPosition position = view->GetCurrentPosition();
    m_history.Add({view->GetDocument()->GetPathName(), position, position}, false, closing);
}

void CMainFrame::AddPageToHistory(CDjVuView* view, int page)
{
    if (CanRecord(view))
        m_history.Add(EntryOf(view, ViewPosition::ForPage(page)), false, false);
}

void CMainFrame::AddBookmarkToHistory(CDjVuView* view, const ViewPosition& position, bool force)
{
    if (CanRecord(view))
        m_history.Add(EntryOf(view, position), force, false);
}

bool CMainFrame::OnHistoryCommand(int id)
{
    std::optional<ViewHistory::Step> step;
    if (id == ID_VIEW_BACK)
        step = m_history.Back();
    else if (id == ID_VIEW_FORWARD)
        step = m_history.Forward();
    else
        return false;
    if (step)
        GoToHistoryEntry(step->entry, step->left);
    return true;
}

bool CMainFrame::OnUpdateHistoryCommand(int id, CommandState& state)
{
    if (id == ID_VIEW_BACK)
        state.enabled = m_history.CanGoBack();
    else if (id == ID_VIEW_FORWARD)
        state.enabled = m_history.CanGoForward();
    else
        return false;
    return true;
}

void CMainFrame::GoToHistoryEntry(const HistoryEntry& entry,
                                  const std::optional<HistoryEntry>& left)
{
    CChildFrame* frame = nullptr;
    for (CChildFrame* open : GetChildFrames()) {
        if (IsSameFile(open->GetDocument()->GetPathName(), entry.document)) {
            frame = open;
            break;
        }
    }
    if (!frame) {
        // A document closed since: it opens again, without a history entry of its own. One
        // that cannot be opened is skipped (the history has moved already).
        CDjVuDoc* document = m_host.OpenDocumentAt(entry.document, QString(), false);
        for (CChildFrame* open : GetChildFrames()) {
            if (document && open->GetDocument() == document)
                frame = open;
        }
        if (!frame)
            return;
    }
    // Full screen shows the entry of its own document; another document leaves it first.
    if (CDjVuView* fullScreen = GetFullscreenViewOf(frame)) {
        fullScreen->GoToBookmark(entry.target, 0);
        return;
    }
    ActivateChildFrame(frame);
    CDjVuView* view = frame->GetDjVuView();
    if (!view)
        return;
    // Leaving a position that came with a zoom restores the zoom from before.
    if (left && left->target.hasZoom)
        view->SetZoom(left->target.previousZoomType, left->target.previousZoom);
    view->GoToBookmark(entry.target, 0);
}
