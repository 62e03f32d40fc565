// SPDX-License-Identifier: GPL-3.0-or-later
// The page view: construction, the initial update, notifications and commands.
#include "CDjVuView.h"

#include "AppSettings.h"
#include "BitmapMsg.h"
#include "CDIB.h"
#include "CDjVuDoc.h"
#include "CScreenDC.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "IViewHost.h"
#include "Notification.h"
#include "RenderWorker.h"
#include "ViewLog.h"
#include "WorkerResultEvent.h"

#include <QTimerEvent>
#include <algorithm>
#include <array>

namespace {

// The layout timer re-lays out at most this often after page information arrived.
constexpr int kLayoutTimerInterval = 100;

// The fixed zooms of the commands from ID_ZOOM_50 to ID_ZOOM_400.
constexpr std::array<double, 5> kZoomPresets = {50, 75, 100, 200, 400};

// The commands from ID_ZOOM_FITWIDTH to ID_ZOOM_STRETCH set the zoom types from fit width to
// stretch, one after another.
constexpr int ZoomTypeOfCommand(int id)
{
    return ZoomFitWidth - (id - ID_ZOOM_FITWIDTH);
}
static_assert(ZoomTypeOfCommand(ID_ZOOM_FITHEIGHT) == ZoomFitHeight &&
              ZoomTypeOfCommand(ID_ZOOM_FITPAGE) == ZoomFitPage &&
              ZoomTypeOfCommand(ID_ZOOM_ACTUALSIZE) == ZoomActualSize &&
              ZoomTypeOfCommand(ID_ZOOM_STRETCH) == ZoomStretch);

// The fixed zooms, the layouts and the display modes are commands in the order of their values.
static_assert(kZoomPresets.size() == ID_ZOOM_400 - ID_ZOOM_50 + 1 &&
              kZoomPresets[ID_ZOOM_75 - ID_ZOOM_50] == 75 &&
              kZoomPresets[ID_ZOOM_100 - ID_ZOOM_50] == 100 &&
              kZoomPresets[ID_ZOOM_200 - ID_ZOOM_50] == 200 &&
              kZoomPresets[ID_ZOOM_400 - ID_ZOOM_50] == 400);
static_assert(ID_LAYOUT_CONTINUOUS - ID_LAYOUT_SINGLEPAGE == Continuous &&
              ID_LAYOUT_FACING - ID_LAYOUT_SINGLEPAGE == Facing &&
              ID_LAYOUT_CONTFACING - ID_LAYOUT_SINGLEPAGE == ContinuousFacing);
static_assert(ID_MODE_BLACKWHITE - ID_MODE_COLOR == BlackAndWhite &&
              ID_MODE_BACKGROUND - ID_MODE_COLOR == Background &&
              ID_MODE_FOREGROUND - ID_MODE_COLOR == Foreground);

} // namespace

CDjVuView::CDjVuView(CDjVuDoc* document, Observable* application, IViewHost* host, QWidget* parent)
    : CMyScrollView(parent), m_document(document), m_host(host), m_application(application)
{
    if (m_document && m_document->GetSource())
        m_source = RefPtr<DjVuSource>(m_document->GetSource());
    if (m_document)
        m_document->AddView(this);
    if (m_application)
        m_application->AddObserver(this);
    // The document's highlights outlive the view; it hears of those added and removed.
    if (DocumentSettings* settings = m_source ? m_source->GetSettings() : nullptr)
        settings->AddObserver(this);
    setFocusPolicy(Qt::StrongFocus);
    // The cursor follows the situation under the pointer also while no button is down.
    viewport()->setMouseTracking(true);
}

