// SPDX-License-Identifier: GPL-3.0-or-later
// The page renderer: a decoded page into a bitmap of an exact size, with the display mode,
// rotation, scaling and tone adjustments applied.
#include "PageRenderer.h"

#include "ToneTable.h"

#include <algorithm>
#include <cstring>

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
    dib->UpdateDisplayImage();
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
    dib->UpdateDisplayImage();
    return dib;
}
