// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingFunctions.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Checks the small drawing helpers pixel by pixel on tiny images. Paint runs a drawing callback on
// a white surface, and Picture turns the result into rows of text that can be compared with a
// sketch in the test. Where shades matter, single pixels are compared with results of the blending
// arithmetic, which divides by 256 through a shift and so ends slightly below the full value.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

/// A white surface of width × height after draw ran on it.
QImage Paint(int width, int height, const std::function<void(QPainter&)>& draw)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter dc(&image);
    draw(dc);
    // Painting has to end before the image is handed out, since a painter may not stay active on
    // an image that is copied or destroyed.
    dc.end();
    return image;
}

/// The pixels as text, one line per row: '#' black, '.' white, '?' anything else.
std::string Picture(const QImage& image)
{
    std::string text;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            text += p == kBlack ? '#' : p == kWhite ? '.' : '?';
        }
        text += '\n';
    }
    return text;
}

TEST(DrawingFunctions, FrameRectangleDrawsJustInside)
{
    const QImage image = Paint(5, 4, [](QPainter& dc) { FrameRectangle(dc, {1, 0, 5, 4}, 0); });
    EXPECT_EQ(Picture(image), ".####\n"
                              ".#..#\n"
                              ".#..#\n"
                              ".####\n");
}

TEST(DrawingFunctions, InvertFrameInvertsEveryFramePixelOnce)
{
    // The left half is black beforehand, so inversion shows in both directions: the frame turns
    // white on the left and black on the right, and the inner 2 × 2 pixels keep their colours.
    const QImage image = Paint(4, 4, [](QPainter& dc) {
        dc.fillRect(0, 0, 2, 4, Qt::black);
        InvertFrame(dc, {0, 0, 4, 4});
    });
    EXPECT_EQ(Picture(image), "..##\n"
                              ".#.#\n"
                              ".#.#\n"
                              "..##\n");
    // In a frame one pixel high the top and bottom edges coincide. Inverting both would turn the
    // line white again.
    const QImage line = Paint(3, 1, [](QPainter& dc) { InvertFrame(dc, {0, 0, 3, 1}); });
    EXPECT_EQ(Picture(line), "###\n");
}

TEST(DrawingFunctions, DottedLinesSetEverySecondPixelUpToTheEnd)
{
    const QImage image = Paint(6, 5, [](QPainter& dc) {
        // The end point is left out: from 0 to 5 the dots are at 0, 2 and 4, and the vertical line
        // sets y = 1 and 3.
        DrawDottedLine(dc, {0, 0}, {5, 0}, 0);
        DrawDottedLine(dc, {5, 1}, {5, 5}, 0);
        DrawDottedLine(dc, {4, 3}, {1, 3}, 0); // leftwards: nothing
        DrawDottedLine(dc, {0, 2}, {2, 4}, 0); // diagonal: nothing
    });
    EXPECT_EQ(Picture(image), "#.#.#.\n"
                              ".....#\n"
                              "......\n"
                              ".....#\n"
                              "......\n");
}

TEST(DrawingFunctions, DottedRectKeepsTheDotsAlternatingAroundTheCorners)
{
    // Even width and height: the right and bottom edges start one pixel later.
    const QImage even = Paint(6, 4, [](QPainter& dc) { DrawDottedRect(dc, {0, 0, 6, 4}, 0); });
    EXPECT_EQ(Picture(even), "#.#.#.\n"
                             ".....#\n"
                             "#.....\n"
                             ".#.#.#\n");
    // With odd sides the four corners are an even number of steps apart, so each of them gets a
    // dot.
    const QImage odd = Paint(5, 5, [](QPainter& dc) { DrawDottedRect(dc, {0, 0, 5, 5}, 0); });
    EXPECT_EQ(Picture(odd), "#.#.#\n"
                            ".....\n"
                            "#...#\n"
                            ".....\n"
                            "#.#.#\n");
}

TEST(DrawingFunctions, DownTriangleIsFilledAndRestoresThePainter)
{
    QBrush brushBefore;
    const QImage image = Paint(9, 5, [&](QPainter& dc) {
        // The green brush is there to be found again: the helper fills with black and must put the
        // caller's brush back.
        dc.setBrush(Qt::green);
        DrawDownTriangle(dc, {0, 0, 8, 4}, 0);
        brushBefore = dc.brush();
    });
    EXPECT_EQ(brushBefore.color(), QColor(Qt::green));
    EXPECT_EQ(image.pixel(0, 0), kBlack);
    EXPECT_EQ(image.pixel(8, 0), kBlack);
    EXPECT_EQ(image.pixel(4, 2), kBlack) << "filled";
    EXPECT_EQ(image.pixel(4, 4), kBlack) << "tip";
    EXPECT_EQ(image.pixel(0, 3), kWhite);
    EXPECT_EQ(image.pixel(8, 3), kWhite);
}

