// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's mouse: the tools and their commands, presses, drags and clicks, the cursor,
// the keys that change a tool while they are held, and the page context menu.
#include "AppSettings.h"
#include "CDjVuView.h"
#include "CommandIds.h"
#include "DocumentSettings.h"
#include "IViewHost.h"
#include "PageMenu.h"
#include "ViewClipboard.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <memory>

namespace {

// The virtual key numbers of the key-state notifications.
constexpr int kShiftKey = 16;
constexpr int kControlKey = 17;

// QPointF::toPoint rounds to the nearest whole pixel, so (10.6, 3.2) becomes (11, 3).
Point ToPoint(QPointF position)
{
    const QPoint p = position.toPoint();
    return {p.x(), p.y()};
}

} // namespace

// A number outside ToolHand to ToolFullScreenClicks is ignored and the present tool stays, so both
// must remain the ends of the tool range. The choice goes to the application settings only from a
// view that writes them, and only for a tool that counts as stored; a temporary tool therefore
// doesn't replace the user's saved one.
void CDjVuView::SetMouseTool(int tool)
{
    if (tool < ToolHand || tool > ToolFullScreenClicks)
        return;
    m_mouse.tool = tool;
    if (WritesSettings() && IsStoredMouseTool(tool))
        GetAppSettings().displayMode = tool;
    UpdateCursor();
}

// Returns whether the id was one of the mouse commands; on false nothing has changed.
bool CDjVuView::OnMouseCommand(int id)
{
    switch (id) {
    case ID_MODE_DRAG:
        // The hand and the text tool lead to each other.
        SetMouseTool(m_mouse.tool == ToolHand ? ToolSelectText : ToolHand);
        return true;
    case ID_MODE_SELECT:
        SetMouseTool(m_mouse.tool == ToolSelectText ? ToolHand : ToolSelectText);
        return true;
    case ID_MODE_MAGNIFY:
        SetMouseTool(ToolMagnifier);
        return true;
    case ID_MODE_SELECT_RECT:
        SetMouseTool(ToolSelectRect);
        return true;
    case ID_MODE_ZOOM_RECT:
        SetMouseTool(ToolZoomRect);
        return true;
    case ID_EDIT_COPY:
        OnCopy();
        return true;
    case ID_ZOOM_TO_SELECTION:
        ZoomToSelection();
        return true;
    default:
        return false;
    }
}

bool CDjVuView::OnUpdateMouseCommand(int id, CommandState& state)
{
    // The check mark takes the tool's number from the command id: ID_MODE_DRAG gives 0, the id
    // after it 1, and so on. The mode ids must stay consecutive and in the order of the tool
    // numbers, or the wrong entry is checked.
    if (id >= ID_MODE_DRAG && id <= ID_MODE_ZOOM_RECT) {
        state.checked = m_mouse.tool == id - ID_MODE_DRAG;
        return true;
    }
    switch (id) {
    case ID_EDIT_COPY:
        state.enabled = m_textSelected || !m_rectSelection.IsEmpty();
        return true;
    case ID_ZOOM_TO_SELECTION:
        return true;
    default:
        return false;
    }
}

// Keeps the two modifier flags that presses, drawing and the cursor read. Shift also changes the
// drawing, because DrawAnnotation shows the borders of inactive links while it is held; the view
// is repainted only when the flag really flips, so a repeating key costs nothing. Ctrl affects
// just the next press and the cursor.
void CDjVuView::OnKeyState(int key, bool down)
{
    if (key == kShiftKey && m_mouse.shiftDown != down) {
        m_mouse.shiftDown = down;
        viewport()->update();
    } else if (key == kControlKey) {
        m_mouse.ctrlDown = down;
    }
    UpdateCursor();
}

void CDjVuView::mousePressEvent(QMouseEvent* event)
{
    const Point point = ToPoint(event->position());
    const QPoint screen = event->globalPosition().toPoint();
    if (m_pages.empty() ||
        (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)) {
        CMyScrollView::mousePressEvent(event);
        // The middle button's auto-scroll takes the pointer: nothing stays hovered.
        if (IsAutoScrolling())
            UpdateHover({-1, -1});
        return;
    }
    event->accept();
    OnMouseActivity(screen, false);
    // RefreshHover looks under this stored position again when the document moves beneath a
    // resting pointer.
    m_hover.PointerAt(point);
    if (event->button() == Qt::LeftButton)
        OnLeftDown(point, screen, event->buttons());
    else
        OnRightDown(point, screen, event->buttons());
}

