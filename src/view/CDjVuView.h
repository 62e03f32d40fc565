// SPDX-License-Identifier: GPL-3.0-or-later
// The page view: shows the pages of one document in one of four layouts at a zoom, paints them
// from bitmaps its render worker delivers, moves through the document by commands, keys, wheel
// and scroll bars, and carries out the zoom, layout, rotation and display-mode commands.
#pragma once

#include "AnnotationHover.h"
#include "CMyScrollView.h"
#include "COffscreenDC.h"
#include "Commands.h"
#include "DisplaySettings.h"
#include "FindAllRun.h"
#include "Geometry.h"
#include "MouseState.h"
#include "Observer.h"
#include "PageDeliverySlot.h"
#include "PageLayout.h"
#include "RefCount.h"
#include "ViewCursors.h"
#include "ViewPage.h"
#include "ViewPosition.h"
#include "ViewPreparation.h"
#include "ViewSelection.h"
#include "WheelAccumulator.h"
#include "WorkerSignals.h"

#include <QBasicTimer>
#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct Annotation;
struct AppSettings;
struct Bookmark;
class CDIB;
class CDjVuDoc;
class DecodedPage;
class DocumentSettings;
class DjVuSource;
class IViewHost;
class RenderWorker;
struct TextMatch;
struct TextZone;

/// The page view of a document window (and, with another kind, of the full-screen and
/// magnifier windows). It lays out the pages of its document's source from their page records
/// (reading the information of pages it is about to show), keeps at most one bitmap per page,
/// and after every change of position, size or settings tells its render worker which pages
/// to render, decode ahead or release. Results come back on the worker thread through
/// OnNotification and are installed on the window thread. Only the normal view writes its
/// changes to the application's defaults and the document's settings. Observers hear of page,
/// zoom and rotation changes and of the view getting the keyboard focus. Moves that the user
/// may want to retrace are recorded in the view history of its host (IViewHost), which also
/// tells whether it is the view the user works in. Main
/// thread, except OnNotification without a source. A bitmap on its way to the window thread
/// belongs to its posted event, which goes with the view when the view goes first; the bitmap
/// of a page the window thread waits for is handed over in the view's delivery slot instead.
class CDjVuView : public CMyScrollView, public CommandTarget, public Observer, public Observable
{
    Q_OBJECT

public:
    /// The kinds of view: their margins, whether they write settings, which jobs they ask for
    /// and how they paint their background.
    enum ViewKind
    {
        NormalView = 0,
        FullScreenView = 1,
        MagnifierView = 2,
    };

    /// A view of document (which outlives it), watching application for option changes
    /// (none: it hears of none), held by host (none: no history, always active), which
    /// outlives it.
    CDjVuView(CDjVuDoc* document, Observable* application, IViewHost* host,
              QWidget* parent = nullptr);
    ~CDjVuView() override;

    int GetViewKind() const { return m_kind; }
    /// Gives a full-screen or magnifier view, before its initial update, the state its window
    /// prepared: its kind, constants, layout, display, current page, zoom and mouse tool.
    void Prepare(const ViewPreparation& preparation);
    const LayoutMetrics& GetMetrics() const { return m_metrics; }
    IViewHost* GetHost() const { return m_host; }
    /// Lets the render worker use render instead of the page renderer (before the initial
    /// update; tests hold or fail renders with it).
    void SetPageRenderer(PageRenderFunction render);

    /// Creates the page records and the render worker, applies the defaults and the
    /// document's remembered view (a normal view; the others start as prepared), and shows the
    /// current page. Called once, when the view is first shown with its document.
    void OnInitialUpdate();
    bool IsInitialised() const { return m_initialised; }

    CDjVuDoc* GetDocument() const { return m_document; }
    /// Whether this is the view the user works in: a full-screen or magnifier view always, a
    /// normal view when its host says so.
    bool IsActiveView() const;
    DjVuSource* GetSource() const { return m_source.get(); }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    const ViewPage& GetPage(int page) const { return m_pages[static_cast<std::size_t>(page)]; }

