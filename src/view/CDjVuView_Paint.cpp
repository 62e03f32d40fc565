// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's painting and page bitmaps: what is drawn, which bitmaps the render worker
// is asked for, and what happens when they arrive.
#include "AppSettings.h"
#include "CDIB.h"
#include "CDjVuView.h"
#include "DevicePixels.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "DrawingFunctions.h"
#include "PagePainter.h"
#include "RenderWorker.h"
#include "StringIds.h"
#include "StringTable.h"
#include "SystemColors.h"
#include "ViewLog.h"
#include "VisiblePagesPlan.h"

#include <QMetaObject>
#include <QPainter>
#include <algorithm>
#include <unordered_map>
#include <utility>

ColorRef CDjVuView::BackgroundColor() const
{
    if (IsOverFullScreen())
        return 0;
    return ScaleColor(GetSystemColor(SystemColor::ButtonFace), 0.85);
}

void CDjVuView::OnDraw(QPainter& dc, const Rect& clip)
{
    const Size client = GetClientSize();
    const Rect area = clip.Intersected({0, 0, client.cx, client.cy});
    if (area.IsEmpty())
        return;
    const Point scroll = GetScrollPosition();
    const Rect documentArea = area.Translated(scroll.x, scroll.y);

    // Everything is drawn on the surface in document coordinates and copied once, at the
    // window's device pixels.
    CheckDevicePixelRatio();
    QPainter* target = &dc;
    const bool offscreen = m_offscreen.Create({area.Width(), area.Height()}, m_devicePixelRatio);
    if (offscreen) {
        target = &m_offscreen;
        m_offscreen.translate(-documentArea.left, -documentArea.top);
    } else {
        dc.save();
        dc.translate(-scroll.x, -scroll.y);
    }
    target->setClipRect(documentArea.ToQRect());
    target->fillRect(documentArea.ToQRect(), ToQColor(BackgroundColor()));
    const std::vector<int> pages = PagesInArea(documentArea);
    for (int page : pages)
        DrawPage(*target, page, documentArea);
    DrawSelections(*target, pages, documentArea);

    if (offscreen) {
        m_offscreen.Release();
        m_offscreen.CopyTo(dc, {area.left, area.top});
    } else {
        dc.restore();
    }
}

std::vector<int> CDjVuView::PagesInArea(const Rect& area) const
{
    std::vector<int> pages;
    if (m_pages.empty())
        return pages;
    if (IsContinuousLayout(m_layout)) {
        for (int page = 0; page < GetPageCount(); ++page) {
            if (!GetPage(page).cell.Intersected(area).IsEmpty())
                pages.push_back(page);
        }
        return pages;
    }
    const int current = std::clamp(m_currentPage, 0, GetPageCount() - 1);
    pages.push_back(current);
    if (m_layout == Facing && SpreadHasSecondPage(current, GetPageCount(), m_firstPageAlone))
        pages.push_back(current + 1);
    return pages;
}

void CDjVuView::DrawPage(QPainter& dc, int page, const Rect& clip)
{
    const ViewPage& record = GetPage(page);
    const CDIB* bitmap =
        record.bitmap && record.bitmap->HasBitmap() ? record.bitmap.get() : nullptr;
    // A page whose result was none failed to decode.
    const bool failed = record.bitmapArrived && !bitmap;
    PageCellPaint paint{.imageOrigin = record.imageOrigin,
                        .displaySize = record.displaySize,
                        .cell = record.cell,
                        .bitmap = bitmap,
                        .ratio = m_devicePixelRatio,
                        .bitmapArrived = record.bitmapArrived,
                        .failedText = failed ? LoadString(IDS_DECODE_ERROR) : QString(),
                        .border = m_metrics.border,
                        .shadow = m_metrics.shadow,
                        .colors = {}};
    paint.colors.frame = GetSystemColor(SystemColor::WindowFrame);
    paint.colors.shadow = ScaleColor(GetSystemColor(SystemColor::ButtonShadow), 0.75);
    paint.colors.window = GetSystemColor(SystemColor::Window);
    paint.colors.background = BackgroundColor();
    paint.colors.text = GetSystemColor(SystemColor::WindowText);
    PaintPageCell(dc, clip, paint);
    if (paint.bitmap)
        DrawAnnotations(dc, page);
}

