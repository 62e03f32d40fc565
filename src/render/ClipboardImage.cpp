// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps as clipboard images.
#include "ClipboardImage.h"

#include "CDIB.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

/// The rows of a 1- or 8-bit palette bitmap copied into an image of the same layout.
QImage PaletteImage(const CDIB& bitmap, QImage::Format format)
{
    QImage image(bitmap.GetWidth(), bitmap.GetHeight(), format);
    if (image.isNull())
        return {};
    QList<QRgb> colours;
    for (const RgbQuad& entry : bitmap.GetPalette())
        colours.push_back(qRgb(entry.red, entry.green, entry.blue));
    image.setColorTable(colours);
    const int rows = bitmap.GetHeight();
    // Both sides pad rows to 4 bytes; taking the smaller length keeps the copy inside both rows.
    const auto bytes =
        static_cast<std::size_t>(std::min<qsizetype>(image.bytesPerLine(), bitmap.GetRowStride()));
    for (int y = 0; y < rows; ++y)
        std::memcpy(image.scanLine(y), bitmap.GetRow(bitmap.IsTopDown() ? y : rows - 1 - y), bytes);
    return image;
}

} // namespace

// Picks the smallest fitting image format: two-colour 8-bit bitmaps become 1 bit per pixel, other
// palette bitmaps of 8 or 1 bits keep their indices, and the rest become 32-bit.
QImage ToClipboardImage(const CDIB& bitmap)
{
    if (!bitmap.HasBitmap())
        return {};
    if (bitmap.GetBitCount() == 8 && bitmap.GetPalette().size() <= 2) {
        const std::unique_ptr<CDIB> reduced = bitmap.ReduceColors();
        // When the reduction fails for lack of memory, the bitmap falls through and is copied as
        // an 8-bit image instead.
        if (reduced && reduced->HasBitmap() && reduced->GetBitCount() == 1)
            return PaletteImage(*reduced, QImage::Format_Mono);
    }
    if (bitmap.GetBitCount() == 8)
        return PaletteImage(bitmap, QImage::Format_Indexed8);
    // Format_Mono keeps the leftmost pixel in the highest bit, as the DIB does, so rows need no
    // conversion.
    if (bitmap.GetBitCount() == 1)
        return PaletteImage(bitmap, QImage::Format_Mono);
    return bitmap.ToImage();
}