CDjVuView::~CDjVuView()
{
    // A find all in progress ends with the view; what it found so far stays listed.
    EndFindAll(false);
    // The normal view's last position stays in the view history.
    if (m_kind == NormalView && m_initialised && m_host)
        m_host->AddToHistory(this, true);
    if (m_application)
        m_application->RemoveObserver(this);
    if (DocumentSettings* settings = m_source ? m_source->GetSettings() : nullptr)
        settings->RemoveObserver(this);
    if (m_document)
        m_document->RemoveView(this);
    // A delivery waiting in the slot is released first: the worker's Stop waits for it.
    m_delivery.Stop();
    // After Stop no result reaches the view; results already posted are freed with their
    // events when the view goes.
    if (m_worker)
        m_worker->Stop();
    m_worker = nullptr;
}

template <class T>
void CDjVuView::WriteSetting(T DocumentSettings::*field, T value, T AppSettings::*defaults)
{
    if (!WritesSettings())
        return;
    if (defaults)
        GetAppSettings().*defaults = value;
    if (DocumentSettings* document = m_source ? m_source->GetSettings() : nullptr)
        document->*field = value;
}
template void CDjVuView::WriteSetting(int DocumentSettings::*, int, int AppSettings::*);
template void CDjVuView::WriteSetting(double DocumentSettings::*, double, double AppSettings::*);
template void CDjVuView::WriteSetting(bool DocumentSettings::*, bool, bool AppSettings::*);

void CDjVuView::SetPageRenderer(PageRenderFunction render)
{
    m_render = std::move(render);
}

void CDjVuView::OnInitialUpdate()
{
    if (m_initialised || !m_source || m_source->GetPageCount() <= 0)
        return;
    const CScreenDC screen;
    m_dpiX = screen.GetLogicalDpiX();
    m_dpiY = screen.GetLogicalDpiY();
    m_devicePixelRatio = devicePixelRatioF();
    m_pages.resize(static_cast<std::size_t>(m_source->GetPageCount()));
    m_blockMayLackInfo.assign(
        static_cast<std::size_t>((GetPageCount() + kInfoBlockPages - 1) / kInfoBlockPages), true);

    // The application's defaults, then the document's own view when it is to be restored.
    const AppSettings& settings = GetAppSettings();
    DocumentSettings* document = m_source->GetSettings();
    m_displaySettings = settings.displaySettings;
    // A full-screen or magnifier view starts in the state its window prepared.
    int startPage = std::clamp(m_currentPage, 0, GetPageCount() - 1);
    if (m_kind == NormalView) {
        // A stored tool the setting cannot hold (such as the full-screen clicks) starts with
        // the hand.
        m_mouse.tool = IsStoredMouseTool(settings.displayMode) ? settings.displayMode : ToolHand;
        m_zoomType = IsValidZoomType(settings.zoomType) ? settings.zoomType : ZoomFitPage;
        m_zoom = 100.0;
        if (IsValidLayout(settings.layout))
            m_layout = settings.layout;
        m_firstPageAlone = settings.firstPageAlone;
        // The document's record says "not set" with values out of range.
        if (settings.restoreView && document) {
            if (IsValidZoomType(document->zoomType)) {
                m_zoomType = document->zoomType;
                m_zoom = ClampZoom(document->zoom, 100.0);
            }
            if (IsValidLayout(document->layout)) {
                m_layout = document->layout;
                m_firstPageAlone = document->firstPageAlone;
            }
            if (IsValidDisplayMode(document->displayMode))
                m_displayMode = document->displayMode;
            m_rotation = ((document->rotate % 4) + 4) % 4;
        }
        const bool restore = settings.restoreView && document && document->startPage >= 0;
        startPage = restore ? std::clamp(document->startPage, 0, GetPageCount() - 1) : 0;
    }
    if (IsFacingLayout(m_layout))
        startPage = SpreadStart(startPage, m_firstPageAlone);
    m_currentPage = startPage;

    m_worker = new RenderWorker(m_source.get(), this, m_render);
    ReadPageInfo(startPage);
    // The first layout takes the page at the top as current in the continuous layouts; the
    // start page is where the view goes all the same.
    UpdateLayout(2);
    GoToPage(startPage);

    // The document's record keeps only what the user changes: an unset field goes on
    // following the application's default.
    m_initialised = true;
    UpdateVisiblePages();
    qCDebug(lcView) << "view of" << m_source->GetFileName() << "ready:" << GetPageCount()
                    << "pages, layout" << m_layout << "zoom type" << m_zoomType;
}