bool CDjVuView::InvalidatePage(int page)
{
    if (page < 0 || page >= GetPageCount())
        return false;
    if (!IsContinuousLayout(m_layout)) {
        const int current = std::clamp(m_currentPage, 0, GetPageCount() - 1);
        const bool second = m_layout == Facing && page == current + 1 &&
                            SpreadHasSecondPage(current, GetPageCount(), m_firstPageAlone);
        if (page != current && !second)
            return false;
    }
    const Point scroll = GetScrollPosition();
    const Size client = GetClientSize();
    const Rect visible = GetPage(page)
                             .cell.Translated(-scroll.x, -scroll.y)
                             .Intersected({0, 0, client.cx, client.cy});
    if (visible.IsEmpty())
        return false;
    viewport()->update(visible.ToQRect());
    return true;
}

void CDjVuView::DropAllBitmaps()
{
    for (ViewPage& page : m_pages) {
        page.bitmap.reset();
        page.bitmapArrived = false;
    }
}

bool CDjVuView::AreVisiblePagesRendered() const
{
    const Point scroll = GetScrollPosition();
    const Size client = GetClientSize();
    const Rect area{scroll.x, scroll.y, scroll.x + client.cx, scroll.y + client.cy};
    for (int page : PagesInArea(area)) {
        const ViewPage& record = GetPage(page);
        const Rect image{record.imageOrigin.x, record.imageOrigin.y,
                         record.imageOrigin.x + record.displaySize.cx,
                         record.imageOrigin.y + record.displaySize.cy};
        if (image.Intersected(area).IsEmpty())
            continue;
        if (!HasSharpBitmap(page) && !(record.bitmapArrived && !record.bitmap))
            return false;
    }
    return true;
}

void CDjVuView::RenderStaleVisiblePages()
{
    if (m_renderStaleVisible || IsActiveView() || AreVisiblePagesRendered())
        return;
    m_renderStaleVisible = true;
    UpdateVisiblePages();
}

bool CDjVuView::IsRenderingIdle() const
{
    return !m_worker || m_worker->IsIdle();
}

void CDjVuView::UpdateVisiblePages()
{
    if (!m_initialised || !m_worker || m_worker->IsPaused() || m_pages.empty())
        return;
    const bool active = IsActiveView();
    if (active)
        m_renderStaleVisible = false;
    // After a change of the device pixel ratio only the pages in sight are rendered again at
    // once, as an inactive view renders the stale pages it shows; the others follow when the
    // view moves next.
    const bool ratioChanged = std::exchange(m_ratioChanged, false);

    std::vector<PlanPageState> states;
    states.reserve(m_pages.size());
    for (int page = 0; page < GetPageCount(); ++page) {
        const ViewPage& record = GetPage(page);
        const bool hasBitmap = record.bitmap && record.bitmap->HasBitmap();
        states.push_back({.infoLoaded = record.info.infoLoaded,
                          .imageOrigin = record.imageOrigin,
                          .displaySize = record.displaySize,
                          .cell = record.cell,
                          .hasBitmap = hasBitmap,
                          .sharp = HasSharpBitmap(page),
                          .holdsDecoded = m_source->HoldsDecodedPage(page, this)});
    }
    const PlanContext context{.layout = m_layout,
                              .firstPageAlone = m_firstPageAlone,
                              .currentPage = std::clamp(m_currentPage, 0, GetPageCount() - 1),
                              .active = active && !ratioChanged,
                              .renderStaleVisible = m_renderStaleVisible || ratioChanged,
                              .magnifier = m_kind == MagnifierView,
                              .scroll = GetScrollPosition(),
                              .client = GetClientSize()};

    const std::vector<PlannedPage> plan = PlanVisiblePages(context, states);
    // The pages without information are asked for a block at a time: the block's job starts at
    // the first of them in the block and is queued where the plan wants the most urgent one.
    std::unordered_map<int, std::pair<int, std::size_t>> infoBlocks; // block -> first page, last
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (plan[i].action != PageAction::Info)
            continue;
        const auto [it, added] =
            infoBlocks.try_emplace(plan[i].page / kInfoBlockPages, plan[i].page, i);
        it->second.first = std::min(it->second.first, plan[i].page);
        it->second.second = i;
    }
    m_worker->Pause();
    m_worker->ClearQueue();
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const PlannedPage& planned = plan[i];
        ViewPage& record = m_pages[static_cast<std::size_t>(planned.page)];
        switch (planned.action) {
        case PageAction::Info:
            if (const auto& [first, last] = infoBlocks.at(planned.page / kInfoBlockPages);
                last == i)
                m_worker->AddInfoJob(first);
            break;
        case PageAction::Keep:
            break;
        case PageAction::Render:
            // Something shows at once while the sharp bitmap is made.
            BorrowBitmap(planned.page);
            m_worker->AddRenderJob(planned.page, m_rotation, GetSharpSize(planned.page),
                                   m_displaySettings, m_displayMode);
            InvalidatePage(planned.page);
            break;
        case PageAction::Drop:
        case PageAction::DropDecode:
        case PageAction::DropRelease:
            record.bitmap.reset();
            record.bitmapArrived = false;
            if (planned.action == PageAction::DropDecode)
                m_worker->AddDecodeJob(planned.page);
            else if (planned.action == PageAction::DropRelease)
                m_worker->AddReleaseJob(planned.page);
            break;
        }
    }
    m_worker->Resume();
}

