// SPDX-License-Identifier: GPL-3.0-or-later
// Page images in the library's layout (rows from the bottom, padded to 4 bytes) and their
// rotation by quarter turns.
#include "PageImage.h"

#include <algorithm>
#include <cstring>

namespace {

// Allocates padded page images and turns them by moving whole pixels, without changing their
// values. Rotate creates the target with its sides swapped for odd turns and hands both buffers to
// RotatePixels, which reduces the turn count to 0..3 and picks the code for the pixel size. From
// there RotateBy selects a routine per turn, and RotateTiles fills the target, asking SourceOf
// where each pixel comes from. The work goes in squares of this many pixels a side, because a
// quarter turn reads down source columns and full-length runs would keep jumping across distant
// rows.
constexpr int kTile = 64;

int PaddedStride(int bytesPerRow)
{
    // Rounds up to a multiple of 4: 9 bytes (three colour pixels) become 12, and 12 stay 12.
    return (bytesPerRow + 3) & ~3;
}

/// Destination pixel (x, y) of a turned image comes from the source pixel this returns; both
/// with rows counted from the bottom.
template <int Turns> inline void SourceOf(int x, int y, int width, int height, int& sx, int& sy)
{
    // width and height are the source's, not the turned image's. For a 4 × 2 source, target pixel
    // (1, 0) reads source (0, 0): the bottom left corner moves to the bottom right.
    if constexpr (Turns == 1) { // (sx, sy) -> (height - 1 - sy, sx)
        sx = y;
        sy = height - 1 - x;
    } else if constexpr (Turns == 2) {
        sx = width - 1 - x;
        sy = height - 1 - y;
    } else { // (sx, sy) -> (sy, width - 1 - sx)
        sx = width - 1 - y;
        sy = x;
    }
}

// Walks the target, so each of its pixels is written exactly once and row padding is left alone.
// Source and destination must not overlap, or pixels would be overwritten before they are read.
template <int Turns, int Bytes>
void RotateTiles(const std::uint8_t* source, int width, int height, int sourceStride,
                 std::uint8_t* destination, int destinationStride)
{
    const int outWidth = Turns == 2 ? width : height;
    const int outHeight = Turns == 2 ? height : width;
    for (int ty = 0; ty < outHeight; ty += kTile) {
        // Cuts the last tile at the edge: a height of 100 gives rows 0..63 and 64..99.
        const int yEnd = std::min(outHeight, ty + kTile);
        for (int tx = 0; tx < outWidth; tx += kTile) {
            const int xEnd = std::min(outWidth, tx + kTile);
            for (int y = ty; y < yEnd; ++y) {
                // Widened before multiplying, so that the offset into a large image does not
                // overflow int.
                std::uint8_t* out = destination + static_cast<std::size_t>(y) * destinationStride;
                for (int x = tx; x < xEnd; ++x) {
                    int sx = 0;
                    int sy = 0;
                    SourceOf<Turns>(x, y, width, height, sx, sy);
                    const std::uint8_t* in = source + static_cast<std::size_t>(sy) * sourceStride +
                                             static_cast<std::size_t>(sx) * Bytes;
                    for (int b = 0; b < Bytes; ++b)
                        out[x * Bytes + b] = in[b];
                }
            }
        }
    }
}

// Turns the run-time count into a template argument, so the choice of mapping is not repeated for
// every pixel.
template <int Bytes>
void RotateBy(const std::uint8_t* source, int width, int height, int sourceStride, int turns,
              std::uint8_t* destination, int destinationStride)
{
    switch (turns) {
    case 1:
        RotateTiles<1, Bytes>(source, width, height, sourceStride, destination, destinationStride);
        break;
    case 2:
        RotateTiles<2, Bytes>(source, width, height, sourceStride, destination, destinationStride);
        break;
    case 3:
        RotateTiles<3, Bytes>(source, width, height, sourceStride, destination, destinationStride);
        break;
    default:
        // No turn: rows are copied one at a time because the two strides may differ, and without
        // their padding.
        for (int y = 0; y < height; ++y)
            std::memcpy(destination + static_cast<std::size_t>(y) * destinationStride,
                        source + static_cast<std::size_t>(y) * sourceStride,
                        static_cast<std::size_t>(width) * Bytes);
    }
}

} // namespace

ColorImage ColorImage::Create(int width, int height)
{
    ColorImage image;
    // Returned with zero sizes and no pixels, so the fields still agree with each other.
    if (width < 1 || height < 1)
        return image;
    image.width = width;
    image.height = height;
    image.stride = PaddedStride(3 * width);
    image.pixels.assign(static_cast<std::size_t>(image.stride) * height, 0);
    return image;
}

GreyImage GreyImage::Create(int width, int height, int grays)
{
    GreyImage image;
    // Set before the size check, so even an empty image has at least 2 levels.
    image.grays = std::max(2, grays);
    if (width < 1 || height < 1)
        return image;
    image.width = width;
    image.height = height;
    image.stride = PaddedStride(width);
    image.pixels.assign(static_cast<std::size_t>(image.stride) * height, 0);
    return image;
}

void RotatePixels(const std::uint8_t* source, int width, int height, int sourceStride,
                  int bytesPerPixel, int quarterTurns, std::uint8_t* destination,
                  int destinationStride)
{
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 3, which is one turn clockwise.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    // Any size other than 3 is handled as one byte per pixel.
    if (bytesPerPixel == 3)
        RotateBy<3>(source, width, height, sourceStride, turns, destination, destinationStride);
    else
        RotateBy<1>(source, width, height, sourceStride, turns, destination, destinationStride);
}

ColorImage Rotate(const ColorImage& image, int quarterTurns)
{
    // The low bit also tells odd from even for negative counts, in step with the reduction in
    // RotatePixels.
    const bool odd = (quarterTurns & 1) != 0;
    ColorImage turned =
        ColorImage::Create(odd ? image.height : image.width, odd ? image.width : image.height);
    // An empty source gives an empty target, and nothing is copied.
    if (!turned.IsEmpty())
        RotatePixels(image.pixels.data(), image.width, image.height, image.stride, 3, quarterTurns,
                     turned.pixels.data(), turned.stride);
    return turned;
}

GreyImage Rotate(const GreyImage& image, int quarterTurns)
{
    const bool odd = (quarterTurns & 1) != 0;
    // The number of levels goes along, since the copied bytes have meaning only relative to it.
    GreyImage turned = GreyImage::Create(odd ? image.height : image.width,
                                         odd ? image.width : image.height, image.grays);
    if (!turned.IsEmpty())
        RotatePixels(image.pixels.data(), image.width, image.height, image.stride, 1, quarterTurns,
                     turned.pixels.data(), turned.stride);
    return turned;
}
