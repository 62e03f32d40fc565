// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's selections: text positions and ranges, the selected text, how selections
// are drawn, copying them and zooming to the selected rectangle.
#include "CDIB.h"
#include "CDjVuView.h"
#include "ClipboardImage.h"
#include "DecodedPage.h"
#include "DevicePixels.h"
#include "DjVuSource.h"
#include "IViewHost.h"
#include "SelectionPainter.h"
#include "StringIds.h"
#include "TextExtraction.h"
#include "ViewClipboard.h"
#include "WaitCursor.h"

#include <QScrollBar>
#include <algorithm>

// Returns true only when this call is what made the page's information known, in which case a new
// layout has been scheduled. Text that arrives for a page whose information was already there
// gives false. The page number is not checked here, so callers check the range first.
bool CDjVuView::LoadPageText(int page)
{
    ViewPage& record = m_pages[static_cast<std::size_t>(page)];
    // A page known to have no text is not asked for it again; a page without information is asked
    // whatever its flags say.
    if (record.info.infoLoaded && (record.info.textLoaded || !record.info.hasText))
        return false;
    const WaitCursor wait;
    // Read before the merge, which may set the flag.
    const bool hadInfo = record.info.infoLoaded;
    record.info.Merge(m_source->GetPageInfo(page, true, false));
    if (hadInfo || !record.info.infoLoaded)
        return false;
    ScheduleLayout();
    return true;
}

// The point is in client coordinates. 0 is returned both for a page without text or out of range
// and for the very start of a text.
int CDjVuView::GetTextPosition(int page, Point point)
{
    if (page < 0 || page >= GetPageCount())
        return 0;
    LoadPageText(page);
    const ViewPage& record = GetPage(page);
    if (!record.info.text)
        return 0;
    return TextPositionAt(*record.info.text, ClientToPageCoords(page, point));
}

// The flag is only ever set to true here, so a caller can pass the same one through several calls,
// and has to initialise it.
void CDjVuView::SelectTextRange(int page, int from, int to, bool& changed)
{
    if (page < 0 || page >= GetPageCount())
        return;
    if (LoadPageText(page))
        changed = true;
    ViewPage& record = m_pages[static_cast<std::size_t>(page)];
    record.selection.Select(record.info.text, from, to);
    // An empty range on this page says nothing about the others, so the flag is raised here but
    // not lowered.
    if (!record.selection.IsEmpty())
        m_textSelected = true;
    InvalidatePage(page);
}

// A negative page clears everything, the rectangle included, by calling itself for each page;
// otherwise only that page's text selection goes.
void CDjVuView::ClearSelection(int page)
{
    if (page >= 0) {
        if (page < GetPageCount() && !GetPage(page).selection.IsEmpty()) {
            m_pages[static_cast<std::size_t>(page)].selection.Clear();
            InvalidatePage(page);
            UpdateTextSelected();
        }
        return;
    }
    for (int p = 0; p < GetPageCount(); ++p)
        ClearSelection(p);
    // Comes before the reset, because the area to repaint is worked out from the rectangle.
    InvalidateRectSelection();
    m_rectSelection = {};
    m_textSelected = false;
}

void CDjVuView::UpdateTextSelected()
{
    m_textSelected = std::any_of(m_pages.begin(), m_pages.end(),
                                 [](const ViewPage& page) { return !page.selection.IsEmpty(); });
}

// The limit applies to the selected text only after a whole page has been appended, so the result
// may exceed it. A negative limit means none.
QString CDjVuView::GetText(bool selectionOnly, int limit)
{
    if (!selectionOnly) {
        const WaitCursor wait;
        return GetPagesText(*m_source, 0, GetPageCount(), limit);
    }
    QString text;
    qsizetype examined = 0;
    for (const ViewPage& record : m_pages) {
        const PageSelection& selection = record.selection;
        if (selection.IsEmpty())
            continue;
        // The end offset is exclusive: start 5 and end 9 take four chars.
        AppendPageText(text,
                       std::string_view(selection.text->text)
                           .substr(static_cast<std::size_t>(selection.start),
                                   static_cast<std::size_t>(selection.end - selection.start)),
                       examined);
        if (limit >= 0 && text.size() >= limit)
            break;
    }
    return text;
}

// The result is in document coordinates, and empty without a selection. Right and bottom grow by
// one: edges 10 and 50 become 10 and 51.
Rect CDjVuView::RectSelectionArea() const
{
    if (m_rectSelection.IsEmpty())
        return {};
    const Rect mapped = PageToScreenCoords(m_rectSelection.page, m_rectSelection.rect, true);
    return {mapped.left, mapped.top, mapped.right + 1, mapped.bottom + 1};
}

void CDjVuView::InvalidateRectSelection()
{
    const Rect area = RectSelectionArea();
    if (area.IsEmpty())
        return;
    const Point scroll = GetScrollPosition();
    viewport()->update(area.Translated(-scroll.x, -scroll.y).ToQRect());
}

