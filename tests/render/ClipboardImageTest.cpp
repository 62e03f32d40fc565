// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps as clipboard images: the palette kept, two colours in one bit.
#include "ClipboardImage.h"

#include "CDIB.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

/// A bottom-up bitmap of bitCount bits whose bytes at (x, y), y from the top, are x + 2y, modulo
/// the palette's size when it has one; the palette entries are grey levels.
std::unique_ptr<CDIB> MakeBitmap(int bitCount, int colours)
{
    constexpr int kWidth = 37;
    constexpr int kHeight = 5;
    std::vector<RgbQuad> palette;
    for (int i = 0; i < colours; ++i) {
        const auto level = static_cast<std::uint8_t>(255 - i * 255 / (colours - 1));
        palette.push_back({level, level, level, 0});
    }
    auto dib = CDIB::Create(BitmapInfoHeader::Make(kWidth, kHeight, bitCount, colours), palette);
    const int bytes = bitCount / 8;
    const int modulo = colours > 0 ? colours : 256;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth * bytes; ++x)
            dib->GetRow(kHeight - 1 - y)[x] =
                static_cast<std::uint8_t>((x / bytes + 2 * y) % modulo);
    }
    return dib;
}

TEST(ClipboardImage, KeepsThePaletteAndUsesOneBitForTwoColours)
{
    struct Case
    {
        int bitCount;
        int colours;
        QImage::Format format;
    };
    for (const Case& c :
         {Case{8, 2, QImage::Format_Mono}, Case{8, 16, QImage::Format_Indexed8},
          Case{8, 256, QImage::Format_Indexed8}, Case{24, 0, QImage::Format_RGB32}}) {
        const std::unique_ptr<CDIB> bitmap = MakeBitmap(c.bitCount, c.colours);
        const QImage image = ToClipboardImage(*bitmap);
        EXPECT_EQ(image.format(), c.format) << c.colours;
        // The same picture, the right way up.
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), bitmap->ToImage()) << c.colours;
    }
}

} // namespace
