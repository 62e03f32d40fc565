// SPDX-License-Identifier: GPL-3.0-or-later
// The page renderer: a decoded page into a bitmap of an exact size, with the display mode,
// rotation, scaling and tone adjustments applied.
#include "PageRenderer.h"

#include "DecodedPage.h"
#include "FatalErrorGuard.h"
#include "ImageReduction.h"
#include "LibraryRender.h"
#include "ToneTable.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

bool Inside(const Rect& rect, int width, int height)
{
    return !rect.IsEmpty() && rect.left >= 0 && rect.top >= 0 && rect.right <= width &&
           rect.bottom <= height;
}

/// Maps the pixel bytes (not the row padding) of a 24-bit bitmap through the table.
void ApplyToneTable(CDIB& dib, const ToneTable& table)
{
    const std::size_t bytes = static_cast<std::size_t>(dib.GetWidth()) * 3;
    for (int y = 0; y < dib.GetHeight(); ++y) {
        std::uint8_t* row = dib.GetRow(y);
        for (std::size_t i = 0; i < bytes; ++i)
            row[i] = table[row[i]];
    }
}

/// The geometry of one render: the size asked of the library, in the page object's own
/// orientation, the quarter turns left for us, and whether our own scaler reduces afterwards.
struct RenderPlan
{
    int width;
    int height;
    int turns;
    bool ownScaler;
    bool fullSize;
    Size target; // display orientation

    bool Direct() const { return turns == 0 && !ownScaler; }
};

/// Renders the whole page at the plan's size into buffer (rows bottom-up, rowSize apart).
int RenderWhole(const DecodedPage& page, const RenderPlan& plan, RenderLayer layer, bool grey,
                std::uint8_t* buffer, std::size_t rowSize)
{
    return RenderLayerInto(page, layer, grey ? PixelFormat::Grey8 : PixelFormat::Bgr24,
                           {plan.width, plan.height},
                           {0, 0, plan.width, plan.height}, buffer, rowSize);
}

std::unique_ptr<CDIB> RenderColour(const DecodedPage& page, const RenderPlan& plan,
                                   RenderLayer layer, const DisplaySettings& settings, int& result)
{
    if (plan.Direct()) {
        // Straight into the bitmap's rows: the library's rows and bytes are the bitmap's.
        auto dib = CDIB::Create(BitmapInfoHeader::Make(plan.width, plan.height, 24));
        if (!dib || !dib->HasBitmap()) {
            result = 2;
            return dib;
        }
        result = RenderWhole(page, plan, layer, false, dib->GetBits(),
                             static_cast<std::size_t>(dib->GetRowStride()));
        if (result != 2)
            return nullptr;
        if (const auto table = BuildToneTable(settings))
            ApplyToneTable(*dib, *table);
        return dib;
    }
    ColorImage image = ColorImage::Create(plan.width, plan.height);
    result = RenderWhole(page, plan, layer, false, image.pixels.data(),
                         static_cast<std::size_t>(image.stride));
    if (result != 2)
        return nullptr;
    if (plan.turns != 0)
        image = Rotate(image, plan.turns);
    if (plan.ownScaler)
        image = ReducePixmap(image, plan.target.cx, plan.target.cy);
    return PixmapToDIB(image, {0, 0, image.width, image.height}, settings);
}

std::unique_ptr<CDIB> RenderMask(const DecodedPage& page, const RenderPlan& plan,
                                 const DisplaySettings& settings)
{
    const int grays = plan.fullSize ? 2 : 256;
    if (plan.Direct()) {
        const auto palette = GreyPalette(grays, settings);
        auto dib = CDIB::Create(
            BitmapInfoHeader::Make(plan.width, plan.height, 8, static_cast<int>(palette.size())),
            palette);
        if (!dib || !dib->HasBitmap())
            return dib;
        const auto stride = static_cast<std::size_t>(dib->GetRowStride());
        if (RenderWhole(page, plan, RenderLayer::MaskOnly, true, dib->GetBits(), stride) == 0)
            return nullptr;
        GreyValuesToLevels(dib->GetBits(), plan.width, plan.height, stride, grays);
        return dib;
    }
    GreyImage image = GreyImage::Create(plan.width, plan.height, grays);
    const auto stride = static_cast<std::size_t>(image.stride);
    if (RenderWhole(page, plan, RenderLayer::MaskOnly, true, image.pixels.data(), stride) == 0)
        return nullptr;
    GreyValuesToLevels(image.pixels.data(), image.width, image.height, stride, grays);
    if (plan.turns != 0)
        image = Rotate(image, plan.turns);
    if (plan.ownScaler)
        image = ReduceBitmap(image, plan.target.cx, plan.target.cy);
    return BitmapToDIB(image, {0, 0, image.width, image.height}, settings);
}

} // namespace