    // Layout and zoom.

    /// Sets the zoom (type 0 custom with a percentage within 10 … 800, or a fit type), lays
    /// out keeping the view's top-left and notifies NOTE_ZOOM_CHANGED.
    void SetZoom(int zoomType, double zoom);
    int GetZoomType() const { return m_zoomType; }
    /// The zoom in percent: the custom zoom, or what the fit type gives the current page.
    double GetZoom() const;
    /// The percentage zoomType would give the current page (its spread in the facing layouts).
    double GetZoomForType(int zoomType) const;
    void ZoomIn();
    void ZoomOut();
    /// Asks for a custom zoom, starting from the zoom rounded down to hundredths, and sets it.
    void OnCustomZoomDialog();

    /// Switches the layout (0 single page, 1 continuous, 2 facing, 3 continuous facing),
    /// keeping the current page where it is in the window.
    void SetLayout(int layout);
    int GetLayout() const { return m_layout; }
    void ToggleFirstPageAlone();
    bool IsFirstPageAlone() const { return m_firstPageAlone; }
    /// Turns all pages by quarterTurns counter-clockwise and notifies NOTE_ROTATION_CHANGED.
    void Rotate(int quarterTurns);
    int GetRotation() const { return m_rotation; }
    void SetDisplayMode(int mode);
    int GetDisplayMode() const { return m_displayMode; }

    /// Recomputes the page rectangles and the document size. Anchor 0 keeps the point at the
    /// client's top-left where it is, 1 the point at its bottom-right (continuous layouts);
    /// both then ask for the bitmaps of the new layout; 2 neither anchors nor asks.
    void UpdateLayout(int anchor);
    /// The first page whose cell reaches below y (document coordinates); in the facing layouts
    /// the first page of its spread.
    int GetTopPage(int y) const;
    /// The current page (the first page of the current spread in the facing layouts).
    int GetCurrentPage() const;
    /// Takes the page now current, notifies NOTE_PAGE_CHANGED and, in the normal view, writes
    /// the reading position to the document's settings.
    void UpdateCurrentPage();
    /// The page under a point of the client area, or -1.
    int GetPageFromPoint(Point point) const;
    /// A point relative to the page image's top-left (screen pixels) in page coordinates.
    Point ScreenToPageCoords(int page, Point point, bool clip) const;
    /// A rectangle in page coordinates in document coordinates.
    Rect PageToScreenCoords(int page, const Rect& rect, bool clip) const;
    /// Gives the pages from y1 down to y2 (document coordinates) their real sizes, reading
    /// their information where needed, and lays out again if any changed. Upward walks from
    /// y2 up to y1 instead. Returns false when the document ends before y2 (downward only).
    bool EnsurePagesSized(int y1, int y2, bool upward = false);
    /// Sizes the pages a scroll from position by delta (document pixels) is about to show.
    void PrepareScroll(int position, int delta);

    // Navigation.

    /// No wait for GoToPage.
    static constexpr int kNoWait = -1;
    /// Flags of GoToBookmark: record the position left, record the position reached.
    enum HistoryFlags
    {
        HistoryBefore = 1,
        HistoryAfter = 2,
    };