void CDjVuView::OnNotification(Observable* source, const Message* message)
{
    if (!source) {
        // The render worker's thread: only the window thread touches the pages. The bitmap of
        // the page the window thread is waiting for goes through the delivery slot.
        if (message->code == NOTE_PAGE_BITMAP) {
            const auto* result = static_cast<const BitmapMsg*>(message);
            if (std::optional<PageDeliverySlot::Delivery> undelivered =
                    m_delivery.Deliver({result->page, std::move(result->dib), result->rotate,
                                        result->settings, result->displayMode}))
                WorkerResultEvent::Post(this, BitmapMsg(NOTE_PAGE_BITMAP, undelivered->page,
                                                        std::move(undelivered->bitmap),
                                                        undelivered->rotate, undelivered->settings,
                                                        undelivered->displayMode));
            return;
        }
        WorkerResultEvent::Post(this, *message);
        return;
    }
    if (source == m_application && message->code == NOTE_OPTIONS_CHANGED) {
        OnOptionsChanged();
    } else if (source == m_application && message->code == NOTE_KEY_STATE) {
        const auto* state = static_cast<const KeyStateMsg*>(message);
        OnKeyState(state->key, state->down);
    } else if (message->code == NOTE_THUMBNAIL_CHOSEN) {
        GoToPageWithHistory(static_cast<const PageMsg*>(message)->page);
    } else if (message->code == NOTE_MATCH_CHOSEN) {
        const auto* match = static_cast<const MatchMsg*>(message);
        SelectSearchResult(match->page, match->selStart, match->selEnd);
    } else if (message->code == NOTE_LINK_CHOSEN) {
        FollowLink(static_cast<const LinkMsg*>(message)->link, HistoryBefore | HistoryAfter);
    } else if (message->code == NOTE_HIGHLIGHT_ADDED || message->code == NOTE_HIGHLIGHT_REMOVED) {
        OnHighlightChanged(message);
    } else if (message->code == NOTE_BOOKMARK_CHOSEN) {
        GoToBookmark(
            ViewPosition::FromBookmark(*static_cast<const BookmarkMsg*>(message)->bookmark),
            HistoryBefore | HistoryAfter);
    }
}

void CDjVuView::InstallDelivery(PageDeliverySlot::Delivery delivery)
{
    // The render took a hold of the decoded page, in whatever look.
    if (delivery.page >= 0 && delivery.page < GetPageCount())
        LookAfter(delivery.page);
    if (IsCurrentLook(delivery.rotate, delivery.displayMode, delivery.settings))
        OnPageBitmapArrived(delivery.page, std::move(delivery.bitmap));
}

// A bitmap whose render was asked for before a change of rotation, display mode or display
// settings can arrive after the change (its result was on its way already): it is not taken,
// or the page would keep the old look, counting as sharp, once the refresh that asked for the
// new one has cleared the queue.
bool CDjVuView::IsCurrentLook(int rotate, int displayMode, const DisplaySettings& settings) const
{
    return rotate == m_rotation && displayMode == m_displayMode && settings == m_displaySettings;
}

