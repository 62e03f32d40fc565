// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageRenderer.h"

#include <gtest/gtest.h>

namespace {

// Small hand-filled images are converted to bitmaps to show where display settings act. For colour
// images, inversion changes the pixel bytes themselves, while for grey images it changes the
// palette and the pixel bytes stay as they were. GreyPalette is also called directly to check its
// ramp and the effect of contrast.
TEST(PixmapToDIB, CopiesTheRectangleStraightAndAdjustsOnlyPixelBytes)
{
    ColorImage image = ColorImage::Create(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int i = 0; i < 9; ++i)
            image.Row(y)[i] = static_cast<std::uint8_t>(10 * y + i);
    DisplaySettings settings;
    auto plain = PixmapToDIB(image, {1, 1, 2, 3}, settings);
    ASSERT_TRUE(plain && plain->HasBitmap());
    EXPECT_EQ(plain->GetWidth(), 1);
    EXPECT_EQ(plain->GetHeight(), 2);
    EXPECT_FALSE(plain->IsTopDown());
    // Source row 1, byte 3 × 1 holds 10 + 3 = 13; the last byte checked is row 2, byte 5, so 25.
    EXPECT_EQ(plain->GetRow(0)[0], 13);
    EXPECT_EQ(plain->GetRow(1)[2], 25);

    settings.invert = true;
    auto inverted = PixmapToDIB(image, {0, 0, 1, 1}, settings);
    EXPECT_EQ(inverted->GetRow(0)[0], 255);
    EXPECT_EQ(inverted->GetRow(0)[2], 253);
    EXPECT_EQ(inverted->GetRow(0)[3], 0) << "row padding is left alone";

    // Right is 4 in an image 3 wide: the rectangle is refused with null, not clipped.
    EXPECT_FALSE(PixmapToDIB(image, {2, 0, 4, 1}, settings)) << "not inside the image";
}

TEST(BitmapToDIB, BilevelImageGetsATwoEntryPaletteThatInvertOnlyTurns)
{
    GreyImage image = GreyImage::Create(5, 2, 2);
    image.Row(0)[1] = 1;
    image.Row(1)[4] = 1;
    DisplaySettings settings;
    auto page = BitmapToDIB(image, {0, 0, 5, 2}, settings);
    ASSERT_TRUE(page && page->HasBitmap());
    EXPECT_EQ(page->GetBitCount(), 8);
    const std::vector<RgbQuad> blackOnWhite{{255, 255, 255, 0}, {0, 0, 0, 0}};
    EXPECT_EQ(std::vector<RgbQuad>(page->GetPalette().begin(), page->GetPalette().end()),
              blackOnWhite);
    // QImage counts rows from the top, so the black pixel set in bottom row 0 shows up at y = 1.
    EXPECT_EQ(page->ToImage().pixel(1, 1), qRgb(0, 0, 0));

    settings.invert = true;
    auto inverted = BitmapToDIB(image, {0, 0, 5, 2}, settings);
    const std::vector<RgbQuad> whiteOnBlack{{0, 0, 0, 0}, {255, 255, 255, 0}};
    EXPECT_EQ(std::vector<RgbQuad>(inverted->GetPalette().begin(), inverted->GetPalette().end()),
              whiteOnBlack);
    // Five one-byte pixels are padded to a row of 8 bytes.
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(std::memcmp(inverted->GetRow(y), page->GetRow(y), 8), 0) << "pixels untouched";
}

TEST(BitmapToDIB, GreyRampRunsFromWhiteToBlackThroughTheToneTable)
{
    DisplaySettings settings;
    const auto five = GreyPalette(5, settings);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[0].red, 255);
    // The lightness is truncated, not the darkness: 3 × 255 / 4 = 191.25 gives 191, whereas 255 -
    // 63 would give 192.
    EXPECT_EQ(five[1].red, 191);
    EXPECT_EQ(five[2].green, 127);
    EXPECT_EQ(five[4].blue, 0);
    const auto full = GreyPalette(256, settings);
    for (int j = 0; j < 256; ++j)
        ASSERT_EQ(full[j].red, 255 - j);

    settings.adjust = true;
    // At this contrast each level maps to the same mid grey, so a ramp that bypassed the tone
    // table would be noticed.
    settings.contrast = -100;
    for (const RgbQuad& entry : GreyPalette(5, settings))
        EXPECT_EQ(entry, (RgbQuad{128, 128, 128, 0}));
}

} // namespace