    /// Shows page at the top of the window (the first page of its spread in the facing
    /// layouts) and asks for its bitmaps. With a wait (milliseconds) it waits that long at
    /// most for the page's bitmap; updateNow repaints before returning.
    void GoToPage(int page, int waitMs = kNoWait, bool updateNow = false);
    /// Shows page with offset (page coordinates) at the top-left of the window, or with
    /// margin a tenth of the client size inside it.
    void GoToPosition(int page, Point offset, bool margin);
    /// Goes to a page or a position (with its zoom), recording history as flags say.
    void GoToBookmark(const ViewPosition& position, int flags);
    /// Goes to page, recording the position left and the page reached in the view history.
    void GoToPageWithHistory(int page);
    /// Follows a link (UTF-8), recording history as flags say (HistoryBefore also before
    /// another document opens, HistoryAfter asks it for the target): "#" with a page number
    /// counted from 1, with a signed step from the current page, or with a page name; a page
    /// name alone; an existing DjVu file (this one or another) with such a "#" target or none;
    /// a web or mail address for the user's programs. Anything else is refused with a message.
    void FollowLink(const std::string& link, int flags);
    /// The page at the top of the view and the point of it at the view's top-left.
    ViewPosition GetCurrentPosition() const;
    /// Scrolls by (dx, dy), sizing the pages about to come into view first.
    void ScrollBy(int dx, int dy) override;
    /// The keyboard auto-scroll: whether it runs, and its speed in pixels per tick.
    bool IsAutoScrollMode() const { return m_autoScrollTimer.isActive(); }
    int GetAutoScrollSpeed() const { return m_autoScrollSpeed; }
    /// One tick of the keyboard auto-scroll (its timer's, every 80 ms while it runs).
    void OnAutoScrollTick();
    /// Scrolling while a mouse tool drags: from StartDragScroll to EndDragScroll the view
    /// scrolls every 100 ms toward each side where the pointer has left the client area.
    void StartDragScroll();
    void EndDragScroll();
    bool IsDragScrolling() const { return m_dragScrollTimer.isActive(); }
    /// One tick of the scrolling during a drag.
    void OnDragScrollTick();

    // Painting and page bitmaps.

    /// Re-plans the render worker's queue for the pages in and around the view.
    void UpdateVisiblePages();
    /// Repaints the visible part of the page's cell; false when the page is not on screen.
    bool InvalidatePage(int page);
    /// Deletes every page bitmap.
    void DropAllBitmaps();
    /// Takes the page information other has and this view has not yet; true when pages became
    /// known here (the caller lays out again).
    bool MergePageInfo(const CDjVuView& other);
    /// Gives every page without a bitmap here other's bitmap of it: a copy, or with copy false
    /// the bitmap itself, which other loses. The pages count as arrived.
    void TakeBitmaps(CDjVuView& other, bool copy);
    /// Pauses the render worker (nothing is asked for meanwhile), or resumes it, lays out again
    /// keeping the top-left, asks for the bitmaps and repaints.
    void SetRenderingPaused(bool paused);
    /// Whether every page in the client area shows the bitmap of its display size (or has
    /// failed).
    bool AreVisiblePagesRendered() const;
    /// Lets a view that is not the active one render the stale bitmaps of the pages it shows
    /// again, from now until it is resized, hidden or becomes the active view. The main frame
    /// calls it once the active view has rendered what it shows.
    void RenderStaleVisiblePages();
    /// Whether the render worker has no job queued or being done.
    bool IsRenderingIdle() const;
    /// The size of the bitmap that shows page sharp: its display size in device pixels of
    /// the screen the view is on (the layout itself stays in logical pixels).
    Size GetSharpSize(int page) const;
    /// Whether page has a bitmap of GetSharpSize.
    bool HasSharpBitmap(int page) const;
    /// The device pixels per logical pixel the view's bitmaps are asked for.
    double GetDevicePixelRatio() const { return m_devicePixelRatio; }

    // Links and user highlights (CDjVuView_Links.cpp).

    /// The link or user highlight under a point of the client area: of the page whose image
    /// (with frame and shadow) holds it, the user highlights first, then the links, each in
    /// order; the first whose bounds and one of whose areas hold the point on screen.
    AnnotationHit HitTestAnnotation(Point point) const;
    /// Makes the record under point ((-1, -1): none) the hovered one: a change repaints both
    /// records, hides the tip and, in the normal view, shows the new record's url in the status
    /// bar (or its idle text). The cursor follows.
    void UpdateHover(Point point);
    const AnnotationHit& GetHover() const { return m_hover.Hovered(); }
    /// Draws a link or user highlight of page (document coordinates): its border while hovered,
    /// while Shift is held in the focused view or always when it is not hidden while inactive,
    /// then its fill.
    void DrawAnnotation(QPainter& dc, const Annotation& annotation, int page, bool hovered);