bool CDjVuView::event(QEvent* event)
{
    if (WorkerResultEvent* result = WorkerResultEvent::FromEvent(event)) {
        const int page = result->GetPage();
        const bool bitmap = event->type() == kPageBitmapEvent;
        // A page rendered (in whatever look) or decoded ahead is held for the view now.
        if ((bitmap || result->GetCount() == 1) && page >= 0 && page < GetPageCount())
            LookAfter(page);
        if (event->type() == kPageReadyEvent)
            OnPageInfoArrived(page, false, result->GetCount());
        else if (bitmap && IsCurrentLook(result->GetRotation(), result->GetDisplayMode(),
                                         result->GetSettings()))
            OnPageBitmapArrived(page, result->TakeBitmap());
        return true;
    }
    const bool handled = CMyScrollView::event(event);
    // A drag ends when the window loses the activation.
    if (event->type() == QEvent::WindowDeactivate)
        EndDrag();
    // A hidden view renders nothing it is not asked for.
    if (event->type() == QEvent::Hide)
        m_renderStaleVisible = false;
    // The window went to another screen, perhaps of another device pixel ratio.
    if (event->type() == QEvent::ScreenChangeInternal)
        CheckDevicePixelRatio();
    return handled;
}

void CDjVuView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_autoScrollTimer.timerId()) {
        OnAutoScrollTick();
        return;
    }
    if (event->timerId() == m_dragScrollTimer.timerId()) {
        OnDragScrollTick();
        return;
    }
    if (m_findAll && event->timerId() == m_findAll->timer.timerId()) {
        FindAllSlice();
        return;
    }
    if (event->timerId() != m_layoutTimer.timerId()) {
        CMyScrollView::timerEvent(event);
        return;
    }
    // The timer runs only while layouts are asked for: a quiet interval stops it, so an idle
    // view is never woken. The full-screen view keeps it to hide the idle pointer.
    if (m_layoutDirty) {
        UpdateLayout(0);
        viewport()->update();
        m_layoutDirty = false;
    } else if (m_kind != FullScreenView) {
        m_layoutTimer.stop();
        return;
    }
    HideIdlePointer();
}

void CDjVuView::ScheduleLayout()
{
    m_layoutDirty = true;
    StartLayoutTimer();
}

void CDjVuView::StartLayoutTimer()
{
    if (!m_layoutTimer.isActive())
        m_layoutTimer.start(kLayoutTimerInterval, this);
}

void CDjVuView::OnScrolled()
{
    if (m_inLayout)
        return;
    // The user's scroll (or a move of the view's own) replaces the place it was sent to.
    m_wantedPlace.reset();
    if (!m_initialised)
        return;
    if (IsContinuousLayout(m_layout)) {
        UpdateVisiblePages();
        UpdateCurrentPage();
    }
    RefreshHover();
}

bool CDjVuView::IsActiveView() const
{
    return m_kind != NormalView || !m_host || m_host->IsActiveView(this);
}

bool CDjVuView::OnCommand(int id)
{
    if (m_pages.empty())
        return false;
    if (OnMouseCommand(id) || OnFindCommand(id) || OnExportCommand(id) || OnAnnotationCommand(id))
        return true;
    if (id >= ID_ZOOM_50 && id < ID_ZOOM_50 + static_cast<int>(kZoomPresets.size())) {
        SetZoom(ZoomCustom, kZoomPresets[static_cast<std::size_t>(id - ID_ZOOM_50)]);
        return true;
    }
    if (id >= ID_ZOOM_FITWIDTH && id <= ID_ZOOM_STRETCH) {
        SetZoom(ZoomTypeOfCommand(id), 100.0);
        return true;
    }
    switch (id) {
    case ID_NEXT_PAGE:
    case ID_NEXT_PAGE_KEY:
        OnNextPage();
        return true;
    case ID_PREV_PAGE:
    case ID_PREV_PAGE_KEY:
        OnPreviousPage();
        return true;
    case ID_FIRST_PAGE:
    case ID_FIRST_PAGE_KEY:
        OnFirstPage();
        return true;
    case ID_LAST_PAGE:
    case ID_LAST_PAGE_KEY:
        OnLastPage();
        return true;
    case ID_VIEW_GOTO_PAGE:
        OnGoToPageDialog();
        return true;
    case ID_ZOOM_CUSTOM:
        OnCustomZoomDialog();
        return true;
    case ID_ZOOM_IN:
        ZoomIn();
        return true;
    case ID_ZOOM_OUT:
        ZoomOut();
        return true;
    case ID_FIRST_PAGE_SEPARATE:
        ToggleFirstPageAlone();
        return true;
    case ID_ROTATE_LEFT:
        Rotate(1);
        return true;
    case ID_ROTATE_RIGHT:
        Rotate(3);
        return true;
    case ID_ROTATE_180:
        Rotate(2);
        return true;
    case ID_VIEW_FULLSCREEN:
        ToggleFullScreen();
        return true;
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        // The full-screen view has no other pane to go to.
        return m_kind == FullScreenView;
    default:
        break;
    }
    if (id >= ID_LAYOUT_SINGLEPAGE && id <= ID_LAYOUT_CONTFACING) {
        if (m_kind == NormalView)
            SetLayout(id - ID_LAYOUT_SINGLEPAGE);
        return true;
    }
    if (id >= ID_MODE_COLOR && id <= ID_MODE_FOREGROUND) {
        SetDisplayMode(id - ID_MODE_COLOR);
        return true;
    }
    return false;
}

