// SPDX-License-Identifier: GPL-3.0-or-later
// How the renderers ask the library for a page's layers: the request per display mode, one
// render call into a caller's buffer, and the grey-level rule of masks.
#pragma once

#include "DecodedPage.h"
#include "Geometry.h"

#include <cstddef>
#include <cstdint>

/// The layers the library renders.
enum class RenderLayer
{
    Color,      // the composite colour image
    MaskOnly,   // the bilevel mask, as grey values
    Background, // the background layer
    Foreground, // the foreground layer (the mask on a page without one)
};

/// The pixels the library writes.
enum class PixelFormat
{
    Bgr24, // blue, green, red bytes
    Grey8, // one grey value per byte, 255 white
    Bits1, // one bit per pixel, the leftmost in the high bit, 1 black
};

/// What the library is asked for in one display mode.
struct LayerRequest
{
    bool colour;       // a colour layer first (else straight to the mask)
    RenderLayer layer; // the colour layer
    bool maskFallback; // when the colour request brings a mask, take the mask
};

/// The request of display mode mode (any other value counts as Color) on a page of type.
LayerRequest RequestFor(int mode, DecodedPage::Type type);

/// Renders renderRect of the page scaled to pageSize (both in the page object's own, unrotated
/// orientation, y from the bottom; renderRect inside pageSize) into buffer in format: rows
/// bottom-up, rowSize bytes apart, padding untouched. The page's gamma is the format's, so
/// colours are not corrected. Returns 2 for a colour image, 1 for a mask, 0 for nothing.
int RenderLayerInto(const DecodedPage& page, RenderLayer layer, PixelFormat format,
                    Size pageSize, const Rect& renderRect, std::uint8_t* buffer,
                    std::size_t rowSize);

/// Turns the library's grey values (255 white) into grey levels (0 white): for grays 2 (a mask
/// at the page's own size, which is bilevel) 1 where the value is dark, else 0; otherwise
/// 255 − value.
void GreyValuesToLevels(std::uint8_t* pixels, int width, int height, std::size_t stride, int grays);