void CDjVuView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this instead of the second press; it is not a press of its own.
    event->accept();
    // The first release has already cleared stillPress and OnLeftDown isn't run for this event, so
    // the release that follows doesn't take the word selected here for a plain click and clear it.
    if (!m_pages.empty() && event->button() == Qt::LeftButton)
        OnDoubleClick(ToPoint(event->position()));
}

// Decides what a left press begins, in this order: the magnifier, a link, the tool's own action,
// and last the hand. An earlier case hides the later ones, so with Ctrl held a link under the
// pointer isn't followed.
void CDjVuView::OnLeftDown(Point point, QPoint screen, Qt::MouseButtons buttons)
{
    // A drag that is still open is closed first, so that its magnifier or edge scrolling doesn't
    // run on beneath the new one.
    if (m_mouse.drag != DragKind::None)
        EndDrag();
    // The second press of a double click arrives as its own event and isn't counted. The release
    // lets a click clear the selection only from a count of 2 on.
    ++m_mouse.clickCount;
    // Holds until the pointer leaves the press position or a hand drag scrolls the view. While it
    // holds, a right press can turn the left one into a hand drag.
    m_mouse.stillPress = true;
    m_mouse.pressScreenPosition = screen;

    const int tool = m_mouse.tool;
    // Ctrl opens the magnifier whatever the tool is. Shift holds the magnifier tool back: the
    // press then goes on to a link or to the hand, and does nothing over a document that fits.
    if (m_mouse.ctrlDown || (tool == ToolMagnifier && !m_mouse.shiftDown)) {
        StartDrag(DragKind::Magnifier);
        StartMagnifier();
        return;
    }
    // A link is followed at the release, if it is still under the pointer then.
    if (const Annotation* link = m_hover.Hovered().annotation; link && !link->url.empty()) {
        // Notes the hovered annotation as the pressed one, which the release compares with what is
        // under the pointer by then. A highlight with an empty url doesn't get here; its press
        // goes on to the tool.
        m_hover.StartPress();
        StartDrag(DragKind::Link);
        return;
    }
    const bool rightHeld = buttons.testFlag(Qt::RightButton);
    // Shift and the right button turn the other tools into the hand where there is something
    // to drag.
    if ((tool != ToolHand && !rightHeld && !m_mouse.shiftDown) || DocumentFits()) {
        // When the document fits, this is reached with Shift or the right button held too, since
        // the hand would have nothing to move: the text tool then still selects. The hand tool
        // itself comes here only in that case and does nothing.
        switch (tool) {
        case ToolSelectText: {
            ClearSelection();
            const int page = GetPageFromPoint(point);
            if (page < 0)
                return;
            m_mouse.pressPage = page;
            // The anchor is kept as a page and a text position, not as pixels, so scrolling during
            // the drag doesn't shift it.
            m_mouse.textDrag = TextDrag({page, GetTextPosition(page, point)});
            StartDrag(DragKind::Text);
            return;
        }
        case ToolSelectRect:
        case ToolZoomRect: {
            ClearSelection();
            const int page = GetPageFromPoint(point);
            if (page < 0)
                return;
            m_mouse.pressPage = page;
            const Point p = ClientToPageCoords(page, point);
            m_mouse.rectAnchor = p;
            // The same rectangle OnRectDrag builds for a pointer still on the anchor: a press at
            // (100, 200) gives {100, 199, 101, 200}, one unit each way, which EndDrag discards if
            // the mouse never opens it.
            m_rectSelection = {page, {p.x, p.y - 1, p.x + 1, p.y}};
            StartDrag(DragKind::Rectangle);
            return;
        }
        case ToolFullScreenClicks:
            // With Shift held this case is reached only when the document fits, and the press must
            // not turn the page then.
            if (!m_mouse.shiftDown)
                OnNextPage();
            return;
        default:
            return;
        }
    }
    StartHandDrag(point, screen);
}