// Runs after the pages are painted, since inverting works on the pixels already there.
void CDjVuView::DrawSelections(QPainter& dc, const std::vector<int>& pages, const Rect& clip)
{
    std::vector<Rect> rects;
    for (int page : pages) {
        const ViewPage& record = GetPage(page);
        // Selections invert the page's image, so they wait for it.
        if (!record.bitmap || !record.bitmap->HasBitmap())
            continue;
        rects.clear();
        for (const TextZone* zone : record.selection.zones)
            rects.push_back(PageToScreenCoords(page, zone->rect, true));
        // Clipping to the cell keeps the inversion off the neighbouring pages.
        InvertRects(dc, rects, clip.Intersected(record.cell));
    }
    // The minimum of 2 is measured in page coordinates, so it does not depend on the zoom.
    const Rect& rect = m_rectSelection.rect;
    if (!m_rectSelection.IsEmpty() && rect.Width() >= 2 && rect.Height() >= 2 &&
        std::find(pages.begin(), pages.end(), m_rectSelection.page) != pages.end())
        DrawRectSelection(dc, PageToScreenCoords(m_rectSelection.page, rect, true));
}

// Selected text wins over a rectangle; with neither, the clipboard is left alone.
void CDjVuView::OnCopy()
{
    const WaitCursor wait;
    if (m_textSelected)
        PutTextOnClipboard(GetText(true));
    else if (!m_rectSelection.IsEmpty())
        CopyRectSelection();
}

void CDjVuView::CopyRectSelection()
{
    const int page = m_rectSelection.page;
    const std::shared_ptr<DecodedPage> decoded = m_source->GetPage(page, nullptr);
    if (!decoded) {
        ShowErrorBox(IDS_DECODE_ERROR);
        return;
    }
    // The page as it is on screen: its display size in device pixels, settings, mode and
    // rotation.
    const ViewPage& record = GetPage(page);
    const std::unique_ptr<CDIB> rendering = RenderAsShown(page, decoded.get(), GetSharpSize(page));
    if (!rendering || !rendering->HasBitmap()) {
        ShowErrorBox(IDS_RENDER_ERROR);
        return;
    }
    // Taking off the image origin makes the rectangle relative to the bitmap: with the origin at x
    // 100, a left edge at 130 becomes 30, which is 60 device pixels at ratio 2.
    const Rect area = DeviceRect(PageToScreenCoords(page, m_rectSelection.rect, false)
                                     .Translated(-record.imageOrigin.x, -record.imageOrigin.y),
                                 m_devicePixelRatio);
    const std::unique_ptr<CDIB> cut = rendering->Crop(area);
    if (!cut || !cut->HasBitmap()) {
        ShowErrorBox(IDS_RENDER_ERROR);
        return;
    }
    PutImageOnClipboard(ToClipboardImage(*cut));
}

void CDjVuView::ZoomToSelection()
{
    if (m_rectSelection.IsEmpty())
        return;
    const int page = m_rectSelection.page;
    IViewHost* host = m_host;
    // The host is called before the zoom changes, and again at the end with the new position.
    if (host)
        host->AddToHistory(this, false);
    const int previousType = m_zoomType;
    const double previousZoom = GetZoom();

    // The area the rectangle may fill is the one left with both scroll bars shown.
    const Size client = GetClientSize();
    // The client size already excludes a bar that is shown, so only a hidden one is subtracted:
    // 800 wide with a hidden bar of 16 leaves 784.
    const Size available{
        client.cx - (HasVerticalBar() ? 0 : verticalScrollBar()->sizeHint().width()),
        client.cy - (HasHorizontalBar() ? 0 : horizontalScrollBar()->sizeHint().height())};
    // The rectangle as the page is shown: a quarter turn swaps its sides.
    Size rect{m_rectSelection.rect.Width(), m_rectSelection.rect.Height()};
    if (TotalRotationOf(page) % 2 != 0)
        rect = {rect.cy, rect.cx};
    // The smaller ratio lets both sides fit: 800 by 600 for a rectangle of 400 by 200 gives 2 and
    // 3, so 2.
    const double scale = std::min(static_cast<double>(available.cx) / rect.cx,
                                  static_cast<double>(available.cy) / rect.cy);
    // Turns screen pixels per page pixel into a percentage: scale 0.5 on a 300 dpi page with a 96
    // dpi screen gives 156.25.
    SetZoom(ZoomCustom, scale * GetPage(page).info.dpi * 100.0 / m_dpiX);

    GoToPage(page);
    // Mapped only now, since the zoom has moved and resized the page.
    const Rect onScreen = PageToScreenCoords(page, m_rectSelection.rect, false);
    Point target{onScreen.left, onScreen.top};
    // Half the spare room goes before the rectangle: 600 wide in 800 scrolls to 100 left of it.
    // Without spare room its own edge is the target.
    if (onScreen.Width() < available.cx)
        target.x -= (available.cx - onScreen.Width()) / 2;
    if (onScreen.Height() < available.cy)
        target.y -= (available.cy - onScreen.Height()) / 2;
    ScrollToPosition(target);
    UpdateVisiblePages();
    UpdateCurrentPage();
    UpdateCursor();

    if (host) {
        ViewPosition position = GetCurrentPosition();
        position.hasZoom = true;
        position.zoomType = m_zoomType;
        position.zoom = m_zoom;
        position.previousZoomType = previousType;
        position.previousZoom = previousZoom;
        host->AddBookmarkToHistory(this, position, false);
    }
}