    // User highlights and bookmarks (CDjVuView_Annotations.cpp).

    /// The user highlight under the pointer when the page context menu opened, while its
    /// command runs; none otherwise.
    const AnnotationHit& GetContextHighlight() const { return m_contextHighlight; }
    /// The bookmark command would make from the view now: of the selection, else of the
    /// context highlight, else of the position at the window's top-left (title as made).
    Bookmark MakeBookmark();

    // Mouse tools and selections.

    /// Sets the mouse tool (a MouseTool); the normal view keeps the tools up to the zoom tool
    /// in the "mode" setting for new views.
    void SetMouseTool(int tool);
    int GetMouseTool() const { return m_mouse.tool; }
    /// What the mouse drags now.
    DragKind GetDragKind() const { return m_mouse.drag; }
    /// The text position (byte offset into page's text) that a point of the client area stands
    /// for; 0 when the page has no text. Reads the page's text when the view has not got it.
    int GetTextPosition(int page, Point point);
    /// Selects the zones of [from, to) of page's text (to = -1: to its end) instead of what the
    /// page had selected; changed is set when the page's information had to be read (the
    /// caller then lays out again).
    void SelectTextRange(int page, int from, int to, bool& changed);
    /// Clears the text selected on page, or with -1 every selection, the rectangle's too.
    void ClearSelection(int page = -1);
    bool HasTextSelection() const { return m_textSelected; }
    const RectSelection& GetRectSelection() const { return m_rectSelection; }
    /// The selected text, or the whole text of the document, page after page with the line
    /// ends as CR LF. With a limit of 0 or more the pages stop once the text is that long.
    QString GetText(bool selectionOnly, int limit = -1);
    /// The page under the last context-menu request while its command runs, else -1.
    int GetContextPage() const { return m_contextPage; }
    /// The file name an export of page (0-based) proposes: "p0001.bmp", "p0013-sel.bmp" for a
    /// selection; the number widens beyond four digits.
    static QString ExportFileName(int page, bool selection);
    /// The magnifier window (CDjVuView_FullScreen.cpp): shown at a magnifier press, following the
    /// mouse while it drags (the wheel changing its zoom), hidden when the drag ends.
    void StartMagnifier();
    void UpdateMagnifier();
    void EndMagnifier();
    /// The full-screen view leaves full screen; returns the normal view it came from (none
    /// for the other kinds, which do nothing).
    CDjVuView* LeaveFullScreen();
    /// Whether the full-screen view has hidden the idle pointer.
    bool IsPointerHidden() const;

    // Find.

    /// Selects [start, end) of page's text as the search result the user chose, bringing it
    /// into sight, with the positions before and after in the view history.
    void SelectSearchResult(int page, int start, int end);
    /// Whether a match (the zones of page's text it covers) can be seen whole: its page is
    /// shown, it lies inside the client area and the find dialog does not cover it.
    bool IsMatchVisible(int page, const std::vector<const TextZone*>& zones) const;
    /// Scrolls a match into sight, going to its page first where only one page (spread) is
    /// shown, and keeps it clear of the find dialog.
    void EnsureVisible(int page, const std::vector<const TextZone*>& zones);
    /// Whether a find all runs in this view.
    bool IsFindAllRunning() const { return m_findAll.has_value(); }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