TEST(DrawingFunctions, TintRectBlendsWhatIsDrawnWithinTheClip)
{
    const ColorRef yellow = MakeColor(255, 255, 0);
    const QImage image = Paint(6, 2, [&](QPainter& dc) {
        dc.fillRect(0, 0, 6, 2, QColor(100, 100, 100));
        // The clip is set before the shift, so it ends at device x = 5. The last tint would reach
        // from 1 to 6 and loses its pixel at x = 5.
        dc.setClipRect(0, 0, 5, 2);
        dc.translate(1, 0);
        TintRect(dc, {0, 0, 2, 1}, yellow, 0.0); // plain colour
        TintRect(dc, {2, 0, 3, 1}, yellow, 1.0); // all but unchanged
        TintRect(dc, {0, 1, 5, 2}, yellow, 0.5); // half and half; the clip cuts the last
    });
    EXPECT_EQ(image.pixel(0, 0), qRgb(100, 100, 100));
    EXPECT_EQ(image.pixel(1, 0), qRgb(254, 254, 0)) << "(255 × c) >> 8";
    EXPECT_EQ(image.pixel(2, 0), qRgb(254, 254, 0));
    EXPECT_EQ(image.pixel(3, 0), qRgb(99, 99, 99)) << "(255 × v) >> 8";
    // alpha = 128: ((127 × 255 + 128 × 100) >> 8, …, (128 × 100) >> 8)
    EXPECT_EQ(image.pixel(1, 1), qRgb(176, 176, 50));
    EXPECT_EQ(image.pixel(4, 1), qRgb(176, 176, 50));
    EXPECT_EQ(image.pixel(5, 1), qRgb(100, 100, 100)) << "outside the clip";
}

TEST(DrawingFunctions, TintRectAndDotsCoverTheirLogicalPixelsOnAScalingSurface)
{
    // A surface at device pixel ratio 2, as the page view paints: logical pixels are 2 × 2.
    const ColorRef yellow = MakeColor(255, 255, 0);
    const QImage image = Paint(12, 4, [&](QPainter& dc) {
        dc.fillRect(0, 0, 12, 4, QColor(100, 100, 100));
        dc.scale(2, 2);
        // Logical x from 1 to 3 covers device columns 2 to 5, and logical row 0 covers device rows
        // 0 and 1.
        TintRect(dc, {1, 0, 3, 1}, yellow, 0.0);
        DrawDottedLine(dc, {0, 1}, {6, 1}, MakeColor(0, 0, 0));
    });
    for (int x = 0; x < 12; ++x) {
        const bool tinted = x >= 2 && x < 6;
        EXPECT_EQ(image.pixel(x, 0), tinted ? qRgb(254, 254, 0) : qRgb(100, 100, 100)) << x;
        EXPECT_EQ(image.pixel(x, 1), image.pixel(x, 0)) << x;
        // Dots alternate by logical pixel, so they are two device pixels wide: columns 0 and 1 are
        // black, 2 and 3 are not.
        const bool dot = x / 2 % 2 == 0;
        EXPECT_EQ(image.pixel(x, 2), dot ? kBlack : qRgb(100, 100, 100)) << x;
        EXPECT_EQ(image.pixel(x, 3), image.pixel(x, 2)) << x;
    }
}

TEST(DrawingFunctions, ColourArithmetic)
{
    // 200 × 1.5 = 300 is held at 255. In the next check halves round up: 1.5 to 2, 2.5 to 3, 3.5
    // to 4.
    EXPECT_EQ(ScaleColor(MakeColor(100, 200, 10), 1.5), MakeColor(150, 255, 15));
    EXPECT_EQ(ScaleColor(MakeColor(3, 5, 7), 0.5), MakeColor(2, 3, 4));
    // The third argument is the weight of the second colour. Even weight 0 loses a little of the
    // first: (255 × 100) >> 8 = 99.
    EXPECT_EQ(BlendColors(MakeColor(0, 100, 255), MakeColor(255, 200, 0), 0),
              MakeColor(0, 99, 254));
    EXPECT_EQ(BlendColors(MakeColor(0, 100, 255), MakeColor(255, 200, 0), 255),
              MakeColor(254, 199, 0));
    EXPECT_EQ(BlendColors(MakeColor(0, 0, 0), MakeColor(255, 255, 255), 128),
              MakeColor(127, 127, 127));
}

} // namespace
