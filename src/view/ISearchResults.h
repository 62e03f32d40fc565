// SPDX-License-Identifier: GPL-3.0-or-later
// The search-results pane as a page view fills it.
#pragma once

#include <QString>

/// The list of matches that find all fills: one entry per match, with its excerpt, its page
/// and its range of the page's text. Main thread only.
class ISearchResults
{
public:
    virtual ~ISearchResults() = default;

    /// Empties the list.
    virtual void ClearResults() = 0;
    /// Appends a match: excerpt is what the list shows, page is 0-based, [start, end) are byte
    /// offsets into the page's text.
    virtual void AddResult(const QString& excerpt, int page, int start, int end) = 0;
};
