// SPDX-License-Identifier: GPL-3.0-or-later
// Where the page view scrolls to bring a match into sight.
#include "MatchPlacement.h"

#include <algorithm>

Point PlaceMatch(const MatchPlacement& placement)
{
    const Rect& match = placement.match;
    const Rect& visible = placement.visible;
    const int clientWidth = visible.Width();
    const int clientHeight = visible.Height();
    const int marginX = static_cast<int>(0.2 * placement.page.cx);
    const int marginY = static_cast<int>(0.3 * placement.page.cy);

    int left = visible.left;
    if (match.left < visible.left) {
        left = std::max(placement.cell.left, match.left - marginX);
        if (match.right > left + clientWidth)
            left = match.right - clientWidth;
        left = std::min(left, match.left);
    } else if (match.right > visible.right) {
        left = std::min(placement.cell.right, match.right + marginX) - clientWidth;
        left = std::min(left, match.left);
    }

    int top = visible.top;
    if (match.top < visible.top) {
        top = std::max(placement.cell.top, match.top - marginY);
        if (match.bottom > top + clientHeight)
            top = match.bottom - clientHeight;
        top = std::min(top, match.top);
    } else if (match.bottom > visible.bottom) {
        top = std::min(placement.documentHeight, match.bottom + marginY) - clientHeight;
        top = std::min(top, match.top);
    }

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
