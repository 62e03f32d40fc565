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
#include <optional>
#include <set>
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
        const auto [begin, end] = PagesInRows(area.top, area.bottom);
        for (int page = begin; page < end; ++page) {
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

void CDjVuView::AddPagesWithoutInfo(int low, int high, std::vector<int>& pages)
{
    // The first page without information met going from from by step, short of to; or none.
    const auto find = [this](int from, int to, int step) -> std::optional<int> {
        for (int page = from; page != to; page += step) {
            if (!GetPage(page).info.infoLoaded)
                return page;
        }
        return std::nullopt;
    };
    for (std::size_t block = 0; block < m_blockMayLackInfo.size(); ++block) {
        if (!m_blockMayLackInfo[block])
            continue;
        const int begin = static_cast<int>(block) * kInfoBlockPages;
        const int end = InfoBlockEnd(begin, GetPageCount());
        const std::optional<int> first = find(begin, end, 1);
        if (!first) {
            // Information once known stays known.
            m_blockMayLackInfo[block] = false;
            continue;
        }
        pages.push_back(*first);
        pages.push_back(find(end - 1, begin - 1, -1).value_or(*first));
        const std::optional<int> before =
            low > begin ? find(std::min(low, end) - 1, begin - 1, -1) : std::nullopt;
        const std::optional<int> after =
            high + 1 < end ? find(std::max(high + 1, begin), end, 1) : std::nullopt;
        for (const std::optional<int>& page : {before, after}) {
            if (page)
                pages.push_back(*page);
        }
    }
}

std::vector<int> CDjVuView::PagesToPlan(int current)
{
    const int count = GetPageCount();
    std::vector<int> pages{0, count - 1, current};
    int low = std::max(current - 10, 0);
    int high = std::min(current + 10, count - 1);
    if (IsContinuousLayout(m_layout)) {
        // Ten screens above the view and eleven below, and a page more on either side: the
        // first page of a spread and the page after the visible ones.
        const int y = GetScrollPosition().y;
        const int h = GetClientSize().cy;
        const auto [begin, end] = PagesInRows(y - 10 * h, y + 11 * h);
        low = std::max(begin - 2, 0);
        high = std::min(end + 1, count - 1);
    }
    for (int page = low; page <= high; ++page)
        pages.push_back(page);
    pages.insert(pages.end(), m_lookedAfter.begin(), m_lookedAfter.end());
    // The information of the pages that lack it is asked for a block at a time, by the entry
    // of the block's page the plan puts last, which is one of these.
    AddPagesWithoutInfo(low, high, pages);
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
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
    // An idle worker takes no hold until it is given a job: the holds seen now are all there are.
    if (m_holdMayBeUnseen && m_worker->IsIdle())
        m_holdMayBeUnseen = false;

    // The far pages that have nothing to let go get no entry: the plan sees only the pages
    // that may get one.
    const int current = std::clamp(m_currentPage, 0, GetPageCount() - 1);
    std::vector<PlanPageState> states;
    for (int page : PagesToPlan(current)) {
        const ViewPage& record = GetPage(page);
        const bool hasBitmap = record.bitmap && record.bitmap->HasBitmap();
        const bool held = m_lookedAfter.count(page) != 0 && m_source->HoldsDecodedPage(page, this);
        states.push_back({.page = page,
                          .infoLoaded = record.info.infoLoaded,
                          .imageOrigin = record.imageOrigin,
                          .displaySize = record.displaySize,
                          .cell = record.cell,
                          .hasBitmap = hasBitmap,
                          .sharp = HasSharpBitmap(page),
                          .holdsDecoded = held});
    }
    const PlanContext context{.layout = m_layout,
                              .firstPageAlone = m_firstPageAlone,
                              .currentPage = current,
                              .active = active && !ratioChanged,
                              .renderStaleVisible = m_renderStaleVisible || ratioChanged,
                              .magnifier = m_kind == MagnifierView,
                              .scroll = GetScrollPosition(),
                              .client = GetClientSize()};

    const std::vector<PlannedPage> plan = PlanVisiblePages(context, GetPageCount(), states);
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
    std::set<int> asked;    // pages given a job that may take a hold
    std::set<int> released; // pages whose hold goes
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
            asked.insert(planned.page);
            break;
        case PageAction::Drop:
        case PageAction::DropDecode:
        case PageAction::DropRelease:
            record.bitmap.reset();
            record.bitmapArrived = false;
            if (planned.action == PageAction::DropDecode) {
                m_worker->AddDecodeJob(planned.page);
                asked.insert(planned.page);
            } else if (planned.action == PageAction::DropRelease) {
                m_worker->AddReleaseJob(planned.page);
                released.insert(planned.page);
            }
            break;
        }
    }
    m_worker->Resume();

    // Looked after from now on: the pages that keep a bitmap, a result or a hold, and those
    // given a job that may take a hold.
    for (const PlanPageState& state : states) {
        const ViewPage& record = GetPage(state.page);
        const bool keepsHold = state.holdsDecoded && released.count(state.page) == 0;
        const bool mayHoldUnseen = m_holdMayBeUnseen && m_lookedAfter.count(state.page) != 0;
        if (asked.count(state.page) != 0 || record.bitmap || record.bitmapArrived || keepsHold ||
            mayHoldUnseen)
            m_lookedAfter.insert(state.page);
        else
            m_lookedAfter.erase(state.page);
    }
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
    if (m_worker) {
        m_worker->RejectCurrentJob();
        m_holdMayBeUnseen = true;
    }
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
