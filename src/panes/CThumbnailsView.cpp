// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnails tab of the navigation pane: layout, asking for pictures, taking them in,
// and the changes of rotation and settings.
#include "CThumbnailsView.h"

#include "AppSettings.h"
#include "BitmapMsg.h"
#include "CDjVuView.h"
#include "DevicePixels.h"
#include "DjVuSource.h"
#include "ThumbnailWorker.h"
#include "WorkerResultEvent.h"

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Fills a grid with one entry per page and gets the pictures from two workers. OnInitialUpdate
// makes the entries and the workers, but UpdateVisiblePages asks for nothing until NOTE_VIEW_READY
// has set m_ready. From then on a layout, a scroll or a showing of the pane rebuilds both queues
// from what is in view. A finished picture enters OnNotification on a worker's thread, is posted
// as an event, and OnThumbnailArrived keeps it if its rotation, settings and size still fit. A
// change of any of these three drops all pictures and asks again.
constexpr int kLineStep = 15;
constexpr int kLabelFontPixels = 12;

/// The application's display settings as thumbnails use them: always the library's scaling.
DisplaySettings ThumbnailSettings()
{
    DisplaySettings settings = GetAppSettings().displaySettings;
    // With the scaling fixed here, a change of the application's scale method alone leaves this
    // copy equal to m_displaySettings, so OnSettingsChanged keeps the pictures.
    settings.scaleMethod = DisplaySettings::Default;
    return settings;
}

} // namespace

CThumbnailsView::CThumbnailsView(DjVuSource* source, Observable* application, QWidget* parent)
    : CMyScrollView(parent), m_source(source), m_application(application)
{
    m_labelFont = QApplication::font();
    m_labelFont.setFamily(QStringLiteral("Arial"));
    m_labelFont.setPixelSize(kLabelFontPixels);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

CThumbnailsView::~CThumbnailsView()
{
    // After Stop no result reaches the pane; results already posted die with their events.
    for (ThumbnailWorker* worker : {m_foreground, m_background}) {
        if (worker)
            worker->Stop();
    }
    // Mirrors OnInitialUpdate, where the pane was added as an observer. The pointer is not owned,
    // so the application has to outlive an initialised pane.
    if (m_initialised && m_application)
        m_application->RemoveObserver(this);
}

void CThumbnailsView::SetPageRenderer(PageRenderFunction render)
{
    // The workers are given m_render when OnInitialUpdate makes them, so it has to be set before
    // that.
    m_render = std::move(render);
}

void CThumbnailsView::OnInitialUpdate()
{
    // A second run would replace the worker pointers, leaving the first pair without a Stop, and
    // would register the observer twice.
    if (m_initialised || !m_source)
        return;
    m_initialised = true;
    if (m_application)
        m_application->AddObserver(this);
    // A negative page count would turn into a huge unsigned size, hence the floor of 0.
    m_entries.resize(static_cast<std::size_t>(std::max(m_source->GetPageCount(), 0)));
    m_displaySettings = ThumbnailSettings();
    m_foreground = new ThumbnailWorker(m_source.get(), this, false, m_render);
    m_background = new ThumbnailWorker(m_source.get(), this, true, m_render);
    // Has to come before DeviceBox, which multiplies the thumbnail box by this ratio.
    m_devicePixelRatio = devicePixelRatioF();
    for (ThumbnailWorker* worker : {m_foreground, m_background})
        worker->SetThumbnailSize(DeviceBox());
    m_visible = isVisible();
    UpdateLayout(false);
}

void CThumbnailsView::UpdateLayout(bool anchor)
{
    // Setting the scroll sizes can resize the viewport and lead back here through OnSize;
    // m_inLayout ends that recursion.
    if (m_inLayout || m_entries.empty())
        return;
    m_inLayout = true;
    const Point scroll = GetScrollPosition();
    int anchorPage = -1;
    Point anchorOffset;
    if (anchor) {
        anchorPage = FirstCellBelow(Cells(), scroll.y);
        const Rect& box = m_entries[static_cast<std::size_t>(anchorPage)].box;
        // The offset is kept from the page's box, not from the document's top. With the box at 200
        // and the scroll at 230 it is 30; if the new layout puts the box at 420, the pane scrolls
        // to 450.
        anchorOffset = {scroll.x - box.left, scroll.y - box.top};
    }
    // The first pass can add or take away scroll bars, which changes the client size.
    for (int pass = 0; pass < 2; ++pass) {
        const Size client = GetClientSize();
        const ThumbnailGrid grid = LayOutThumbnails(GetPageCount(), client);
        m_columns = grid.columns;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            m_entries[i].cell = grid.cells[i].cell;
            m_entries[i].box = grid.cells[i].box;
            UpdateEntryRects(m_entries[i]);
        }
        SetScrollSizes(grid.total, {client.cx * 3 / 4, client.cy * 3 / 4}, {kLineStep, kLineStep});
    }
    if (anchorPage >= 0) {
        const Rect& box = m_entries[static_cast<std::size_t>(anchorPage)].box;
        ScrollToPosition({box.left + anchorOffset.x, box.top + anchorOffset.y});
    }
    // Cleared after the anchor scroll, so that OnScrolled asks for nothing while cells are still
    // moving. The call of UpdateVisiblePages below then asks once, for the final layout.
    m_inLayout = false;
    viewport()->update();
    UpdateVisiblePages();
}

