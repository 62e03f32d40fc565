// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangle of a page, rendered at any scale of the page: what printing asks of the library.
#pragma once

#include "Geometry.h"
#include "PageImage.h"

#include <memory>

class CDIB;
class DecodedPage;
struct DisplaySettings;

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

/// When display mode mode shows the page's mask (BlackAndWhite, or Color on a bilevel page):
/// region of the mask at the page's own size as a 1-bit bottom-up bitmap with the palette
/// GreyPalette(2, settings), rendered straight into its rows. It is what BitmapToDIB and
/// ReduceColors make of RenderPageRegion's mask, without the 8-bit detour. None for any other
/// mode (the caller renders the region), an empty region or a failed render; a bitmap without
/// pixels when memory cannot be had. Any thread.
std::unique_ptr<CDIB> RenderMaskBits(const DecodedPage& page, const Rect& region, int mode,
                                     const DisplaySettings& settings);
