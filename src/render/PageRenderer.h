// SPDX-License-Identifier: GPL-3.0-or-later
// The page renderer: a decoded page into a bitmap of an exact size, with the display mode,
// rotation, scaling and tone adjustments applied.
#pragma once

#include "CDIB.h"
#include "DisplaySettings.h"
#include "Geometry.h"
#include "PageImage.h"

#include <memory>
#include <vector>

class DecodedPage;

/// The decoded page as a bitmap of exactly size (display orientation) in display mode mode
/// (any value other than the four modes counts as Color), turned by the page's own orientation
/// plus userRotation quarter turns counter-clockwise, tone-adjusted. A caller that shows the
/// bitmap builds its display image (CDIB::UpdateDisplayImage) on its own thread before handing
/// it on; thumbnails and exports do without one. None for a size below 1, no page, a layer the
/// page lacks or a failed render; a bitmap without pixels when memory cannot be had.
/// Re-entrant: any number of threads may render the same page at once (the page's rotation is
/// never touched).
std::unique_ptr<CDIB> RenderPage(const DecodedPage* page, Size size,
                                 const DisplaySettings& settings, int mode, int userRotation);

/// The page's full size in display orientation: its own size turned by its orientation plus
/// userRotation quarter turns.
Size PageDisplaySize(const DecodedPage& page, int userRotation);

/// A 24-bit bottom-up bitmap of rect of image (the image's own row and column numbers, rows
/// counted from the bottom, right and bottom exclusive), its bytes mapped through the tone
/// table of settings. None when rect is empty or not inside the
/// image; a bitmap without pixels when memory cannot be had.
std::unique_ptr<CDIB> PixmapToDIB(const ColorImage& image, const Rect& rect,
                                  const DisplaySettings& settings);

/// An 8-bit bottom-up palette bitmap of rect of image whose pixels are the grey levels and
/// whose palette is the grey ramp from white (level 0) to black, tone-adjusted through the
/// palette only. None and no pixels as for PixmapToDIB.
std::unique_ptr<CDIB> BitmapToDIB(const GreyImage& image, const Rect& rect,
                                  const DisplaySettings& settings);

/// The palette of a grays-level image: entry j is (0xFF0000 − j × ⌊0xFF0000 / (grays − 1)⌋) >> 16
/// in blue, green and red, mapped through the tone table of settings.
std::vector<RgbQuad> GreyPalette(int grays, const DisplaySettings& settings);
