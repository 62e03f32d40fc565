// SPDX-License-Identifier: GPL-3.0-or-later
#include "COffscreenDC.h"

#include <gtest/gtest.h>

namespace {

// Checks a painter that owns its surface: Create begins painting, Release ends it, and the surface
// can be read afterwards. Growth is per axis, to 110% of the request, so asking for 120 × 10 after
// 110 × 110 gives 132 × 110.
TEST(COffscreenDC, GrowsWithTenPercentSlackAndNeverShrinks)
{
    COffscreenDC dc;
    struct Step
    {
        Size request;
        Size allocated;
    };
    for (const Step& step : {Step{{100, 100}, {110, 110}}, Step{{105, 50}, {110, 110}},
                             Step{{120, 10}, {132, 110}}, Step{{20, 20}, {132, 110}}}) {
        ASSERT_TRUE(dc.Create(step.request));
        EXPECT_EQ(dc.GetAllocatedSize(), step.allocated)
            << step.request.cx << "x" << step.request.cy;
        EXPECT_EQ(dc.GetSurface().size(), step.allocated.ToQSize());
        EXPECT_TRUE(dc.isActive());
        dc.Release();
        EXPECT_FALSE(dc.isActive());
    }
}

TEST(COffscreenDC, PaintsFromTheSurfaceOriginEachTime)
{
    COffscreenDC dc;
    ASSERT_TRUE(dc.Create({10, 10}));
    // The shift must not outlive Release, or the red pixel below would land at (5, 5).
    dc.translate(5, 5);
    dc.Release();
    ASSERT_TRUE(dc.Create({10, 10}));
    dc.fillRect(0, 0, 1, 1, Qt::red);
    dc.Release();
    EXPECT_EQ(dc.GetSurface().pixel(0, 0), qRgb(255, 0, 0));
}

TEST(COffscreenDC, PaintsLogicalPixelsAtTheRatioAndCopiesThemOneToOne)
{
    COffscreenDC dc;
    ASSERT_TRUE(dc.Create({10, 10}, 2.0));
    // 10 logical pixels at ratio 2 are 20 device pixels, and the slack makes them 22.
    EXPECT_EQ(dc.GetAllocatedSize(), (Size{22, 22}));
    dc.fillRect(0, 0, 10, 10, Qt::white);
    dc.fillRect(1, 1, 1, 1, Qt::red);
    dc.Release();
    EXPECT_EQ(dc.GetSurface().pixel(2, 3), qRgb(255, 0, 0));
    EXPECT_EQ(dc.GetSurface().pixel(1, 1), qRgb(255, 255, 255));

    // A window at ratio 2: the copy lands on its device pixels unscaled.
    QImage window(40, 40, QImage::Format_RGB32);
    window.setDevicePixelRatio(2.0);
    window.fill(Qt::black);
    {
        QPainter target(&window);
        dc.CopyTo(target, {5, 5});
    }
    // Logical (5, 5) is device (10, 10); the red square, at device (2, 2) on the surface,
    // therefore begins at (12, 12).
    EXPECT_EQ(window.pixel(12, 12), qRgb(255, 0, 0));
    EXPECT_EQ(window.pixel(13, 13), qRgb(255, 0, 0));
    EXPECT_EQ(window.pixel(14, 14), qRgb(255, 255, 255));
    EXPECT_EQ(window.pixel(29, 29), qRgb(255, 255, 255));
    EXPECT_EQ(window.pixel(30, 30), qRgb(0, 0, 0));
}

} // namespace
