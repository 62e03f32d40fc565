// SPDX-License-Identifier: GPL-3.0-or-later
// Page images in the library's layout (rows from the bottom, padded to 4 bytes) and their
// rotation by quarter turns.
#pragma once

#include <cstdint>
#include <vector>

/// A colour image as the library renders it: blue, green, red bytes per pixel, row 0 at the
/// bottom, every row padded to a multiple of 4 bytes.
struct ColorImage
{
    int width = 0;
    int height = 0;
    int stride = 0; // bytes from one row to the next
    std::vector<std::uint8_t> pixels;

    /// A zeroed image; an empty one for a size below 1.
    static ColorImage Create(int width, int height);
    bool IsEmpty() const { return pixels.empty(); }
    std::uint8_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * stride; }
    const std::uint8_t* Row(int y) const
    {
        return pixels.data() + static_cast<std::size_t>(y) * stride;
    }
};

/// A grey or bilevel image: one grey level per byte, 0 white … grays − 1 black (the library's
/// convention), row 0 at the bottom, every row padded to a multiple of 4 bytes.
struct GreyImage
{
    int width = 0;
    int height = 0;
    int stride = 0;
    int grays = 2; // at least 2
    std::vector<std::uint8_t> pixels;

    /// A zeroed (white) image; an empty one for a size below 1.
    static GreyImage Create(int width, int height, int grays);
    bool IsEmpty() const { return pixels.empty(); }
    std::uint8_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * stride; }
    const std::uint8_t* Row(int y) const
    {
        return pixels.data() + static_cast<std::size_t>(y) * stride;
    }
};

/// The image turned by quarterTurns quarter turns counter-clockwise (any integer; taken mod 4).
ColorImage Rotate(const ColorImage& image, int quarterTurns);
GreyImage Rotate(const GreyImage& image, int quarterTurns);

/// Turns width × height pixels of bytesPerPixel (1 or 3) bytes, rows from the bottom, by
/// quarterTurns counter-clockwise into destination, whose rows are destinationStride apart and
/// which holds the turned size (height × width for odd turns).
void RotatePixels(const std::uint8_t* source, int width, int height, int sourceStride,
                  int bytesPerPixel, int quarterTurns, std::uint8_t* destination,
                  int destinationStride);
