// SPDX-License-Identifier: GPL-3.0-or-later
// Painting links and user highlights: border kinds, the border shown or not, show-all, fills
// cut to the bounds inside the border.
#include "AnnotationPainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr QRgb kRed = qRgb(200, 0, 0);
constexpr QRgb kInvertedRed = qRgb(55, 255, 255);

/// A red image with the record painted on it: bounds (10, 10)-(30, 20), one area sticking out
/// of them to the right, and Blue as the border colour.
QImage Painted(AnnotationPaint paint)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(kRed);
    const std::vector<Rect> rects = {{10, 10, 36, 20}};
    paint.bounds = {10, 10, 30, 20};
    paint.rects = rects;
    paint.borderColor = MakeColor(0, 0, 255);
    QPainter dc(&image);
    PaintAnnotation(dc, paint);
    return image;
}

TEST(AnnotationPainter, TheBorderIsDrawnInsideTheBoundsAsItsKindAndShowAllSay)
{
    struct Case
    {
        AnnotationPaint paint;
        QRgb edge; // the pixel on the bounds' left edge
    };
    const Case cases[] = {
        {{.borderType = 1, .showBorder = true}, qRgb(0, 0, 255)},
        {{.borderType = 2, .showBorder = true}, kInvertedRed},
        {{.borderType = 0, .showBorder = true}, kRed},
        {{.borderType = 1, .showBorder = false}, kRed},
        // Every record framed inverted, also without a border of its own.
        {{.borderType = 0, .showBorder = true, .showAll = true}, kInvertedRed},
        {{.borderType = 1, .showBorder = true, .showAll = true}, kInvertedRed},
    };
    for (const Case& c : cases) {
        const QImage image = Painted(c.paint);
        EXPECT_EQ(image.pixel(10, 15), c.edge) << &c - cases;
        EXPECT_EQ(image.pixel(29, 19), c.edge) << &c - cases; // the frame's far corner
        EXPECT_EQ(image.pixel(15, 15), kRed) << &c - cases;
        EXPECT_EQ(image.pixel(30, 15), kRed) << &c - cases;
    }
}

TEST(AnnotationPainter, FillsStayInsideTheBoundsAndTheBorder)
{
    // Inverted: the area inside the bounds less the border pixel, never outside them.
    QImage image = Painted({.borderType = 2, .fillType = 2, .showBorder = true});
    EXPECT_EQ(image.pixel(10, 15), kInvertedRed); // the border, inverted once
    EXPECT_EQ(image.pixel(11, 15), kInvertedRed);
    EXPECT_EQ(image.pixel(28, 18), kInvertedRed);
    EXPECT_EQ(image.pixel(32, 15), kRed);
    // Without its border shown the fill reaches the bounds' edge.
    image = Painted({.fillType = 2});
    EXPECT_EQ(image.pixel(10, 10), kInvertedRed);
    EXPECT_EQ(image.pixel(29, 19), kInvertedRed);
    EXPECT_EQ(image.pixel(30, 15), kRed);

    // A colour blended at the transparency: 0.75 keeps three quarters of the page.
    image = Painted({.fillType = 1, .fillColor = MakeColor(0, 255, 0), .transparency = 0.75});
    const QColor tinted = image.pixelColor(20, 15);
    EXPECT_NEAR(tinted.red(), 150, 2);
    EXPECT_NEAR(tinted.green(), 64, 2);
    EXPECT_EQ(image.pixel(32, 15), kRed);
    // No fill leaves the page as it is.
    EXPECT_EQ(Painted({.fillType = 0, .fillColor = MakeColor(0, 255, 0)}).pixel(20, 15), kRed);
}

} // namespace
