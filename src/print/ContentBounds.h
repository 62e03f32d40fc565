// SPDX-License-Identifier: GPL-3.0-or-later
// The part of a page that holds anything but white.
#pragma once

#include "Geometry.h"

class DecodedPage;

/// The bounding box of the page's non-white pixels in page coordinates (unrotated, y from the
/// bottom; Rect's second value is the bottom edge, its fourth the top, right and top
/// exclusive). A photo or compound page is looked at in colour, a bilevel page as its mask;
/// any other page gives the whole page. A page without content gives a rectangle of zero
/// height at its top (bottom = top = height); no page gives the empty rectangle. Renders the
/// whole page at full resolution on the calling thread.
Rect FindContentBounds(const DecodedPage* page);