// The menu waits for the release, so that a press can still become part of a two-button drag. With
// the full-screen click tool the right button goes a page back instead, unless Shift is held or a
// drag is going on.
void CDjVuView::OnRightDown(Point point, QPoint screen, Qt::MouseButtons buttons)
{
    if (m_mouse.tool == ToolFullScreenClicks && m_mouse.drag == DragKind::None &&
        !m_mouse.shiftDown) {
        OnPreviousPage();
        return;
    }
    // The release opens the menu only if this is still set; StartHandDrag clears it, so a
    // two-button drag doesn't end in a menu.
    m_mouse.rightPressed = true;
    // Both buttons: the chord drags the document.
    if (buttons.testFlag(Qt::LeftButton) && m_mouse.stillPress) {
        // Drops what the left press had begun: a pressed link will not be followed, and a
        // rectangle that was only just started is discarded.
        EndDrag();
        StartHandDrag(point, screen);
    }
}

void CDjVuView::StartHandDrag(Point point, QPoint screen)
{
    m_mouse.rightPressed = false;
    const int page = GetPageFromPoint(point);
    // Off the pages there is nothing to hold on to, so no drag starts.
    if (page < 0)
        return;
    m_mouse.pressPage = page;
    const Point scroll = GetScrollPosition();
    const Point origin = GetPage(page).imageOrigin;
    // The scroll position is kept relative to the press page's image, because that image can move
    // as pages get their sizes. With the scroll at 1200 and the image at 1000 the offset is 200;
    // moving the pointer down by 30 then asks for 1000 + 200 - 30 = 1170.
    m_mouse.handOffset = {scroll.x - origin.x, scroll.y - origin.y};
    m_mouse.pressScreenPosition = screen;
    StartDrag(DragKind::Hand);
}

// EndDrag is the counterpart: whatever is begun here for a kind of drag has to be stopped there.
void CDjVuView::StartDrag(DragKind kind)
{
    m_mouse.drag = kind;
    // Selections scroll the view while the pointer is beyond its edges.
    if (kind == DragKind::Text || kind == DragKind::Rectangle)
        StartDragScroll();
    UpdateCursor();
}

void CDjVuView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_pages.empty())
        return;
    const Point point = ToPoint(event->position());
    const QPoint screen = event->globalPosition().toPoint();
    OnMouseActivity(screen, true);
    m_hover.PointerAt(point);
    // A move event that reports the press position itself leaves the press a click.
    if (screen != m_mouse.pressScreenPosition)
        m_mouse.stillPress = false;
    // The hover is frozen during a drag, and the release brings it up to date.
    if (m_mouse.drag == DragKind::None)
        UpdateHover(point);
    else
        ContinueDrag(point, screen);
}

void CDjVuView::ContinueDrag(Point point, QPoint screen)
{
    switch (m_mouse.drag) {
    case DragKind::Hand:
        OnHandDrag(screen);
        break;
    case DragKind::Text:
        OnTextDrag(point);
        break;
    case DragKind::Rectangle:
        OnRectDrag(point);
        break;
    case DragKind::Magnifier:
        UpdateMagnifier();
        break;
    // A pressed link has nothing to do before the release.
    case DragKind::Link:
    case DragKind::None:
        break;
    }
}

void CDjVuView::OnHandDrag(QPoint screen)
{
    const int page = m_mouse.pressPage;
    // The grabbed point of the document stays under the pointer.
    const QPoint moved = screen - m_mouse.pressScreenPosition;
    // Reads the page's origin afresh at each call. If PrepareScroll moves the image from 1000 to
    // 1050, the second call gives a target 50 further down and the grabbed point stays under the
    // pointer.
    const auto target = [&] {
        const Point origin = GetPage(page).imageOrigin;
        return Point{origin.x + m_mouse.handOffset.x - moved.x(),
                     origin.y + m_mouse.handOffset.y - moved.y()};
    };
    const Point before = GetScrollPosition();
    Point to = target();
    if (IsContinuousLayout(m_layout)) {
        // Sizing the pages about to show may move the press page.
        PrepareScroll(before.y, to.y - before.y);
        to = target();
    }
    ScrollToPosition(to);
    // Once the view has scrolled, the press is no click and the release leaves the selection
    // alone.
    if (GetScrollPosition() != before)
        m_mouse.stillPress = false;
}