std::vector<ThumbnailCell> CThumbnailsView::Cells() const
{
    std::vector<ThumbnailCell> cells;
    cells.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        cells.push_back({entry.cell, entry.box});
    return cells;
}

void CThumbnailsView::UpdateEntryRects(Entry& entry) const
{
    // Pictures are made at device pixels and laid out in logical ones (cut as the fitting
    // cuts, so that a picture takes the same place at every ratio).
    const auto logical = [this](int pixels, int limit) {
        // At a ratio of 1.5, 151 device pixels give 100 logical ones. The small addition keeps a
        // quotient that rounding left a hair under 100 from being cut to 99, and limit stops a
        // result larger than the box.
        return std::min(limit, static_cast<int>(std::floor(pixels / m_devicePixelRatio + 1e-6)));
    };
    // A picture without bits counts as none and gets an empty size.
    const Size picture = entry.picture && entry.picture->GetBits()
                             ? Size{logical(entry.picture->GetWidth(), kThumbnailBox.cx),
                                    logical(entry.picture->GetHeight(), kThumbnailBox.cy)}
                             : Size{};
    entry.image = ThumbnailImageRect(entry.box, picture);
    entry.label = ThumbnailLabelRect(entry.box, entry.image);
}

void CThumbnailsView::UpdateVisiblePages()
{
    // A paused foreground worker means PauseWorkers is in force. Going on would reach the Resume
    // calls at the end and start the workers too early.
    if (!m_ready || !m_foreground || m_foreground->IsPaused())
        return;
    // Emptied before the visibility test, so that a pane being hidden drops its waiting jobs, and
    // a scrolled one drops requests for pages that have left the view.
    m_foreground->ClearQueue();
    m_background->ClearQueue();
    if (!m_visible)
        return;
    // Neither worker starts on a half-built queue.
    m_foreground->Pause();
    m_background->Pause();
    const Point scroll = GetScrollPosition();
    const ThumbnailRange visible =
        VisibleThumbnails(Cells(), scroll.y, scroll.y + GetClientSize().cy);
    // The test is done, not the presence of a picture: a page whose answer came without a bitmap
    // is not asked for again until DropPictures clears the flag.
    const ThumbnailRequests requests =
        PlanThumbnailRequests(visible, GetPageCount(), GetAppSettings().genAllThumbs,
                              [this](int page) { return GetEntry(page).done; });
    for (int page : requests.background)
        m_background->AddJob(page, m_rotation, m_displaySettings);
    for (int page : requests.foreground) {
        m_foreground->AddJob(page, m_rotation, m_displaySettings);
        InvalidateEntry(page);
    }
    // No return may be added between Pause and here: with the foreground left paused, each later
    // call would stop at the first test.
    m_foreground->Resume();
    m_background->Resume();
}

// While the foreground worker stays paused, UpdateVisiblePages returns at once, so scrolling,
// resizing or turning the page view queues nothing.
void CThumbnailsView::PauseWorkers()
{
    for (ThumbnailWorker* worker : {m_foreground, m_background}) {
        if (worker) {
            worker->Pause();
            worker->ClearQueue();
        }
    }
}

void CThumbnailsView::ResumeWorkers()
{
    for (ThumbnailWorker* worker : {m_foreground, m_background}) {
        if (worker)
            worker->Resume();
    }
    // Has to follow the Resume calls, because it does nothing while the foreground is paused. The
    // queues were emptied by PauseWorkers and are rebuilt here.
    UpdateVisiblePages();
}

