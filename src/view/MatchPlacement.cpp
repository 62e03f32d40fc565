// SPDX-License-Identifier: GPL-3.0-or-later
// Where the page view scrolls to bring a match into sight.
#include "MatchPlacement.h"

#include <algorithm>

namespace {

/// The new start of the visible range [visibleStart, visibleStart + client) along one axis for
/// a match [start, end): with margin toward the cell where the match sticks out, the match
/// whole where it fits, its start never outside; low and high bound the new range.
int PlaceAlongAxis(int start, int end, int visibleStart, int client, int margin, int low, int high)
{
    if (start < visibleStart) {
        int placed = std::max(low, start - margin);
        if (end > placed + client)
            placed = end - client;
        return std::min(placed, start);
    }
    if (end > visibleStart + client)
        return std::min(std::min(high, end + margin) - client, start);
    return visibleStart;
}

} // namespace

Point PlaceMatch(const MatchPlacement& placement)
{
    const Rect& match = placement.match;
    const Rect& visible = placement.visible;
    const int clientHeight = visible.Height();
    const int left = PlaceAlongAxis(match.left, match.right, visible.left, visible.Width(),
                                    static_cast<int>(0.2 * placement.page.cx), placement.cell.left,
                                    placement.cell.right);
    int top = PlaceAlongAxis(match.top, match.bottom, visible.top, clientHeight,
                             static_cast<int>(0.3 * placement.page.cy), placement.cell.top,
                             placement.documentHeight);

    if (placement.dialog && !placement.dialog->Translated(left, top).Intersected(match).IsEmpty()) {
        const Rect& dialog = *placement.dialog;
        const int height = match.Height();
        const int above = dialog.top;
        const int below = clientHeight - dialog.bottom;
        if (above >= height || (above >= below && above > 0))
            top = std::min(match.top, std::max(0, match.top - (above - height) / 2));
        else if (below > 0)
            top = match.top - dialog.bottom - (below > height ? (below - height) / 2 : 0);
    }
    return {left, top};
}