    // The application's option changes (main thread), and the render worker's results (on the
    // worker thread, without a source), which are only posted on to the window thread.
    void OnNotification(Observable* source, const Message* message) override;

protected:
    // The render worker's posted results, among all other events of the view.
    bool event(QEvent* event) override;
    // Events of the client area: the tip asked for and the pointer leaving (window thread).
    bool viewportEvent(QEvent* event) override;
    // The view is shown: its tips show also while its window is inactive.
    void showEvent(QShowEvent* event) override;
    // The layout timer, every 100 ms after the initial update, the keyboard auto-scroll's
    // timer, every 80 ms while it runs, the drag-scroll timer, every 100 ms during a drag, and
    // the zero-interval timer of a find all.
    void timerEvent(QTimerEvent* event) override;
    // Keys pressed while the view has the keyboard focus.
    void keyPressEvent(QKeyEvent* event) override;
    // Wheel turns over the view or its scroll bars.
    void wheelEvent(QWheelEvent* event) override;
    // The keyboard focus comes or goes.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The mouse over the client area (window thread; positions in client coordinates). A
    // double click replaces the second press.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The context-menu request: X11 sends the mouse's at the press (the view shows its menu at
    // the release instead), the keyboard's for the Menu key (Shift+F10 comes as a key).
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The user works a scroll bar (window thread).
    void OnScrollBarAction(Qt::Orientation orientation, int action) override;
    // Paint requests of the client area (window thread).
    void OnDraw(QPainter& dc, const Rect& clip) override;
    // The window or its client area changed size (window thread).
    void OnSize() override;
    // The scroll bars, the wheel or the keys moved the view (window thread).
    void OnScrolled() override;

private:
    /// A place in the document: the point offset pixels from page's image origin, which is
    /// pagePoint in page coordinates while the page is displaySize large.
    struct Place
    {
        int page = 0;
        Point offset;
        Point pagePoint;
        Size displaySize;
    };
    /// The place at the client's top-left corner (anchor 0) or bottom-right corner (anchor 1).
    Place PlaceAtCorner(int anchor) const;
    /// Remembers the place the view was sent to for the client's top-left (offset pixels from
    /// page's image origin; pagePoint when the caller knows it exactly), kept while only
    /// layouts move the view: a place the scroll range cannot reach yet (a window still
    /// getting its size, pages still without their sizes) is reached once it can. Continuous
    /// layouts only.
    void WantPlace(int page, Point offset, std::optional<Point> pagePoint = std::nullopt);
    /// The zoom and client area the layout computes with now.
    ZoomParams CurrentZoomParams() const;
    /// The page as the layout sees it: its size turned by the view's rotation.
    PageShape ShapeOf(int page) const;
    Size RotatedSize(int page) const;
    Size OwnSize(int page) const;
    int TotalRotationOf(int page) const;
    /// One layout pass over the current client area; sets the scroll sizes.
    void LayoutPass();
    /// Reads the page's information when the view does not know it yet and recomputes its
    /// display size (its spread's in continuous facing); true when the page had been laid
    /// out without its information, so the layout must be recomputed.
    bool ResolvePageSize(int page);
    /// The pages [begin, end) whose cells may reach into the rows from top to bottom (document
    /// coordinates): found by bisection while the cells are stacked by y, else every page.
    std::pair<int, int> PagesInRows(int top, int bottom) const;
    /// The pages a plan around current must see (ascending): the first, the last and the
    /// current page, the pages near the view, the pages looked after and, of every block of
    /// pages that may lack information, the pages whose information job it would queue.
    std::vector<int> PagesToPlan(int current);
    /// Adds to pages, of each information block that may lack information, its first and last
    /// page without it and those nearest to the pages [low, high] on either side.
    void AddPagesWithoutInfo(int low, int high, std::vector<int>& pages);
    /// The page may have a bitmap or result here or a decoded page held for the view.
    void LookAfter(int page) { m_lookedAfter.insert(page); }
    /// The display height of the page, or of the taller page of its spread.
    int UnitHeight(int page) const;
    int NextUnit(int page) const;
    int PreviousUnit(int page) const;
    /// Sizes the pages in view, or the last screen when the document ends before.
    void SizeVisibleRange();
    /// After a layout change: shows page again at distance from the window's top.
    void KeepPageAt(int page, int distance);
    /// Writes the page at the window's top and the offset within it to the document's
    /// settings.
    void WriteReadingPosition();
    /// Reads the page's information from the source when the view does not know it yet.
    void ReadPageInfo(int page);

    bool WritesSettings() const { return m_kind == NormalView; }

