// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's links within its document: page numbers, steps and page names.
#include "CDjVuView.h"
#include "DjVuSource.h"
#include "IViewHost.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace {

/// The number that text is, all of it decimal digits; none otherwise. A number beyond what
/// fits counts as the largest (a page past the end is the last page anyway).
std::optional<long long> DecimalNumber(std::string_view text)
{
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return std::numeric_limits<int>::max();
    return std::min<long long>(value, std::numeric_limits<int>::max());
}

} // namespace

void CDjVuView::FollowLink(const std::string& link, int flags)
{
    if (link.empty() || m_pages.empty() || !m_source)
        return;
    if (link.front() == '#') {
        const std::string_view target = std::string_view(link).substr(1);
        if (!target.empty() && (target.front() == '+' || target.front() == '-')) {
            if (const std::optional<long long> step = DecimalNumber(target.substr(1))) {
                const long long current = GetCurrentPage();
                GoToLinkPage(target.front() == '+' ? current + *step : current - *step, flags);
                return;
            }
        }
        // Pages count from 1 in links.
        if (const std::optional<long long> number = DecimalNumber(target)) {
            GoToLinkPage(*number - 1, flags);
            return;
        }
        const int page = m_source->PageFromId(std::string(target));
        if (page >= 0)
            GoToLinkPage(page, flags);
        return;
    }
    const int page = m_source->PageFromId(link);
    if (page >= 0)
        GoToLinkPage(page, flags);
}

void CDjVuView::GoToLinkPage(long long page, int flags)
{
    const int target = static_cast<int>(std::clamp<long long>(page, 0, GetPageCount() - 1));
    if (m_host && (flags & HistoryBefore))
        m_host->AddToHistory(this, false);
    GoToPage(target, kNoWait, true);
    if (m_host && (flags & HistoryAfter))
        m_host->AddPageToHistory(this, target);
}
