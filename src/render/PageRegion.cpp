// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangle of a page, rendered at any scale of the page.
#include "PageRegion.h"

#include "DecodedPage.h"
#include "FatalErrorGuard.h"
#include "LibraryRender.h"

RegionImage RenderPageRegion(const DecodedPage& page, Size pageSize, const Rect& region, int mode)
{
    if (!page.Handle() || pageSize.cx < 1 || pageSize.cy < 1)
        return {};
    const Rect rect = region.Intersected({0, 0, pageSize.cx, pageSize.cy});
    if (rect.IsEmpty())
        return {};
    try {
        RegionImage result;
        const LayerRequest request = RequestFor(mode, page.GetType());
        if (request.colour) {
            result.colour = ColorImage::Create(rect.Width(), rect.Height());
            const int rendered = RenderLayerInto(page, request.layer, false, pageSize, rect,
                                                 result.colour.pixels.data(),
                                                 static_cast<std::size_t>(result.colour.stride));
            if (rendered == 2)
                return result;
            result.colour = {};
            // A mask comes back converted to colour: render it again as a mask.
            if (rendered != 1 || !request.maskFallback)
                return result;
        }
        const bool fullSize = pageSize.cx == page.Width() && pageSize.cy == page.Height();
        const int grays = fullSize ? 2 : 256;
        result.mask = GreyImage::Create(rect.Width(), rect.Height(), grays);
        const auto stride = static_cast<std::size_t>(result.mask.stride);
        if (RenderLayerInto(page, RenderLayer::MaskOnly, true, pageSize, rect,
                            result.mask.pixels.data(), stride) == 0)
            return {};
        GreyValuesToLevels(result.mask.pixels.data(), rect.Width(), rect.Height(), stride, grays);
        return result;
    } catch (...) {
        ReportRenderingFault();
        return {};
    }
}