    // The full-screen and magnifier kinds (CDjVuView_FullScreen.cpp).
    /// Command 32858: a normal view goes full screen, the full-screen view leaves it.
    void ToggleFullScreen();
    /// A copy of the magnified view's bitmap of page when this magnifier view has none.
    void BorrowBitmap(int page);
    /// Mouse activity at global (a move when move is set): the full-screen view shows its
    /// pointer again.
    void OnMouseActivity(QPoint global, bool move);
    /// The layout timer's tick: the full-screen view hides the idle pointer.
    void HideIdlePointer();
    /// The wheel during the magnifier drag steps the magnifier's zoom by notches.
    void StepMagnifierZoom(int notches);
    /// Whether the view shows over full screen: the full-screen view, or a magnifier of it.
    bool IsOverFullScreen() const;
    /// What the normal view writes when the user changes how it shows the document: field of
    /// the document's settings (when it has them) takes value, and so does the application's
    /// default for new views when one is given (T is int, double or bool). The other kinds
    /// write nothing.
    template <class T>
    void WriteSetting(T DocumentSettings::*field, T value, T AppSettings::*defaults = nullptr);
    ColorRef BackgroundColor() const;
    void DrawPage(QPainter& dc, int page, const Rect& clip);
    /// Takes the window's device pixel ratio; a change asks for the pages in sight again.
    void CheckDevicePixelRatio();
    /// The information of count pages from page on is known to the source now.
    void OnPageInfoArrived(int page, bool withBitmap, int count = 1);
    /// Asks for a layout by the layout timer, starting it when it is not running.
    void ScheduleLayout();
    void StartLayoutTimer();
    void OnPageBitmapArrived(int page, std::unique_ptr<CDIB> bitmap);
    void OnOptionsChanged();
    /// Drops every bitmap and the result being made, and asks for the bitmaps again.
    void RenderAgain();
    /// Installs a result taken from the delivery slot.
    void InstallDelivery(PageDeliverySlot::Delivery delivery);
    /// Whether a bitmap made with this rotation, display mode and settings shows the pages as
    /// the view shows them now.
    bool IsCurrentLook(int rotate, int displayMode, const DisplaySettings& settings) const;

    // Navigation (CDjVuView_Navigation.cpp).
    /// The top-left margin of a page in the continuous layouts: the gap above it and its frame.
    int GapAbove(int page) const;
    /// Whether the view can move back (toward the first page) or on (toward the last).
    bool CanGoBack() const;
    bool CanGoOn() const;
    /// The page after (before) the current one, or its spread; may be out of range.
    int NextPageIndex() const;
    int PreviousPageIndex() const;
    void OnNextPage();
    void OnPreviousPage();
    void OnFirstPage();
    void OnLastPage();
    void OnGoToPageDialog();
    /// Turns to the next page if there is one; false otherwise.
    bool TurnToNextPage();
    /// Turns to the previous page if there is one and shows it at its bottom in single page
    /// and facing; false when there is none.
    bool TurnToPreviousPageBottom();
    /// Scrolls by (delta) pixels along one axis, preparing the pages in the continuous layouts;
    /// whether the view moved.
    bool ScrollVertically(int delta);
    bool ScrollHorizontally(int delta);

    /// Goes to page (clamped to the document) for a link, recording history as flags say.
    void GoToLinkPage(long long page, int flags);
    /// FollowLink without its guard against faults of our own.
    void FollowLinkText(const std::string& link, int flags);
    /// The hover at the pointer after the view moved under it (not during a drag or the
    /// middle-button auto-scroll).
    void RefreshHover();
    /// The links of page, then its user highlights.
    void DrawAnnotations(QPainter& dc, int page);
    /// Repaints a record's bounds on page when the page is shown.
    void InvalidateAnnotation(const Annotation& annotation, int page);
    /// The record is about to go: the hover, its tip and the link press let go of it now.
    void ForgetAnnotation(const Annotation* annotation);