void CDjVuView::OnTextDrag(Point point)
{
    const int page = GetPageFromPoint(point);
    // Between pages the selection stays as the last move left it.
    if (page < 0)
        return;
    const int position = GetTextPosition(page, point);
    bool changed = false;
    // MoveTo answers with one range for each page to bring up to date; an empty one means the drag
    // has drawn back from that page, so its selection goes.
    for (const PageRange& range : m_mouse.textDrag.MoveTo({page, position})) {
        if (range.from == range.to)
            ClearSelection(range.page);
        else
            SelectTextRange(range.page, range.from, range.to, changed);
    }
    UpdateTextSelected();
    // The layout is redone only if selecting reported a change or an earlier one is still pending.
    if (changed || m_layoutDirty) {
        m_layoutDirty = false;
        UpdateLayout(0);
        viewport()->update();
    }
}

void CDjVuView::OnRectDrag(Point point)
{
    // The rectangle belongs to the page of the press, even when the pointer is over another one.
    const int page = m_rectSelection.page;
    if (page < 0)
        return;
    const Point p = ClientToPageCoords(page, point);
    const Point anchor = m_mouse.rectAnchor;
    // Invalidated before and after the change, so that both the old outline and the new one are
    // repainted.
    InvalidateRectSelection();
    // Sorting the corners lets the drag go in any direction. From the anchor (100, 200) to (80,
    // 250) it gives {80, 199, 101, 250}.
    m_rectSelection.rect = {std::min(p.x, anchor.x), std::min(p.y, anchor.y) - 1,
                            std::max(p.x, anchor.x) + 1, std::max(p.y, anchor.y)};
    InvalidateRectSelection();
}

void CDjVuView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (m_pages.empty())
        return;
    const Point point = ToPoint(event->position());
    OnMouseActivity(event->globalPosition().toPoint(), false);
    m_hover.PointerAt(point);
    if (event->button() == Qt::LeftButton) {
        std::string link;
        // Must come before EndDrag, which forgets the pressed annotation. The url is copied, since
        // the annotation may be gone by the time the link is followed.
        if (m_mouse.drag == DragKind::Link) {
            UpdateHover(point);
            if (m_hover.IsHovered(m_hover.Pressed()))
                link = m_hover.Hovered().annotation->url;
        }
        // A selection made with the mouse is offered for pasting with the middle button.
        if (EndDrag() == DragKind::Text && m_textSelected)
            OfferPrimarySelection(GetText(true));
        // Moves during the drag did not update the hover.
        UpdateHover(point);
        // A click without movement clears the selection, unless it gave the view the focus.
        if (m_mouse.stillPress && m_mouse.clickCount > 1)
            ClearSelection();
        m_mouse.stillPress = false;
        // Last: the link may lead to another window, or to a message box.
        if (!link.empty()) {
            FollowLink(link, HistoryBefore | HistoryAfter);
            RefreshHover();
        }
    } else if (event->button() == Qt::RightButton && m_mouse.rightPressed) {
        // Reset before the menu opens, because the menu runs an event loop of its own in which
        // further mouse events can arrive.
        m_mouse.rightPressed = false;
        ShowContextMenu(point, event->globalPosition().toPoint());
    }
}

