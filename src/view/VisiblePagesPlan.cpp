// SPDX-License-Identifier: GPL-3.0-or-later
// Which pages of a view get bitmaps, which are decoded ahead and which are let go.
#include "VisiblePagesPlan.h"

#include "PageLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// Pages this large next to the current page lose their bitmaps earlier. The areas are counted
// in logical pixels, whatever the screen's device pixel ratio: a bitmap at ratio 2 holds four
// times the pixels, so the memory a screen of pages takes grows with the ratio squared, as it
// must for the pages to be sharp.
constexpr std::int64_t kLargeSinglePage = 3000000;
constexpr std::int64_t kLargeFacingPage = 1500000;

std::int64_t Area(Size size)
{
    return static_cast<std::int64_t>(size.cx) * size.cy;
}

/// Whether a page keeps its bitmap, and whether a page that does not is decoded ahead.
struct Policy
{
    bool keep = false;
    bool near = false;
};

class Planner
{
public:
    Planner(const PlanContext& context, int pageCount, std::span<const PlanPageState> pages)
        : m_context(context), m_pages(pages), m_count(pageCount)
    {
    }

    std::vector<PlannedPage> Run()
    {
        if (m_count == 0 || m_pages.empty())
            return {};
        if (IsContinuousLayout(m_context.layout))
            PlanContinuous();
        else
            PlanAroundCurrent();
        return std::move(m_plan);
    }

private:
    /// The index in m_pages of the first page at or after page.
    std::size_t LowerIndex(int page) const
    {
        const auto it =
            std::partition_point(m_pages.begin(), m_pages.end(),
                                 [page](const PlanPageState& state) { return state.page < page; });
        return static_cast<std::size_t>(it - m_pages.begin());
    }

    const PlanPageState* Find(int page) const
    {
        const std::size_t index = LowerIndex(page);
        return index < m_pages.size() && m_pages[index].page == page ? &m_pages[index] : nullptr;
    }

    Policy PolicyOf(const PlanPageState& state) const
    {
        const int page = state.page;
        const int current = m_context.currentPage;
        const std::int64_t area = Area(state.displaySize);
        Policy policy;
        switch (m_context.layout) {
        case SinglePage: {
            const int d = std::abs(page - current);
            policy.keep = d < 2 || (d == 2 && area < kLargeSinglePage);
            policy.near = d <= 10;
            break;
        }
        case Facing: {
            const bool outerRange = page >= current - 4 && page <= current + 5;
            const bool innerRange = page >= current - 2 && page <= current + 3;
            policy.keep = outerRange && (innerRange || area < kLargeFacingPage);
            policy.near = std::abs(page - current) <= 10;
            break;
        }
        default: {
            const Rect& cell = state.cell;
            const int y = m_context.scroll.y;
            const int h = m_context.client.cy;
            policy.keep = cell.top < y + 3 * h && cell.bottom > y - 2 * h;
            policy.near = cell.top < y + 11 * h && cell.bottom > y - 10 * h;
            break;
        }
        }
        return policy;
    }

    /// The client area in document coordinates.
    Rect ClientRect() const
    {
        return {m_context.scroll.x, m_context.scroll.y, m_context.scroll.x + m_context.client.cx,
                m_context.scroll.y + m_context.client.cy};
    }

    /// The part of the page's image in the client area.
    Rect VisiblePart(const PlanPageState& state) const
    {
        const Rect image{state.imageOrigin.x, state.imageOrigin.y,
                         state.imageOrigin.x + state.displaySize.cx,
                         state.imageOrigin.y + state.displaySize.cy};
        return image.Intersected(ClientRect());
    }

