// SPDX-License-Identifier: GPL-3.0-or-later
// The page renderer: a decoded page into a bitmap of an exact size, with the display mode,
// rotation, scaling and tone adjustments applied.
#include "PageRenderer.h"

#include "DecodedPage.h"
#include "FatalErrorGuard.h"
#include "ImageReduction.h"
#include "ToneTable.h"

#include <algorithm>
#include <cstring>
#include <libdjvu/ddjvuapi.h>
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

struct FormatDeleter
{
    void operator()(ddjvu_format_t* format) const { ddjvu_format_release(format); }
};
using FormatPtr = std::unique_ptr<ddjvu_format_t, FormatDeleter>;

/// What the library is asked for in one display mode.
struct LayerRequest
{
    bool colour;              // a colour layer first (else straight to the mask)
    ddjvu_render_mode_t mode; // the colour layer's render mode
    bool maskFallback;        // when the colour request brings a mask, take the mask
};

LayerRequest RequestFor(int mode, DecodedPage::Type type)
{
    switch (mode) {
    case BlackAndWhite:
        return {false, DDJVU_RENDER_MASKONLY, false};
    case Background:
        return {true, DDJVU_RENDER_BACKGROUND, false};
    case Foreground:
        return {true, DDJVU_RENDER_FOREGROUND, true};
    default:
        // A bitonal page has no colour image: its mask is all there is.
        if (type == DecodedPage::Type::Bitonal)
            return {false, DDJVU_RENDER_MASKONLY, false};
        return {true, DDJVU_RENDER_COLOR, true};
    }
}

/// Renders the whole page into width × height pixels of buffer (rows bottom-up, rowSize bytes
/// apart, padding untouched). Returns 2 for a colour image, 1 for a mask, 0 for nothing.
int RenderInto(const DecodedPage& page, ddjvu_render_mode_t mode, ddjvu_format_style_t style,
               int width, int height, std::uint8_t* buffer, std::size_t rowSize)
{
    FormatPtr format(ddjvu_format_create(style, 0, nullptr));
    if (!format)
        return 0;
    ddjvu_format_set_row_order(format.get(), 0);
    ddjvu_format_set_y_direction(format.get(), 0);
    // A display gamma equal to the page's own means no colour correction.
    ddjvu_format_set_gamma(format.get(), page.Gamma());
    ddjvu_rect_t rect{0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height)};
    return ddjvu_page_render(page.Handle(), mode, &rect, &rect, format.get(), rowSize,
                             reinterpret_cast<char*>(buffer));
}

/// Turns the library's grey values (255 white) into grey levels (0 white): two levels for a
/// mask at the page's own size, which is bilevel, 256 otherwise.
void GreyValuesToLevels(std::uint8_t* pixels, int width, int height, std::size_t stride, int grays)
{
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels + y * stride;
        if (grays == 2) {
            for (int x = 0; x < width; ++x)
                row[x] = row[x] < 128 ? 1 : 0;
        } else {
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<std::uint8_t>(255 - row[x]);
        }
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

std::unique_ptr<CDIB> RenderColour(const DecodedPage& page, const RenderPlan& plan,
                                   ddjvu_render_mode_t mode, const DisplaySettings& settings,
                                   int& result)
{
    if (plan.Direct()) {
        // Straight into the bitmap's rows: the library's rows and bytes are the bitmap's.
        auto dib = CDIB::Create(BitmapInfoHeader::Make(plan.width, plan.height, 24));
        if (!dib || !dib->HasBitmap()) {
            result = 2;
            return dib;
        }
        result = RenderInto(page, mode, DDJVU_FORMAT_BGR24, plan.width, plan.height, dib->GetBits(),
                            static_cast<std::size_t>(dib->GetRowStride()));
        if (result != 2)
            return nullptr;
        if (const auto table = BuildToneTable(settings))
            ApplyToneTable(*dib, *table);
        return dib;
    }
    ColorImage image = ColorImage::Create(plan.width, plan.height);
    result = RenderInto(page, mode, DDJVU_FORMAT_BGR24, image.width, image.height,
                        image.pixels.data(), static_cast<std::size_t>(image.stride));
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
        if (RenderInto(page, DDJVU_RENDER_MASKONLY, DDJVU_FORMAT_GREY8, plan.width, plan.height,
                       dib->GetBits(), stride) == 0)
            return nullptr;
        GreyValuesToLevels(dib->GetBits(), plan.width, plan.height, stride, grays);
        return dib;
    }
    GreyImage image = GreyImage::Create(plan.width, plan.height, grays);
    const auto stride = static_cast<std::size_t>(image.stride);
    if (RenderInto(page, DDJVU_RENDER_MASKONLY, DDJVU_FORMAT_GREY8, image.width, image.height,
                   image.pixels.data(), stride) == 0)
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
            auto dib = RenderColour(*page, plan, request.mode, settings, result);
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