    // User highlights and bookmarks (CDjVuView_Annotations.cpp).
    bool OnAnnotationCommand(int id);
    bool OnUpdateAnnotationCommand(int id, CommandState& state);
    /// A highlight added to or removed from the document's settings (the record still exists).
    void OnHighlightChanged(const Message* message);
    /// Creates highlights of the selection with the look the user chooses.
    void OnHighlightSelection();
    void OnEditHighlight();
    void OnDeleteHighlight();
    void OnAddBookmark();
    /// The stored context highlight, none when it is gone.
    Annotation* FindContextHighlight() const;
    /// A bookmark to the top-left corner of the highlight's bounds on page.
    static Bookmark MakeHighlightBookmark(const Annotation& highlight, int page);
    /// Appends bookmark to the document's bookmarks and shows it in the user-bookmark pane.
    void AppendBookmark(Bookmark bookmark);

    // Keyboard and wheel (CDjVuView_Input.cpp).
    void SetAutoScrollMode(bool on);
    /// One wheel notch or the part of one (angle delta in eighths of a degree).
    bool OnWheel(int delta, Qt::KeyboardModifiers modifiers);

    // Mouse (CDjVuView_Mouse.cpp).
    bool OnMouseCommand(int id);
    bool OnUpdateMouseCommand(int id, CommandState& state);
    void OnKeyState(int key, bool down);
    void OnLeftDown(Point point, QPoint screen, Qt::MouseButtons buttons);
    void OnRightDown(Point point, QPoint screen, Qt::MouseButtons buttons);
    void StartDrag(DragKind kind);
    void StartHandDrag(Point point, QPoint screen);
    /// Moves the drag in progress to point (screen: the same point in screen coordinates).
    void ContinueDrag(Point point, QPoint screen);
    void OnHandDrag(QPoint screen);
    void OnTextDrag(Point point);
    void OnRectDrag(Point point);
    /// Ends the drag in progress; returns what it was.
    DragKind EndDrag();
    void OnDoubleClick(Point point);
    /// The page context menu at a point of the client area (screen: the same point on the
    /// screen), or for the keyboard at the client's top-left corner.
    void ShowContextMenu(Point point, QPoint screen, bool fromKeyboard = false);
    void ShowKeyboardContextMenu();
    /// Shows the cursor that fits the situation with the pointer at point.
    void UpdateCursor(Point point);
    void UpdateCursor();
    bool DocumentFits() const;
    /// The page whose image, widened by its frame lines and by its shadow on the right and
    /// bottom, holds a point of the client area, or -1.
    int GetPageFromImagePoint(Point point) const;
    /// A point of the client area in page coordinates of page (clipped to the page).
    Point ClientToPageCoords(int page, Point point) const;

    // Selections (CDjVuView_Selection.cpp).
    /// Reads the page's information and text when the view lacks them (with the wait
    /// cursor); true when the information had to be read, which marks the layout dirty.
    bool LoadPageText(int page);
    void UpdateTextSelected();
    /// The rectangle selection on screen (document coordinates), frame included.
    Rect RectSelectionArea() const;
    void InvalidateRectSelection();
    void DrawSelections(QPainter& dc, const std::vector<int>& pages, const Rect& clip);
    void OnCopy();
    void CopyRectSelection();
    void ZoomToSelection();
    /// The pages painted for an area (document coordinates), in page order.
    std::vector<int> PagesInArea(const Rect& area) const;
    /// The decoded page rendered at size (display orientation) in the view's display
    /// settings, mode and rotation.
    std::unique_ptr<CDIB> RenderAsShown(int page, const DecodedPage* decoded, Size size) const;
    /// A message box with the error icon over the view.
    void ShowErrorBox(int text);

    // Page information and export (CDjVuView_Export.cpp).
    bool OnExportCommand(int id);
    bool OnUpdateExportCommand(int id, CommandState& state);
    void OnPageInformation();
    /// Exports the context page, or with selection the rectangle selection, as a bitmap file.
    void OnExportPage(bool selection);