void CThumbnailsView::OnNotification(Observable* source, const Message* message)
{
    if (!source) {
        // A worker's thread: the result travels to the window thread as an event, which owns
        // the bitmap until it is taken in.
        WorkerResultEvent::Post(this, *message);
        // Nothing below may run on a worker's thread, as it changes entries and widgets of the
        // main thread.
        return;
    }
    switch (message->code) {
    case NOTE_PAGE_CHANGED:
        SetCurrentPage(static_cast<const PageMsg*>(message)->page);
        break;
    case NOTE_ROTATION_CHANGED:
        OnRotationChanged(static_cast<const RotateMsg*>(message)->rotate);
        break;
    case NOTE_OPTIONS_CHANGED:
        if (source == m_application)
            OnSettingsChanged();
        break;
    case NOTE_VIEW_READY: {
        // Only a page view sends it, once it has its place: the pane follows its rotation and
        // its page from here (the page it started on was announced before the pane listened).
        const auto* view = static_cast<const CDjVuView*>(source);
        m_rotation = view->GetRotation();
        if (view->GetCurrentPage() >= 0 && view->GetCurrentPage() < GetPageCount())
            m_current = view->GetCurrentPage();
        // Set before UpdateLayout, whose closing UpdateVisiblePages makes the first requests;
        // m_rotation is already in place, so these jobs carry the right rotation.
        m_ready = true;
        UpdateLayout(false);
        break;
    }
    default:
        break;
    }
}

void CThumbnailsView::SetCurrentPage(int page)
{
    // −1 is accepted and leaves no page marked.
    if (page == m_current || page < -1 || page >= GetPageCount())
        return;
    InvalidateEntry(m_current);
    InvalidateEntry(page);
    m_current = page;
    viewport()->repaint();
    if (page >= 0)
        EnsureVisible(page);
}

void CThumbnailsView::FollowView(const CDjVuView& view)
{
    // Both calls return early when nothing differs, so switching between views of equal rotation
    // keeps the pictures.
    OnRotationChanged(view.GetRotation());
    SetCurrentPage(view.GetCurrentPage());
}

bool CThumbnailsView::event(QEvent* event)
{
    if (WorkerResultEvent* result = WorkerResultEvent::FromEvent(event)) {
        if (event->type() == kThumbnailBitmapEvent)
            OnThumbnailArrived(result->GetPage(), result->TakeBitmap(), result->GetRotation(),
                               result->GetSettings());
        // Worker results of other types end here too; a bitmap not taken goes with its event.
        return true;
    }
    if (event->type() == QEvent::ScreenChangeInternal)
        CheckDevicePixelRatio();
    return CMyScrollView::event(event);
}

Size CThumbnailsView::DeviceBox() const
{
    return DeviceSize(kThumbnailBox, m_devicePixelRatio);
}

void CThumbnailsView::CheckDevicePixelRatio()
{
    const double ratio = devicePixelRatioF();
    // The stored ratio is a plain copy of an earlier reading, so the exact comparison holds while
    // the screen stays the same.
    if (!m_initialised || ratio == m_devicePixelRatio)
        return;
    m_devicePixelRatio = ratio;
    for (ThumbnailWorker* worker : {m_foreground, m_background}) {
        if (worker) {
            worker->SetThumbnailSize(DeviceBox());
            worker->RejectCurrentJob();
        }
    }
    // Needs the new ratio already stored, since UpdateEntryRects divides by it. The cells are in
    // logical pixels and stay, so no new layout follows.
    DropPictures();
    UpdateVisiblePages();
    viewport()->update();
}