Size CDjVuView::GetSharpSize(int page) const
{
    return DeviceSize(GetPage(page).displaySize, m_devicePixelRatio);
}

bool CDjVuView::HasSharpBitmap(int page) const
{
    const ViewPage& record = GetPage(page);
    return record.bitmap && record.bitmap->HasBitmap() &&
           Size{record.bitmap->GetWidth(), record.bitmap->GetHeight()} == GetSharpSize(page);
}

void CDjVuView::CheckDevicePixelRatio()
{
    const double ratio = devicePixelRatioF();
    if (ratio == m_devicePixelRatio)
        return;
    qCDebug(lcView) << "device pixel ratio" << m_devicePixelRatio << "->" << ratio;
    m_devicePixelRatio = ratio;
    if (!m_initialised)
        return;
    // The bitmaps of the old ratio are shown stretched until the new ones arrive. A paint
    // finds the change first when the window system repaints before it tells the view; the
    // plan then waits for the paint to end.
    m_ratioChanged = true;
    QMetaObject::invokeMethod(this, &CDjVuView::UpdateVisiblePages, Qt::QueuedConnection);
}

void CDjVuView::OnPageInfoArrived(int page, bool withBitmap, int count)
{
    if (page < 0 || page >= GetPageCount() || !m_source)
        return;
    bool learned = false;
    for (int p = page; p < std::min(page + count, GetPageCount()); ++p) {
        ViewPage& record = m_pages[static_cast<std::size_t>(p)];
        if (record.info.infoLoaded)
            continue;
        record.info.Merge(m_source->GetPageInfo(p, false, false));
        learned = learned || record.info.infoLoaded;
    }
    if (!learned)
        return;
    // A burst of page information costs one layout: the timer's. A page that comes with its
    // bitmap is laid out at once, so that the bitmap is shown where it belongs. In single page
    // and facing the timer's layout gives the neighbours their real sizes and asks for their
    // bitmaps, so that turning the page shows them at once.
    if (IsContinuousLayout(m_layout) && (withBitmap || !m_layoutTimer.isActive())) {
        UpdateLayout(0);
        viewport()->update();
        // What follows in the same burst waits for the timer.
        StartLayoutTimer();
    } else {
        ScheduleLayout();
    }
}

void CDjVuView::OnPageBitmapArrived(int page, std::unique_ptr<CDIB> bitmap)
{
    if (page < 0 || page >= GetPageCount())
        return;
    OnPageInfoArrived(page, true);
    ViewPage& record = m_pages[static_cast<std::size_t>(page)];
    record.bitmap = std::move(bitmap);
    record.bitmapArrived = true;
    qCDebug(lcView) << "bitmap of page" << page << "installed"
                    << (record.bitmap ? "" : "(none: the page failed)");
    InvalidatePage(page);
}

void CDjVuView::RenderAgain()
{
    DropAllBitmaps();
    if (m_worker)
        m_worker->RejectCurrentJob();
    UpdateVisiblePages();
    viewport()->update();
}

void CDjVuView::SetDisplayMode(int mode)
{
    if (!IsValidDisplayMode(mode))
        return;
    WriteSetting(&DocumentSettings::displayMode, mode);
    if (mode == m_displayMode)
        return;
    m_displayMode = mode;
    RenderAgain();
}

void CDjVuView::OnOptionsChanged()
{
    const DisplaySettings& settings = GetAppSettings().displaySettings;
    if (settings == m_displaySettings)
        return;
    m_displaySettings = settings;
    RenderAgain();
}
