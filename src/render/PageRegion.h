// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangle of a page, rendered at any scale of the page: what printing asks of the library.
#pragma once

#include "Geometry.h"
#include "PageImage.h"

class DecodedPage;

/// A rendered region, unrotated, rows from the bottom: a colour image, or a mask (grey levels,
/// 0 white), or neither when the page lacks the layer or the render failed.
struct RegionImage
{
    ColorImage colour;
    GreyImage mask;

    bool IsColour() const { return !colour.IsEmpty(); }
    bool IsEmpty() const { return colour.IsEmpty() && mask.IsEmpty(); }
};

/// Renders region of the page scaled to pageSize (page coordinates of that scale: unrotated,
/// y from the bottom, right and top exclusive) in display mode mode: Color the colour image,
/// or the mask on a page without one; BlackAndWhite the mask; Background the background layer;
/// Foreground the foreground layer, or the mask. The region is clipped to the page first (the
/// library renders nothing for a region that sticks out). A mask at the page's own size has two
/// grey levels, any other 256. Never touches the page's rotation; any thread.
RegionImage RenderPageRegion(const DecodedPage& page, Size pageSize, const Rect& region, int mode);