void CThumbnailsView::OnThumbnailArrived(int page, std::unique_ptr<CDIB> bitmap, int rotation,
                                         const DisplaySettings& settings)
{
    if (page < 0 || page >= GetPageCount())
        return;
    // A picture made before the last change of rotation or settings: the entry waits for the
    // one asked for since.
    if (rotation != m_rotation || !(settings == m_displaySettings))
        return;
    // A picture fitted into the box of another device pixel ratio (made before the window
    // changed screens) reaches neither side of this one's.
    const Size box = DeviceBox();
    // A fitted picture touches at least one side of the box and exceeds neither. In a box of 200
    // by 260, 200 by 150 passes, 100 by 75 touches no side and 400 by 300 is too large. A null
    // bitmap skips the test.
    if (bitmap && ((bitmap->GetWidth() != box.cx && bitmap->GetHeight() != box.cy) ||
                   bitmap->GetWidth() > box.cx || bitmap->GetHeight() > box.cy))
        return;
    Entry& entry = m_entries[static_cast<std::size_t>(page)];
    entry.picture.reset();
    // Set for a null bitmap as well: the page keeps its blank outline and is not requested over
    // and over.
    entry.done = true;
    if (bitmap) {
        std::unique_ptr<CLightweightDIB> copy = CLightweightDIB::Create(*bitmap);
        if (copy->GetBits())
            entry.picture = std::move(copy);
    }
    UpdateEntryRects(entry);
    const Point scroll = GetScrollPosition();
    const Size client = GetClientSize();
    // From document to client pixels: a cell at 900 with the scroll at 750 is painted at 150.
    const Rect cell = entry.cell.Translated(-scroll.x, -scroll.y);
    if (!cell.Intersected({0, 0, client.cx, client.cy}).IsEmpty())
        viewport()->repaint(cell.ToQRect());
}

void CThumbnailsView::OnRotationChanged(int rotation)
{
    if (rotation == m_rotation)
        return;
    // Stored before the new requests, which are tagged with it. A result already posted with the
    // old rotation is then turned away in OnThumbnailArrived.
    m_rotation = rotation;
    for (ThumbnailWorker* worker : {m_foreground, m_background}) {
        if (worker)
            worker->RejectCurrentJob();
    }
    DropPictures();
    UpdateVisiblePages();
    viewport()->update();
}

void CThumbnailsView::OnSettingsChanged()
{
    const DisplaySettings settings = ThumbnailSettings();
    if (!(settings == m_displaySettings)) {
        m_displaySettings = settings;
        // The picture being made follows the old settings.
        for (ThumbnailWorker* worker : {m_foreground, m_background}) {
            if (worker)
                worker->RejectCurrentJob();
        }
        DropPictures();
        viewport()->update();
    }
    // Outside the comparison because genAllThumbs is read from the application settings directly:
    // switching it alone must still rebuild the background queue.
    UpdateVisiblePages();
}

// Clearing done is what makes the pages eligible for requests again; the callers follow with
// UpdateVisiblePages.
void CThumbnailsView::DropPictures()
{
    for (Entry& entry : m_entries) {
        entry.picture.reset();
        entry.done = false;
        UpdateEntryRects(entry);
    }
}

void CThumbnailsView::InvalidateEntry(int page)
{
    // Lets callers pass m_selected or m_current while they are −1.
    if (page < 0 || page >= GetPageCount())
        return;
    const Point scroll = GetScrollPosition();
    viewport()->update(GetEntry(page).cell.Translated(-scroll.x, -scroll.y).ToQRect());
}

int CThumbnailsView::GetPageFromPoint(Point point) const
{
    const Point scroll = GetScrollPosition();
    const Point at{point.x + scroll.x, point.y + scroll.y};
    for (int page = 0; page < GetPageCount(); ++page) {
        const Entry& entry = GetEntry(page);
        // Only picture and label count, so the margins of a cell give −1.
        if (entry.image.Contains(at) || entry.label.Contains(at))
            return page;
    }
    return -1;
}

void CThumbnailsView::SelectPage(int page)
{
    // Selecting the selected page again neither repaints nor scrolls. Observers are not told here;
    // that is left to the input handlers.
    if (page == m_selected || page < -1 || page >= GetPageCount())
        return;
    InvalidateEntry(m_selected);
    m_selected = page;
    if (page != -1) {
        InvalidateEntry(page);
        EnsureVisible(page);
    }
    viewport()->repaint();
}

// Does not check page, so callers pass a valid one. With the scroll at 100 and a height of 400, a
// cell from 450 to 620 moves the scroll to 220.
void CThumbnailsView::EnsureVisible(int page)
{
    // A scroll asks for what came into view (OnScrolled).
    const Rect& cell = GetEntry(page).cell;
    const Point scroll = GetScrollPosition();
    const int height = GetClientSize().cy;
    if (cell.top < scroll.y)
        ScrollToPosition({scroll.x, cell.top});
    else if (cell.bottom > scroll.y + height)
        ScrollToPosition({scroll.x, cell.bottom - height});
}

void CThumbnailsView::OnSize()
{
    UpdateLayout(true);
}

void CThumbnailsView::OnScrolled()
{
    if (!m_inLayout)
        UpdateVisiblePages();
}
