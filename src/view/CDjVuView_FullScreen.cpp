// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's full-screen and magnifier kinds: the state their windows prepare, what they
// take from the normal view, entering and leaving full screen, the magnifier drag and the idle
// pointer of the full-screen view.
#include "CDIB.h"
#include "CDjVuView.h"
#include "CFullscreenWnd.h"
#include "CMagnifyWnd.h"
#include "IViewHost.h"
#include "RenderWorker.h"
#include "ViewLog.h"

#include <QCursor>
#include <chrono>

namespace {

/// Milliseconds of the monotonic clock the idle pointer is timed by.
std::int64_t Now()
{
    // A steady clock does not jump when the system time is set. Its start is arbitrary, so only
    // differences between two values mean anything.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Has an effect only before the view is initialised; later calls are ignored. An invalid layout,
// display mode or zoom type falls back to a default instead of being stored.
void CDjVuView::Prepare(const ViewPreparation& preparation)
{
    if (m_initialised)
        return;
    m_kind = preparation.kind;
    m_metrics = preparation.metrics;
    m_layout = IsValidLayout(preparation.layout) ? preparation.layout : Continuous;
    m_firstPageAlone = preparation.firstPageAlone;
    m_displayMode = IsValidDisplayMode(preparation.displayMode) ? preparation.displayMode : Color;
    // Brings any number of quarter turns into 0 to 3. In C++ the remainder of a negative number is
    // negative, hence the added 4: -1 becomes 3, and 5 becomes 1.
    m_rotation = ((preparation.rotation % 4) + 4) % 4;
    m_currentPage = preparation.currentPage;
    m_zoomType = IsValidZoomType(preparation.zoomType) ? preparation.zoomType : ZoomFitPage;
    m_zoom = std::clamp(preparation.zoom, kMinZoom, kMaxZoom);
    m_mouse.tool = preparation.mouseTool;
    m_special.magnified = preparation.magnified;
    SetScrollBarsHidden(preparation.scrollBarsHidden);
}

// Fills in the pages this view has not read yet and leaves the others alone. Pages are matched by
// index, so differing page counts rule a merge out. True means that sizes may have changed and a
// layout is worthwhile.
bool CDjVuView::MergePageInfo(const CDjVuView& other)
{
    if (other.GetPageCount() != GetPageCount())
        return false;
    bool learned = false;
    for (int page = 0; page < GetPageCount(); ++page) {
        PageRecord& info = m_pages[static_cast<std::size_t>(page)].info;
        const PageRecord& theirs = other.GetPage(page).info;
        if (info.infoLoaded || !theirs.infoLoaded)
            continue;
        info.Merge(theirs);
        learned = learned || info.infoLoaded;
    }
    return learned;
}

// Bitmaps this view already has are kept. With copy the other view keeps its own; without it they
// move over, and the other view has to render those pages again to show them.
void CDjVuView::TakeBitmaps(CDjVuView& other, bool copy)
{
    if (other.GetPageCount() != GetPageCount())
        return;
    for (int page = 0; page < GetPageCount(); ++page) {
        ViewPage& mine = m_pages[static_cast<std::size_t>(page)];
        ViewPage& theirs = other.m_pages[static_cast<std::size_t>(page)];
        if (mine.bitmap || !theirs.bitmap || !theirs.bitmap->HasBitmap())
            continue;
        if (copy) {
            mine.bitmap = CDIB::CreateCopy(*theirs.bitmap);
        } else {
            mine.bitmap = std::move(theirs.bitmap);
            // The flag must not claim a bitmap that has just been moved away.
            theirs.bitmapArrived = false;
        }
        // A copy that could not be made leaves the page to its render.
        mine.bitmapArrived = mine.bitmap && mine.bitmap->HasBitmap();
        if (!mine.bitmapArrived)
            mine.bitmap.reset();
        LookAfter(page);
    }
}

void CDjVuView::SetRenderingPaused(bool paused)
{
    if (!m_worker)
        return;
    if (paused) {
        m_worker->Pause();
        return;
    }
    // The layout and repaint follow the resume, so they run with the worker active again.
    m_worker->Resume();
    UpdateLayout(0);
    viewport()->update();
}

void CDjVuView::BorrowBitmap(int page)
{
    const CDjVuView* magnified = m_special.magnified;
    if (m_kind != MagnifierView || !magnified || magnified->GetPageCount() != GetPageCount())
        return;
    ViewPage& mine = m_pages[static_cast<std::size_t>(page)];
    const ViewPage& theirs = magnified->GetPage(page);
    if (mine.bitmap || !theirs.bitmap || !theirs.bitmap->HasBitmap())
        return;
    // Copied, not moved, because the magnified view goes on showing its own. The page index must
    // be valid, as it is used unchecked above.
    mine.bitmap = CDIB::CreateCopy(*theirs.bitmap);
    mine.bitmapArrived = mine.bitmap && mine.bitmap->HasBitmap();
    if (!mine.bitmapArrived)
        mine.bitmap.reset();
    LookAfter(page);
}

bool CDjVuView::IsOverFullScreen() const
{
    if (m_kind == FullScreenView)
        return true;
    const CDjVuView* magnified = m_special.magnified;
    // A magnifier opened from the full-screen view counts as being over full screen as well.
    return m_kind == MagnifierView && magnified && magnified->GetViewKind() == FullScreenView;
}

void CDjVuView::ToggleFullScreen()
{
    CFullscreenWnd* window = m_host ? m_host->GetFullscreenWnd() : nullptr;
    if (!window)
        return;
    if (m_kind == FullScreenView) {
        window->Close();
        return;
    }
    if (m_kind != NormalView || window->IsShown() || m_pages.empty())
        return;
    // A drag still in progress would otherwise be left hanging in a view that the new window
    // covers.
    EndDrag();
    // No pointer to the new view is kept here; it is reached through the window from now on.
    window->Show(*this, new CDjVuView(m_document, m_application, m_host));
}

CDjVuView* CDjVuView::LeaveFullScreen()
{
    CFullscreenWnd* window = m_host ? m_host->GetFullscreenWnd() : nullptr;
    if (m_kind != FullScreenView || !window || window->GetView() != this)
        return nullptr;
    // Fetched before closing, and nothing of this view is used afterwards, since closing may end
    // it. The result is null if the window shows another view.
    CDjVuView* owner = window->GetOwner();
    window->Close();
    return owner;
}

void CDjVuView::StartMagnifier()
{
    CMagnifyWnd* window = m_host ? m_host->GetMagnifyWnd() : nullptr;
    // A magnifier cannot be magnified in turn, but normal and full-screen views both can.
    if (!window || m_kind == MagnifierView || m_pages.empty())
        return;
    window->Show(*this, new CDjVuView(m_document, m_application, m_host), QCursor::pos());
}

void CDjVuView::UpdateMagnifier()
{
    // A missing window or a refused move ends the drag, so it does not go on without a magnifier.
    CMagnifyWnd* window = m_host ? m_host->GetMagnifyWnd() : nullptr;
    if (!window || !window->MoveTo(QCursor::pos()))
        EndDrag();
}

void CDjVuView::EndMagnifier()
{
    if (CMagnifyWnd* window = m_host ? m_host->GetMagnifyWnd() : nullptr)
        window->Hide();
}

void CDjVuView::StepMagnifierZoom(int notches)
{
    if (CMagnifyWnd* window = m_host ? m_host->GetMagnifyWnd() : nullptr)
        window->StepZoom(notches);
}

// With move false the position is ignored and the call counts as activity in itself, which
// HideIdlePointer uses to bring the pointer back.
void CDjVuView::OnMouseActivity(QPoint global, bool move)
{
    if (m_kind != FullScreenView)
        return;
    // The view's timer hides the pointer once the mouse is idle.
    StartLayoutTimer();
    const bool show =
        move ? m_special.cursor.MovedTo(global, Now()) : m_special.cursor.Activity(Now());
    // HideIdlePointer blanks the viewport's cursor without touching m_cursor, so the last shape
    // can be restored from it before UpdateCursor works out the present one.
    if (show) {
        // The cursor the situation calls for comes back.
        viewport()->setCursor(MakeCursor(m_cursor));
        UpdateCursor();
    }
}

void CDjVuView::HideIdlePointer()
{
    if (m_kind != FullScreenView)
        return;
    // The pointer may vanish only while the view has the focus and no drag, automatic scrolling or
    // context menu needs it.
    const bool allowed = hasFocus() && m_mouse.drag == DragKind::None && !IsAutoScrolling() &&
                         !IsAutoScrollMode() && m_contextPage < 0;
    // A pointer hidden earlier comes back as soon as hiding is no longer allowed, without waiting
    // for the mouse to move.
    if (!allowed && m_special.cursor.IsHidden())
        OnMouseActivity(QCursor::pos(), false);
    if (m_special.cursor.Tick(Now(), allowed))
        viewport()->setCursor(Qt::BlankCursor);
}

bool CDjVuView::IsPointerHidden() const
{
    return m_special.cursor.IsHidden();
}
