// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing the document outline.
#include "Outline.h"

#include "SExpr.h"

namespace {

// Builds the outline tree from a bookmarks expression and counts its entries. ParseOutline checks
// the head and starts ParseEntries just after it; ParseEntries then calls itself for sub-entries,
// so recursion goes as deep as the document nests.
void ParseEntries(const SExpr& list, std::size_t first, std::vector<OutlineItem>& out)
{
    for (std::size_t i = first; i < list.items.size(); ++i) {
        const SExpr& entry = list.items[i];
        const SExpr* title = entry.At(0);
        if (!title || !title->IsString())
            continue;
        OutlineItem item;
        item.title = title->text;
        std::size_t children = 1;
        // Without a url string, the second item is already a child: ("A" ("B" "#2")) gives A an
        // empty url and the child B.
        if (const SExpr* url = entry.At(1); url && url->IsString()) {
            item.url = url->text;
            children = 2;
        }
        ParseEntries(entry, children, item.children);
        out.push_back(std::move(item));
    }
}

} // namespace

std::vector<OutlineItem> ParseOutline(const SExpr& e)
{
    std::vector<OutlineItem> items;
    if (e.Head() == "bookmarks")
        ParseEntries(e, 1, items);
    return items;
}

int CountOutlineItems(const std::vector<OutlineItem>& items)
{
    int count = 0;
    for (const OutlineItem& item : items)
        count += 1 + CountOutlineItems(item.children);
    return count;
}
