// SPDX-License-Identifier: GPL-3.0-or-later
// Logical sizes in device pixels: whole ratios exact, fractional ones rounded up so that no
// device pixel of the logical rectangle is left uncovered, and no pixel lost to rounding noise.
#include "DevicePixels.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(DevicePixels, SizesScaleByTheRatioRoundedUpPerAxis)
{
    struct Case
    {
        Size logical;
        double ratio;
        Size device;
    };
    for (const Case& c : {
             Case{{480, 672}, 1.0, {480, 672}},
             Case{{480, 672}, 2.0, {960, 1344}},
             Case{{101, 75}, 1.5, {152, 113}}, // 151.5 and 112.5 round up
             Case{{100, 30}, 1.1, {110, 33}},  // 110.000…01 is 110
             Case{{3, 5}, 1.25, {4, 7}},       // 3.75 and 6.25
             Case{{1, 1}, 0.5, {1, 1}},        // a positive side stays visible
             Case{{0, -3}, 2.0, {0, -3}},      // nothing to show stays nothing
             Case{{40, 40}, 0.0, {40, 40}},    // no ratio, no scaling
             Case{{40, 40}, std::nan(""), {40, 40}},
         })
        EXPECT_EQ(DeviceSize(c.logical, c.ratio), c.device)
            << c.logical.cx << "x" << c.logical.cy << " at " << c.ratio;
}

TEST(DevicePixels, ARectangleCoversEveryDevicePixelItTouches)
{
    EXPECT_EQ(DeviceRect({3, 4, 10, 11}, 1.0), (Rect{3, 4, 10, 11}));
    EXPECT_EQ(DeviceRect({3, 4, 10, 11}, 2.0), (Rect{6, 8, 20, 22}));
    EXPECT_EQ(DeviceRect({3, 4, 10, 11}, 1.5), (Rect{4, 6, 15, 17}));
    // Whatever the rectangle's origin, it is never narrower than the scaled width rounded down.
    for (int left = 0; left < 8; ++left) {
        const Rect device = DeviceRect({left, 0, left + 7, 1}, 1.25);
        EXPECT_GE(device.Width(), static_cast<int>(7 * 1.25)) << left;
    }
}

} // namespace
