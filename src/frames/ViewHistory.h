// SPDX-License-Identifier: GPL-3.0-or-later
// The application's history of view positions, which the back and forward commands retrace.
#pragma once

#include "ViewPosition.h"

#include <QString>
#include <optional>
#include <vector>

/// One place the user went to or came from.
struct HistoryEntry
{
    QString document;          // full path of the document file
    ViewPosition target;       // where going to the entry leads
    ViewPosition viewPosition; // where the view was when the entry was made
};

/// The history: entries in time order and a current element, which may also be the end (the
/// place after the last entry). Entries of closed documents stay. No size limit; the main frame
/// keeps one for the whole application. Main thread.
class ViewHistory
{
public:
    /// Adds entry: the end as current element first becomes the last entry; an entry with the
    /// current entry's document (exact comparison) and view position is not added unless force
    /// is set; otherwise the entries after the current one go, and entry becomes the last and
    /// current one. closing (the view records its last position as it closes): an entry not
    /// added because it repeats the current one moves the current element one step on. Returns
    /// whether the entry was added.
    bool Add(HistoryEntry entry, bool force, bool closing);

    bool CanGoBack() const;
    bool CanGoForward() const;

    /// A step back or forward: the entry that becomes current, and the entry that was current
    /// (none when that was the end, and always none going forward). None when the step is not
    /// possible.
    struct Step
    {
        HistoryEntry entry;
        std::optional<HistoryEntry> left;
    };
    std::optional<Step> Back();
    std::optional<Step> Forward();

    const std::vector<HistoryEntry>& GetEntries() const { return m_entries; }
    /// The current element: an index into the entries, or their count for the end.
    std::size_t GetCurrent() const { return m_current; }

private:
    std::vector<HistoryEntry> m_entries;
    std::size_t m_current = 0;
};
