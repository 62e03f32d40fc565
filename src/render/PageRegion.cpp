// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangle of a page, rendered at any scale of the page.
#include "PageRegion.h"

#include "CDIB.h"
#include "DecodedPage.h"
#include "FatalErrorGuard.h"
#include "LibraryRender.h"
#include "PageRenderer.h"

// Both functions clip the region to the page, let the library draw just that rectangle into a
// buffer of the clipped size, and turn an exception into an empty result after reporting it.
// RenderPageRegion tries the colour layer first where the mode asks for one and may fall back to
// the mask. RenderMaskBits handles only mask requests, at the page's own size, and writes packed
// bits directly into the bitmap.
RegionImage RenderPageRegion(const DecodedPage& page, Size pageSize, const Rect& region, int mode)
{
    if (!page.Handle() || pageSize.cx < 1 || pageSize.cy < 1)
        return {};
    // The result has the clipped size: on a 100 by 80 page, {-10, 20, 50, 90} becomes {0, 20, 50,
    // 80}, a 50 by 60 image.
    const Rect rect = region.Intersected({0, 0, pageSize.cx, pageSize.cy});
    if (rect.IsEmpty())
        return {};
    try {
        RegionImage result;
        const LayerRequest request = RequestFor(mode, page.GetType());
        if (request.colour) {
            result.colour = ColorImage::Create(rect.Width(), rect.Height());
            const int rendered = RenderLayerInto(page, request.layer, PixelFormat::Bgr24, pageSize, rect,
                                                 result.colour.pixels.data(),
                                                 static_cast<std::size_t>(result.colour.stride));
            if (rendered == 2)
                return result;
            // Emptied on every path but success, since IsColour() looks only at whether this image
            // has pixels.
            result.colour = {};
            // A mask comes back converted to colour: render it again as a mask.
            if (rendered != 1 || !request.maskFallback)
                return result;
        }
        // Compares the scale of the whole page, not the region, so a small part at full size still
        // gets two levels.
        const bool fullSize = pageSize.cx == page.Width() && pageSize.cy == page.Height();
        const int grays = fullSize ? 2 : 256;
        result.mask = GreyImage::Create(rect.Width(), rect.Height(), grays);
        const auto stride = static_cast<std::size_t>(result.mask.stride);
        // The mask is already allocated here, so returning result would pass a failed render off
        // as an image.
        if (RenderLayerInto(page, RenderLayer::MaskOnly, PixelFormat::Grey8, pageSize, rect,
                            result.mask.pixels.data(), stride) == 0)
            return {};
        GreyValuesToLevels(result.mask.pixels.data(), rect.Width(), rect.Height(), stride, grays);
        return result;
    } catch (...) {
        ReportRenderingFault();
        return {};
    }
}

std::unique_ptr<CDIB> RenderMaskBits(const DecodedPage& page, const Rect& region, int mode,
                                     const DisplaySettings& settings)
{
    if (!page.Handle() || RequestFor(mode, page.GetType()).colour)
        return nullptr;
    const Rect rect = region.Intersected({0, 0, page.Width(), page.Height()});
    if (rect.IsEmpty())
        return nullptr;
    try {
        const auto palette = GreyPalette(2, settings);
        auto dib = CDIB::Create(BitmapInfoHeader::Make(rect.Width(), rect.Height(), 1, 2), palette);
        // Passed on as it is, so the caller can tell lack of memory from a failed render, which
        // gives null.
        if (!dib || !dib->HasBitmap())
            return dib;
        // A set bit is black, palette entry 1, as the grey-level rule has it.
        if (RenderLayerInto(page, RenderLayer::MaskOnly, PixelFormat::Bits1,
                            {page.Width(), page.Height()}, rect, dib->GetBits(),
                            static_cast<std::size_t>(dib->GetRowStride())) == 0)
            return nullptr;
        return dib;
    } catch (...) {
        ReportRenderingFault();
        return nullptr;
    }
}
