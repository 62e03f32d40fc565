// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the selections: inverted zones, each pixel once, and the rectangle's frame.
#include "SelectionPainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace {

QImage White()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(SelectionPainter, OverlappingZonesAreInvertedOnceAndOnlyInsideTheClip)
{
    QImage image = White();
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter dc(&image);
        // The zones share x 8 to 11 and y 4 to 9. Inverting that part twice would turn it white
        // again, so black at (10, 6) shows it was inverted once.
        const std::vector<Rect> zones = {{2, 2, 12, 10}, {8, 4, 20, 12}};
        InvertRects(dc, zones, {0, 0, 16, 30});
    }
    EXPECT_EQ(image.pixel(3, 3), qRgb(0, 0, 0));        // one zone
    EXPECT_EQ(image.pixel(10, 6), qRgb(0, 0, 0));       // both zones
    // Inside the second zone, which reaches x 19, but the clip ends before x 16.
    EXPECT_EQ(image.pixel(18, 6), qRgb(255, 255, 255)); // outside the clip
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
}

TEST(SelectionPainter, TheRectangleIsFramedOnItsEdges)
{
    QImage image = White();
    {
        QPainter dc(&image);
        DrawRectSelection(dc, {5, 5, 15, 10});
    }
    for (const QPoint corner : {QPoint(5, 5), QPoint(15, 5), QPoint(5, 10), QPoint(15, 10)})
        EXPECT_EQ(image.pixel(corner), qRgb(0, 0, 0)) << corner.x() << "," << corner.y();
    EXPECT_EQ(image.pixel(10, 7), qRgb(255, 255, 255));
    // The frame includes right edge 15 and bottom edge 10 themselves; x 16 is already outside.
    EXPECT_EQ(image.pixel(16, 10), qRgb(255, 255, 255));
}

} // namespace