// Stops the drag in progress and returns its kind, or None without touching anything when there
// was none.
DragKind CDjVuView::EndDrag()
{
    const DragKind kind = m_mouse.drag;
    if (kind == DragKind::None)
        return kind;
    // Has to come before the steps below: RefreshHover does nothing while a drag is set, and
    // UpdateCursor chooses by it.
    m_mouse.drag = DragKind::None;
    m_hover.EndPress();
    EndDragScroll();
    if (kind == DragKind::Magnifier)
        EndMagnifier();
    if (kind == DragKind::Rectangle && !m_rectSelection.IsEmpty()) {
        // A bare press is one unit wide and goes; moved by one unit both ways, {100, 199, 102,
        // 201} is two by two and stays.
        const Rect& rect = m_rectSelection.rect;
        // A rectangle the mouse did not open in both directions is no selection.
        const bool kept = rect.Width() >= 2 && rect.Height() > 1;
        if (kept && m_mouse.tool == ToolZoomRect)
            ZoomToSelection();
        // The zoom tool uses its rectangle up, while the selection tool leaves it for copying or a
        // later zoom. Invalidating comes first, as the place to repaint is lost once the selection
        // is emptied.
        if (!kept || m_mouse.tool == ToolZoomRect) {
            InvalidateRectSelection();
            m_rectSelection = {};
        }
    }
    UpdateCursor();
    return kind;
}

void CDjVuView::OnDoubleClick(Point point)
{
    // Clearing first makes the text read below that of the new word alone.
    ClearSelection();
    const int page = GetPageFromImagePoint(point);
    if (page < 0)
        return;
    const int position = GetTextPosition(page, point);
    bool changed = false;
    // The word (or character, as finely as the text layer goes) under the pointer.
    SelectTextRange(page, position, position + 1, changed);
    const QString word = GetText(true);
    if (GetAppSettings().dblclkCopy) {
        // From its first to its last ASCII letter, and only when those are two.
        const auto isLetter = [](QChar c) {
            return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        };
        // For "(word)," first stands at index 1 and last.base() at 5, so "word" is copied. For
        // "a." both ends are the same letter; the clipboard is left alone and the text only
        // offered as the primary selection.
        const auto first = std::find_if(word.begin(), word.end(), isLetter);
        const auto last = std::find_if(word.rbegin(), word.rend(), isLetter);
        if (first != word.end() && first < last.base() - 1) {
            PutTextOnClipboard(QString(first, static_cast<qsizetype>(last.base() - first)));
        } else if (!word.isEmpty()) {
            OfferPrimarySelection(word);
        }
    } else if (!word.isEmpty()) {
        OfferPrimarySelection(word);
    }
    if (changed || m_layoutDirty) {
        m_layoutDirty = false;
        UpdateLayout(0);
        viewport()->update();
    }
}

void CDjVuView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // The mouse's menu is opened by mouseReleaseEvent, so a request caused by the mouse is dropped
    // here, or a right click could bring up two menus.
    if (event->reason() == QContextMenuEvent::Keyboard)
        ShowKeyboardContextMenu();
}

void CDjVuView::ShowKeyboardContextMenu()
{
    ShowContextMenu({0, 0}, viewport()->mapToGlobal(QPoint(0, 0)), true);
}

// Runs the menu and the chosen command to their end before returning. The context page and
// highlight are set only for that time.
void CDjVuView::ShowContextMenu(Point point, QPoint screen, bool fromKeyboard)
{
    if (m_pages.empty() || m_mouse.tool == ToolFullScreenClicks ||
        m_mouse.drag == DragKind::Magnifier)
        return;
    const Size client = GetClientSize();
    // Qt sends the release to the widget that got the press, even when the pointer is outside it
    // by then; no menu opens there.
    if (!Rect{0, 0, client.cx, client.cy}.Contains(point))
        return;
    int page = GetPageFromImagePoint(point);
    // The keyboard's request is about the client's top-left corner, which the margin of the
    // fitted zooms keeps off the pages: there it is about the current page.
    if (page < 0 && fromKeyboard)
        page = GetCurrentPage();
    IViewHost* host = m_host;
    if (page < 0 || !host)
        return;
    // The commands the menu offers act on this page until they are done.
    m_contextPage = page;
    OnMouseActivity(screen, false);
    // The user highlight under the pointer is the one the highlight commands act on.
    const AnnotationHit hit = HitTestAnnotation(point);
    if (hit.userHighlight)
        m_contextHighlight = hit;
    if (std::unique_ptr<QMenu> menu{host->CreatePageMenu(this)}) {
        AdjustPageMenu(*menu, {.textSelected = m_textSelected,
                               .rectSelected = !m_rectSelection.IsEmpty(),
                               .overUserHighlight = m_contextHighlight.annotation != nullptr});
        // The pointer leaving for the menu does not end the hover.
        m_hover.SuspendLeave(true);
        const QAction* chosen = menu->exec(screen);
        m_hover.SuspendLeave(false);
        // A dismissed menu returns no action and gives 0, for which nothing is run. The number is
        // taken out before the menu is deleted, because the action may go with it.
        const int command = chosen ? chosen->data().toInt() : 0;
        menu.reset();
        if (command != 0)
            ExecuteCommand(command);
    }
    m_contextPage = -1;
    m_contextHighlight = {};
    // The pointer may have left while the menu had it.
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    if (viewport()->rect().contains(pointer))
        m_hover.PointerAt({pointer.x(), pointer.y()});
    else
        m_hover.PointerLeft();
    RefreshHover();
    // Needed besides RefreshHover, which returns early while a drag or auto-scroll is on.
    UpdateCursor();
}