bool CDjVuView::OnUpdateCommand(int id, CommandState& state)
{
    if (m_pages.empty())
        return false;
    if (OnUpdateMouseCommand(id, state) || OnUpdateExportCommand(id, state) ||
        OnUpdateAnnotationCommand(id, state))
        return true;
    const bool custom = m_zoomType == ZoomCustom;
    if (id >= ID_ZOOM_50 && id < ID_ZOOM_50 + static_cast<int>(kZoomPresets.size())) {
        state.checked = custom && m_zoom == kZoomPresets[static_cast<std::size_t>(id - ID_ZOOM_50)];
        return true;
    }
    if (id >= ID_ZOOM_FITWIDTH && id <= ID_ZOOM_STRETCH) {
        state.checked = m_zoomType == ZoomTypeOfCommand(id);
        return true;
    }
    if (id >= ID_LAYOUT_SINGLEPAGE && id <= ID_LAYOUT_CONTFACING) {
        state.checked = m_layout == id - ID_LAYOUT_SINGLEPAGE;
        state.enabled = m_kind == NormalView;
        return true;
    }
    if (id >= ID_MODE_COLOR && id <= ID_MODE_FOREGROUND) {
        state.checked = m_displayMode == id - ID_MODE_COLOR;
        return true;
    }
    switch (id) {
    case ID_NEXT_PAGE:
    case ID_NEXT_PAGE_KEY:
    case ID_LAST_PAGE:
    case ID_LAST_PAGE_KEY:
        state.enabled = CanGoOn();
        return true;
    case ID_PREV_PAGE:
    case ID_PREV_PAGE_KEY:
    case ID_FIRST_PAGE:
    case ID_FIRST_PAGE_KEY:
        state.enabled = CanGoBack();
        return true;
    case ID_VIEW_GOTO_PAGE:
        return true;
    case ID_ZOOM_CUSTOM:
        // Checked for a zoom no other item names.
        state.checked = custom && std::find(kZoomPresets.begin(), kZoomPresets.end(), m_zoom) ==
                                      kZoomPresets.end();
        return true;
    case ID_ZOOM_IN:
        state.enabled = GetZoom() < kMaxZoom;
        return true;
    case ID_ZOOM_OUT:
        state.enabled = GetZoom() > kMinZoom;
        return true;
    case ID_FIRST_PAGE_SEPARATE:
        state.checked = m_firstPageAlone;
        return true;
    case ID_ROTATE_LEFT:
    case ID_ROTATE_RIGHT:
    case ID_ROTATE_180:
        return true;
    case ID_VIEW_FULLSCREEN:
        state.enabled = m_kind != MagnifierView && m_host && m_host->GetFullscreenWnd();
        state.checked = m_kind == FullScreenView;
        return true;
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        return m_kind == FullScreenView;
    case ID_FIND_NEXT:
    case ID_FIND_ALL:
        state.enabled = m_host && m_host->GetFindDialog();
        return true;
    default:
        return false;
    }
}