    void Plan(const PlanPageState& state)
    {
        const int page = state.page;
        if (!state.infoLoaded) {
            if (!m_context.magnifier)
                m_plan.push_back({page, PageAction::Info});
            return;
        }
        const Policy policy = PolicyOf(state);
        PageAction action = PageAction::Keep;
        if (policy.keep) {
            const bool exact = state.hasBitmap && state.sharp;
            const bool staleWhileInactive =
                state.hasBitmap && !m_context.active &&
                !(m_context.renderStaleVisible && !VisiblePart(state).IsEmpty());
            if (!exact && !staleWhileInactive)
                action = PageAction::Render;
        } else if (m_context.magnifier) {
            action = PageAction::Drop;
        } else if (policy.near || page == 0 || page == m_count - 1) {
            action = PageAction::DropDecode;
        } else {
            action = state.holdsDecoded ? PageAction::DropRelease : PageAction::Drop;
        }
        m_plan.push_back({page, action});
    }

    /// The pages before low and after high (indices [0, lowEnd) and [highBegin, size)), from
    /// the farthest toward them, alternating: of two pages as far away, the one before low
    /// comes first.
    void PlanFromFarthest(std::size_t lowEnd, int low, std::size_t highBegin, int high)
    {
        std::size_t below = 0;
        std::size_t above = m_pages.size();
        while (below < lowEnd || above > highBegin) {
            const bool takeBelow =
                below < lowEnd &&
                (above == highBegin || low - m_pages[below].page >= m_pages[above - 1].page - high);
            Plan(takeBelow ? m_pages[below++] : m_pages[--above]);
        }
    }

    /// Single page and facing: from the farthest pages toward the current one, alternating
    /// before and after it; the current page comes last.
    void PlanAroundCurrent()
    {
        const int current = m_context.currentPage;
        const std::size_t index = LowerIndex(current);
        const bool given = index < m_pages.size() && m_pages[index].page == current;
        PlanFromFarthest(index, current, given ? index + 1 : index, current);
        if (given)
            Plan(m_pages[index]);
    }

    int NextUnit(int page) const
    {
        return IsFacingLayout(m_context.layout) ? NextSpreadStart(page, m_context.firstPageAlone)
                                                : page + 1;
    }

    void PlanContinuous()
    {
        // Cells are ordered by y in the continuous layouts.
        const int y = m_context.scroll.y;
        const int h = m_context.client.cy;
        const auto reaching =
            std::partition_point(m_pages.begin(), m_pages.end(), [y](const PlanPageState& state) {
                return state.cell.bottom <= y;
            });
        int first = reaching == m_pages.end() ? m_count - 1 : reaching->page;
        if (IsFacingLayout(m_context.layout))
            first = SpreadStart(first, m_context.firstPageAlone);
        int last = m_count - 1;
        for (int page = NextUnit(first); page < m_count; page = NextUnit(page)) {
            const PlanPageState* state = Find(page);
            if (!state || state->cell.top >= y + h) {
                last = page - 1;
                break;
            }
        }

        // From the farthest pages toward the visible ones, alternating above and below.
        const std::size_t firstIndex = LowerIndex(first);
        const std::size_t afterLast = LowerIndex(last + 1);
        PlanFromFarthest(firstIndex, first, afterLast, last);

        // The visible pages, and once more the one that shows most of itself.
        const PlanPageState* largest = nullptr;
        std::int64_t largestArea = 0;
        for (std::size_t index = afterLast; index > firstIndex; --index) {
            const PlanPageState& state = m_pages[index - 1];
            Plan(state);
            const Rect visible = VisiblePart(state);
            const std::int64_t area = Area({visible.Width(), visible.Height()});
            if (area > 0 && area >= largestArea) {
                largest = &state;
                largestArea = area;
            }
        }
        if (!largest)
            largest = Find(std::clamp(m_context.currentPage, 0, m_count - 1));
        if (largest)
            Plan(*largest);
    }

    const PlanContext& m_context;
    std::span<const PlanPageState> m_pages;
    const int m_count;
    std::vector<PlannedPage> m_plan;
};

} // namespace

std::vector<PlannedPage> PlanVisiblePages(const PlanContext& context, int pageCount,
                                          std::span<const PlanPageState> pages)
{
    return Planner(context, pageCount, pages).Run();
}