std::vector<RgbQuad> GreyPalette(int grays, const DisplaySettings& settings)
{
    const int g = std::clamp(grays, 2, 256);
    const int step = 0xFF0000 / (g - 1);
    const auto table = BuildToneTable(settings);
    std::vector<RgbQuad> palette(static_cast<std::size_t>(g));
    for (int j = 0; j < g; ++j) {
        auto level = static_cast<std::uint8_t>((0xFF0000 - j * step) >> 16);
        if (table)
            level = (*table)[level];
        palette[j] = {level, level, level, 0};
    }
    return palette;
}

std::unique_ptr<CDIB> PixmapToDIB(const ColorImage& image, const Rect& rect,
                                  const DisplaySettings& settings)
{
    if (!Inside(rect, image.width, image.height))
        return nullptr;
    auto dib = CDIB::Create(BitmapInfoHeader::Make(rect.Width(), rect.Height(), 24));
    if (!dib || !dib->HasBitmap())
        return dib;
    // Library rows run from the bottom in blue-green-red order, as the bitmap's rows do.
    const std::size_t bytes = static_cast<std::size_t>(rect.Width()) * 3;
    for (int r = rect.top; r < rect.bottom; ++r)
        std::memcpy(dib->GetRow(r - rect.top),
                    image.Row(r) + static_cast<std::size_t>(rect.left) * 3, bytes);
    if (const auto table = BuildToneTable(settings))
        ApplyToneTable(*dib, *table);
    return dib;
}

std::unique_ptr<CDIB> BitmapToDIB(const GreyImage& image, const Rect& rect,
                                  const DisplaySettings& settings)
{
    if (!Inside(rect, image.width, image.height))
        return nullptr;
    const auto palette = GreyPalette(image.grays, settings);
    auto dib = CDIB::Create(
        BitmapInfoHeader::Make(rect.Width(), rect.Height(), 8, static_cast<int>(palette.size())),
        palette);
    if (!dib || !dib->HasBitmap())
        return dib;
    // The grey levels are the palette indices.
    for (int r = rect.top; r < rect.bottom; ++r)
        std::memcpy(dib->GetRow(r - rect.top), image.Row(r) + rect.left,
                    static_cast<std::size_t>(rect.Width()));
    return dib;
}

std::unique_ptr<CDIB> RenderPage(const DecodedPage* page, Size size,
                                 const DisplaySettings& settings, int mode, int userRotation)
{
    if (size.cx < 1 || size.cy < 1 || !page || !page->Handle())
        return nullptr;
    try {
        // The decoded page is shared between threads and stays unrotated: the library renders
        // it as it stands and the whole turn is done on our own buffer.
        RenderPlan plan{};
        plan.turns = TotalRotation(page->Orientation(), userRotation);
        plan.target = size;
        const int pageWidth = page->Width();
        const int pageHeight = page->Height();
        if (pageWidth < 1 || pageHeight < 1)
            return nullptr;
        int width = size.cx;
        int height = size.cy;
        if (plan.turns % 2)
            std::swap(width, height);
        plan.ownScaler = settings.scaleMethod == DisplaySettings::PnmScaler &&
                         width < pageWidth / 2 && height < pageHeight / 2;
        plan.width = plan.ownScaler ? pageWidth : width;
        plan.height = plan.ownScaler ? pageHeight : height;
        plan.fullSize = plan.width == pageWidth && plan.height == pageHeight;

        const LayerRequest request = RequestFor(mode, page->GetType());
        if (request.colour) {
            int result = 0;
            auto dib = RenderColour(*page, plan, request.layer, settings, result);
            if (dib || result != 1 || !request.maskFallback)
                return dib;
            // The colour request brought the mask, converted to colour: take it as a mask so
            // that it gets the grey palette.
        }
        return RenderMask(*page, plan, settings);
    } catch (...) {
        ReportRenderingFault();
        return nullptr;
    }
}

Size PageDisplaySize(const DecodedPage& page, int userRotation)
{
    Size size{page.Width(), page.Height()};
    if (TotalRotation(page.Orientation(), userRotation) % 2 != 0)
        std::swap(size.cx, size.cy);
    return size;
}
