// SPDX-License-Identifier: GPL-3.0-or-later
// The document outline (table of contents) as a plain tree.
#pragma once

#include <string>
#include <vector>

struct SExpr;

/// One outline entry: its title, its link (usually "#page" or "#id") and its sub-entries.
struct OutlineItem
{
    std::string title; // UTF-8
    std::string url;   // UTF-8
    std::vector<OutlineItem> children;

    bool operator==(const OutlineItem&) const = default;
};

/// Parses (bookmarks ("title" "url" children...) ...); entries without a title string are left
/// out with their children. Anything that is not a bookmarks list gives no entries.
std::vector<OutlineItem> ParseOutline(const SExpr& e);

/// The number of entries in items and all their descendants.
int CountOutlineItems(const std::vector<OutlineItem>& items);
