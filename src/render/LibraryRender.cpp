// SPDX-License-Identifier: GPL-3.0-or-later
// How the renderers ask the library for a page's layers.
#include "LibraryRender.h"

#include "DisplaySettings.h"

#include <libdjvu/ddjvuapi.h>
#include <memory>

namespace {

// Translates a display mode into a request for one of the library's layers, renders that layer
// into the caller's memory and turns grey output into levels. RequestFor chooses the layer,
// RenderLayerInto makes one library call for it, and GreyValuesToLevels then rewrites one-byte
// grey pixels in place. No state is kept between calls: each render creates its own format object,
// which this deleter releases on every way out.
struct FormatDeleter
{
    void operator()(ddjvu_format_t* format) const { ddjvu_format_release(format); }
};
using FormatPtr = std::unique_ptr<ddjvu_format_t, FormatDeleter>;

// Color leaves the switch for the final return, so a value outside the enum renders the composite
// too.
ddjvu_render_mode_t LibraryMode(RenderLayer layer)
{
    switch (layer) {
    case RenderLayer::MaskOnly:
        return DDJVU_RENDER_MASKONLY;
    case RenderLayer::Background:
        return DDJVU_RENDER_BACKGROUND;
    case RenderLayer::Foreground:
        return DDJVU_RENDER_FOREGROUND;
    case RenderLayer::Color:
        break;
    }
    return DDJVU_RENDER_COLOR;
}

} // namespace

LayerRequest RequestFor(int mode, DecodedPage::Type type)
{
    switch (mode) {
    case BlackAndWhite:
        return {false, RenderLayer::MaskOnly, false};
    // A mask holds foreground shapes, so it is not accepted in place of a background.
    case Background:
        return {true, RenderLayer::Background, false};
    case Foreground:
        return {true, RenderLayer::Foreground, true};
    default:
        // A bitonal page has no colour image: its mask is all there is.
        if (type == DecodedPage::Type::Bitonal)
            return {false, RenderLayer::MaskOnly, false};
        return {true, RenderLayer::Color, true};
    }
}

int RenderLayerInto(const DecodedPage& page, RenderLayer layer, PixelFormat pixels,
                    Size pageSize, const Rect& renderRect, std::uint8_t* buffer,
                    std::size_t rowSize)
{
    const ddjvu_format_style_t style = pixels == PixelFormat::Bgr24   ? DDJVU_FORMAT_BGR24
                                       : pixels == PixelFormat::Grey8 ? DDJVU_FORMAT_GREY8
                                                                      : DDJVU_FORMAT_MSBTOLSB;
    FormatPtr format(ddjvu_format_create(style, 0, nullptr));
    if (!format)
        return 0;
    // Two separate settings: this one orders the rows in the buffer, the next one sets the
    // direction of y in the two rectangles below.
    ddjvu_format_set_row_order(format.get(), 0);
    ddjvu_format_set_y_direction(format.get(), 0);
    // A display gamma equal to the page's own means no colour correction.
    ddjvu_format_set_gamma(format.get(), page.Gamma());
    // The whole page's rectangle sets the scale, the second one cuts out the part to render.
    // Negative extents would wrap to huge unsigned values.
    ddjvu_rect_t pageRect{0, 0, static_cast<unsigned>(pageSize.cx),
                          static_cast<unsigned>(pageSize.cy)};
    ddjvu_rect_t rect{renderRect.left, renderRect.top, static_cast<unsigned>(renderRect.Width()),
                      static_cast<unsigned>(renderRect.Height())};
    return ddjvu_page_render(page.Handle(), LibraryMode(layer), &pageRect, &rect, format.get(),
                             rowSize, reinterpret_cast<char*>(buffer));
}

// Run it once per buffer: a second pass over bilevel levels makes every pixel 1, and over other
// levels it restores the grey values.
void GreyValuesToLevels(std::uint8_t* pixels, int width, int height, std::size_t stride, int grays)
{
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels + y * stride;
        // Bilevel: 127 becomes 1 and 128 becomes 0. Otherwise 200 becomes 55.
        if (grays == 2) {
            for (int x = 0; x < width; ++x)
                row[x] = row[x] < 128 ? 1 : 0;
        } else {
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<std::uint8_t>(255 - row[x]);
        }
    }
}
