// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageImage.h"

#include <QImage>
#include <QTransform>
#include <gtest/gtest.h>

namespace {

/// A grey image whose level at (x, y), y from the bottom, encodes the position.
GreyImage Numbered(int width, int height)
{
    GreyImage image = GreyImage::Create(width, height, 256);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Row(y)[x] = static_cast<std::uint8_t>(y * width + x);
    return image;
}

/// The image the right way up (top row first), as Qt shows it.
QImage Shown(const GreyImage& image)
{
    QImage shown(image.width, image.height, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            shown.scanLine(image.height - 1 - y)[x] = image.Row(y)[x];
    return shown;
}

TEST(PageImage, RowsArePaddedToFourBytes)
{
    EXPECT_EQ(ColorImage::Create(1, 2).stride, 4);
    EXPECT_EQ(ColorImage::Create(5, 2).stride, 16);
    EXPECT_EQ(GreyImage::Create(5, 2, 2).stride, 8);
    EXPECT_TRUE(GreyImage::Create(0, 2, 2).IsEmpty());
}

TEST(PageImage, QuarterTurnsAreCounterClockwise)
{
    // A larger image than one tile, so that the tiled walk is covered too.
    const GreyImage image = Numbered(70, 3);
    for (int turns = 0; turns < 4; ++turns) {
        const GreyImage turned = Rotate(image, turns);
        ASSERT_EQ(turned.width, turns % 2 ? 3 : 70);
        // Qt's rotate() turns clockwise on screen for positive angles.
        const QImage expected = Shown(image).transformed(QTransform().rotate(-90.0 * turns));
        EXPECT_EQ(Shown(turned), expected) << turns << " quarter turns";
    }
    EXPECT_EQ(Shown(Rotate(image, -1)), Shown(Rotate(image, 3)));
}

TEST(PageImage, ColourPixelsTurnAsWholes)
{
    ColorImage image = ColorImage::Create(2, 1);
    const std::uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
    std::copy(std::begin(pixels), std::end(pixels), image.Row(0));
    const ColorImage turned = Rotate(image, 1);
    ASSERT_EQ(turned.width, 1);
    ASSERT_EQ(turned.height, 2);
    // Left pixel goes to the bottom, right pixel to the top.
    EXPECT_EQ(turned.Row(0)[0], 1);
    EXPECT_EQ(turned.Row(0)[2], 3);
    EXPECT_EQ(turned.Row(1)[0], 4);
    EXPECT_EQ(turned.Row(1)[2], 6);
}

} // namespace
