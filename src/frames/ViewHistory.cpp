// SPDX-License-Identifier: GPL-3.0-or-later
// The application's history of view positions.
#include "ViewHistory.h"

bool ViewHistory::Add(HistoryEntry entry, bool force, bool closing)
{
    // After a closing step the position may be one past the last entry; it must be brought back
    // before it is used as an index.
    if (!m_entries.empty() && m_current == m_entries.size())
        m_current = m_entries.size() - 1;
    if (!m_entries.empty() && !force) {
        const HistoryEntry& current = m_entries[m_current];
        if (current.document == entry.document &&
            current.viewPosition.page == entry.viewPosition.page &&
            current.viewPosition.offset == entry.viewPosition.offset) {
            // Stepping past the matching entry lets Back() return to it: from index 2 of three
            // entries the position becomes 3, and Back() lands on 2 again.
            if (closing)
                ++m_current;
            return false;
        }
    }
    // A new entry replaces whatever could still be reached by going forward.
    if (!m_entries.empty())
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(m_current) + 1,
                        m_entries.end());
    m_entries.push_back(std::move(entry));
    m_current = m_entries.size() - 1;
    return true;
}

bool ViewHistory::CanGoBack() const
{
    return !m_entries.empty() && m_current != 0;
}

bool ViewHistory::CanGoForward() const
{
    return !m_entries.empty() && m_current + 1 < m_entries.size();
}

std::optional<ViewHistory::Step> ViewHistory::Back()
{
    if (!CanGoBack())
        return std::nullopt;
    Step step;
    // One past the end there is no entry being left, so left stays empty.
    if (m_current < m_entries.size())
        step.left = m_entries[m_current];
    --m_current;
    step.entry = m_entries[m_current];
    return step;
}

std::optional<ViewHistory::Step> ViewHistory::Forward()
{
    if (!CanGoForward())
        return std::nullopt;
    ++m_current;
    return Step{m_entries[m_current], std::nullopt};
}
