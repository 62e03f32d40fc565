// SPDX-License-Identifier: GPL-3.0-or-later
// Where the page view scrolls to bring a match of a search into sight.
#pragma once

#include "Geometry.h"

#include <optional>

/// What placing a match depends on. Rectangles are in document coordinates unless said.
struct MatchPlacement
{
    Rect match;   // the bounding rectangle of the match's zones
    Rect visible; // the client area at the current scroll position
    Rect cell;    // the cell of the match's page
    Size page;    // the page's display size, each side at most the client's
    int documentHeight = 0;
    std::optional<Rect> dialog; // the find dialog's window in client coordinates, when shown
};

/// The scroll position that brings the match into sight: along each axis where it sticks out,
/// with a margin of a fifth of the page's width (a third of its height) toward the page's cell,
/// yet with the match whole where it fits and its left and top edges never outside. Where the
/// find dialog then covers it, the match is centred in the space above the dialog when it fits
/// there or that space is the larger, else placed just below the dialog (centred in the space
/// below when that is larger than the match).
Point PlaceMatch(const MatchPlacement& placement);
