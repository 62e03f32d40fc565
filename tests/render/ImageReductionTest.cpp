// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageReduction.h"

#include <gtest/gtest.h>

namespace {

// Small images with known bytes are reduced, and the results are compared exactly, since a
// rounding change of one level counts as a failure. GreyPixmap writes each value to the three
// channels of a pixel, and Values reads one channel back in the same order, row 0 first, so input
// and expected lists share one layout. The list given to GreyPixmap needs at least width × height
// entries.
ColorImage GreyPixmap(int width, int height, const std::vector<int>& values)
{
    ColorImage image = ColorImage::Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image.Row(y)[3 * x + c] = static_cast<std::uint8_t>(values[y * width + x]);
    return image;
}

// Indexing from the start of each row skips the padding at its end; channel must be 0 to 2.
std::vector<int> Values(const ColorImage& image, int channel = 0)
{
    std::vector<int> values;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            values.push_back(image.Row(y)[3 * x + channel]);
    return values;
}

TEST(ImageReduction, VerticalPassRoundsHorizontalPassTruncates)
{
    // Two rows into one: (2048 + 2048 × 0 + 2048 × 255) >> 12 = 128.
    EXPECT_EQ(Values(ReducePixmap(GreyPixmap(1, 2, {0, 255}), 1, 1)), std::vector<int>{128});
    // Two columns into one: (2048 × 0 + 2048 × 255) >> 12 = 127.
    EXPECT_EQ(Values(ReducePixmap(GreyPixmap(2, 1, {0, 255}), 1, 1)), std::vector<int>{127});
}

TEST(ImageReduction, PixelsLeftOutByTheRatioComeFromTheLastSource)
{
    // 3 → 2 columns: ratio 2730; the second pixel is only complete after the row ends,
    // (2 × 90 + 60 × 1364 + 90 × 2730 + 2048) >> 12 = 80.
    EXPECT_EQ(Values(ReducePixmap(GreyPixmap(3, 1, {30, 60, 90}), 2, 1)),
              (std::vector<int>{40, 80}));
    // 3 → 2 rows: the last destination row is finished with the last source row again.
    EXPECT_EQ(Values(ReducePixmap(GreyPixmap(1, 3, {30, 60, 90}), 1, 2)),
              (std::vector<int>{40, 80}));
}

TEST(ImageReduction, UniformAreasStayUniformAndChannelsStaySeparate)
{
    // Neither side divides evenly (37 / 5 = 7.4 and 23 / 4 = 5.75), so destination pixels take
    // fractional shares of source pixels, and wrong weights would shift the uniform levels.
    ColorImage image = ColorImage::Create(37, 23);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            image.Row(y)[3 * x] = 10;
            image.Row(y)[3 * x + 1] = 128;
            image.Row(y)[3 * x + 2] = 250;
        }
    const ColorImage reduced = ReducePixmap(image, 5, 4);
    ASSERT_EQ(reduced.width, 5);
    ASSERT_EQ(reduced.height, 4);
    EXPECT_EQ(Values(reduced, 0), std::vector<int>(20, 10));
    EXPECT_EQ(Values(reduced, 1), std::vector<int>(20, 128));
    EXPECT_EQ(Values(reduced, 2), std::vector<int>(20, 250));
}

TEST(ImageReduction, BitmapLevelsBecomeDarknessWithTwoHundredFiftySixLevels)
{
    EXPECT_EQ(GreyLevelDarkness(0, 2), 0);
    EXPECT_EQ(GreyLevelDarkness(1, 2), 255);
    EXPECT_EQ(GreyLevelDarkness(0, 256), 0);
    EXPECT_EQ(GreyLevelDarkness(200, 256), 200);
    // The level is scaled by 255 / (grays - 1) and truncated: 2 × 255 / 4 = 127.5 gives 127.
    EXPECT_EQ(GreyLevelDarkness(2, 5), 127);

    GreyImage page = GreyImage::Create(4, 2, 2);
    // The left two columns are black in both rows, so each destination pixel covers a 2 × 2 block
    // of a single colour and no mixed level can appear.
    for (int x = 0; x < 2; ++x) {
        page.Row(0)[x] = 1;
        page.Row(1)[x] = 1;
    }
    const GreyImage reduced = ReduceBitmap(page, 2, 1);
    EXPECT_EQ(reduced.grays, 256);
    EXPECT_EQ(reduced.stride, 4);
    EXPECT_EQ(reduced.Row(0)[0], 255) << "black";
    EXPECT_EQ(reduced.Row(0)[1], 0) << "white";
}

} // namespace
