// SPDX-License-Identifier: GPL-3.0-or-later
// The part of a page that holds anything but white.
#include "ContentBounds.h"

#include "DecodedPage.h"
#include "DisplaySettings.h"
#include "PageRegion.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

/// Grows bounds by the content of the row: the bytes differing from background, bytesPerPixel
/// to a pixel.
void ScanRow(const std::uint8_t* row, int width, int bytesPerPixel, std::uint8_t background, int y,
             std::optional<Rect>& bounds)
{
    const int bytes = width * bytesPerPixel;
    int first = 0;
    while (first < bytes && row[first] == background)
        ++first;
    if (first == bytes)
        return;
    // The byte at first differs from the background, so this backward scan stops there at the
    // latest and needs no lower limit.
    int last = bytes - 1;
    while (row[last] == background)
        --last;
    // Byte positions become pixel columns, the right one exclusive: with 3 bytes to a pixel, first
    // 7 and last 10 give left 2 and right 4.
    const int left = first / bytesPerPixel;
    const int right = last / bytesPerPixel + 1;
    if (!bounds) {
        bounds = Rect{left, y, right, y + 1};
        return;
    }
    bounds->left = std::min(bounds->left, left);
    bounds->right = std::max(bounds->right, right);
    // Bounds passes the rows in ascending y, so the first row with content has already fixed the
    // lower edge and later ones only push this edge outward.
    bounds->bottom = y + 1;
}

template <typename Image>
Rect Bounds(const Image& image, int bytesPerPixel, std::uint8_t background)
{
    std::optional<Rect> bounds;
    for (int y = 0; y < image.height; ++y)
        ScanRow(image.Row(y), image.width, bytesPerPixel, background, y, bounds);
    if (!bounds)
        return {0, image.height, 0, image.height};
    return *bounds;
}

} // namespace

Rect FindContentBounds(const DecodedPage* page)
{
    if (!page || !page->Handle())
        return {};
    // Rendering at the page's own size makes image columns and rows equal page coordinates, so the
    // bounds need no scaling back.
    const Size size{page->Width(), page->Height()};
    const Rect whole{0, 0, size.cx, size.cy};
    const DecodedPage::Type type = page->GetType();
    if (type == DecodedPage::Type::Photo || type == DecodedPage::Type::Compound) {
        const RegionImage image = RenderPageRegion(*page, size, whole, Color);
        // White is 255 in all three channels here, so a pixel with a single channel at 254 already
        // counts as content.
        if (image.IsColour())
            return Bounds(image.colour, 3, 255);
        if (!image.mask.IsEmpty())
            return Bounds(image.mask, 1, 0);
        // Neither kind of image came back, so the content is unknown and the page stays uncropped.
        return whole;
    }
    if (type == DecodedPage::Type::Bitonal) {
        const RegionImage image = RenderPageRegion(*page, size, whole, BlackAndWhite);
        // Level 0 is white in the mask's palette.
        return image.mask.IsEmpty() ? whole : Bounds(image.mask, 1, 0);
    }
    return whole;
}