    // Find (CDjVuView_Find.cpp).
    bool OnFindCommand(int id);
    /// What the find dialog asks to find (with its match case), ending the find all in
    /// progress; none without a dialog, and with a beep for an empty text.
    std::optional<std::string> StartSearch(bool& matchCase);
    /// Selects the next match of the dialog's text after the first selection, or at or below
    /// the window's top on the current page.
    void OnFindNext();
    /// Starts listing every match of the dialog's text in the search-results pane.
    void OnFindAll();
    /// Searches the pages of one slice of the find all in progress.
    void FindAllSlice();
    /// Ends the find all in progress, completed or cancelled, and reports what it found.
    void EndFindAll(bool completed);
    /// The page's text as a search reads it: the view's when it has it, else the source's
    /// without zones. infoRead is set when the page's information had to be read.
    std::string SearchText(int page, bool& infoRead);
    /// Whether the match qualifies as found: it has zones to select and, unless fromSelection,
    /// on the start page its top is not above the window's.
    bool AcceptMatch(int page, const TextMatch& match, bool onStartPage, bool& infoRead);
    /// The bounding rectangle of zones of page in document coordinates.
    Rect MatchBounds(int page, const std::vector<const TextZone*>& zones) const;
    /// Whether page is shown in the single-page and facing layouts (always in the others).
    bool IsPageShown(int page) const;
    /// The find dialog's window in client coordinates while it is shown.
    std::optional<Rect> FindDialogArea() const;
    /// Lays out again and repaints when page information arrived during a search.
    void RedoLayout();

    CDjVuDoc* const m_document;
    IViewHost* const m_host;
    RefPtr<DjVuSource> m_source;
    Observable* m_application = nullptr;
    RenderWorker* m_worker = nullptr; // deletes itself after Stop
    PageRenderFunction m_render;

    int m_kind = NormalView;
    LayoutMetrics m_metrics;
    int m_layout = Continuous;
    bool m_firstPageAlone = false;
    int m_zoomType = ZoomFitPage;
    double m_zoom = 100.0;
    int m_rotation = 0;
    int m_currentPage = -1;
    int m_dpiX = 96;
    int m_dpiY = 96;
    Size m_documentSize;
    bool m_layoutDirty = false; // a layout waits for m_layoutTimer
    bool m_inLayout = false;
    std::optional<Place> m_wantedPlace; // the continuous layouts' place to keep at the top-left
    bool m_initialised = false;
    bool m_renderStaleVisible = false; // see RenderStaleVisiblePages
    std::vector<ViewPage> m_pages;
    bool m_cellsByY = false; // the last layout stacked the cells by y (continuous layouts)
    // The pages that may have a bitmap or a result here, or a decoded page held for the view:
    // a plan sees them besides the pages near the view. A page leaves when a plan finds none of
    // these; a hold taken after that check comes with a result that brings the page back,
    // except when the result of the job in progress was rejected (m_holdMayBeUnseen: then no
    // page leaves until the worker has been seen idle).
    std::set<int> m_lookedAfter;
    bool m_holdMayBeUnseen = false;
    std::vector<bool> m_blockMayLackInfo; // per information block of pages

    DisplaySettings m_displaySettings;
    int m_displayMode = Color;
    COffscreenDC m_offscreen;
    double m_devicePixelRatio = 1.0;
    bool m_ratioChanged = false; // the next plan renders only the stale pages in sight
    QBasicTimer m_layoutTimer;
    PageDeliverySlot m_delivery;

    QBasicTimer m_autoScrollTimer;
    QBasicTimer m_dragScrollTimer;
    int m_autoScrollSpeed = 0; // pixels per tick of the keyboard auto-scroll
    WheelAccumulator m_wheel;

    MouseState m_mouse;
    AnnotationHover m_hover;
    ViewCursor m_cursor = ViewCursor::Arrow;
    RectSelection m_rectSelection;
    bool m_textSelected = false; // some page has a text selection
    int m_contextPage = -1;
    AnnotationHit m_contextHighlight;

    std::optional<FindAllRun> m_findAll;
    SpecialViewState m_special;
};