// Without either scroll bar the hand has nothing to move.
bool CDjVuView::DocumentFits() const
{
    return !HasHorizontalBar() && !HasVerticalBar();
}

// For callers that have no event position, such as a key change: asks for the pointer's place at
// this moment.
void CDjVuView::UpdateCursor()
{
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    UpdateCursor({pointer.x(), pointer.y()});
}

void CDjVuView::UpdateCursor(Point point)
{
    const Annotation* hovered = m_hover.Hovered().annotation;
    // The same test as in OnLeftDown, so the cursor promises a link only where a press would start
    // one.
    const bool overLink = hovered && !hovered->url.empty();
    bool overTextPage = false;
    if (m_mouse.tool == ToolSelectText && !m_pages.empty()) {
        // Over the image itself, not its frame.
        const int page = GetPageFromPoint(point);
        if (page >= 0) {
            const ViewPage& record = GetPage(page);
            const Point scroll = GetScrollPosition();
            const Rect image{record.imageOrigin.x, record.imageOrigin.y,
                             record.imageOrigin.x + record.displaySize.cx,
                             record.imageOrigin.y + record.displaySize.cy};
            overTextPage =
                record.info.hasText && image.Contains({point.x + scroll.x, point.y + scroll.y});
        }
    }
    const ViewCursor cursor = ChooseCursor({.magnifierShown = m_kind == MagnifierView,
                                            .drag = m_mouse.drag,
                                            .tool = m_mouse.tool,
                                            .shiftDown = m_mouse.shiftDown,
                                            .ctrlDown = m_mouse.ctrlDown,
                                            .documentFits = DocumentFits(),
                                            .overTextPage = overTextPage,
                                            .overLink = overLink});
    // The widget's cursor is touched only when the choice differs from the last one, not at every
    // move.
    if (cursor != m_cursor) {
        m_cursor = cursor;
        viewport()->setCursor(MakeCursor(cursor));
    }
}

// Finds the page whose image, with its frame and shadow, lies under a client point, or -1. The
// shadow counts on the right and below only: with a border of 1 and a shadow of 2, an image of 100
// by 200 at (10, 10) covers {9, 9, 113, 213}.
int CDjVuView::GetPageFromImagePoint(Point point) const
{
    const Point scroll = GetScrollPosition();
    const Point at{point.x + scroll.x, point.y + scroll.y};
    const int border = m_metrics.border;
    const int shadow = m_metrics.shadow;
    for (int page : PagesInArea({at.x, at.y, at.x + 1, at.y + 1})) {
        const ViewPage& record = GetPage(page);
        const Rect image{record.imageOrigin.x - border, record.imageOrigin.y - border,
                         record.imageOrigin.x + record.displaySize.cx + border + shadow,
                         record.imageOrigin.y + record.displaySize.cy + border + shadow};
        if (image.Contains(at))
            return page;
    }
    return -1;
}

// Adds the scroll position and takes off the image's origin before converting: client x 50 with
// the scroll at 300 and the image at 320 lies 30 pixels into the image.
Point CDjVuView::ClientToPageCoords(int page, Point point) const
{
    const Point scroll = GetScrollPosition();
    const Point origin = GetPage(page).imageOrigin;
    return ScreenToPageCoords(page, {point.x + scroll.x - origin.x, point.y + scroll.y - origin.y},
                              true);
}
