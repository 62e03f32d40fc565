// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the slider with tick marks at chosen positions.
#include "CMySlider.h"

#include <QImage>
#include <gtest/gtest.h>
#include <vector>

namespace {

/// The centres of the dark runs of row y, left to right.
std::vector<int> DarkRuns(const QImage& image, int y)
{
    std::vector<int> centres;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool dark = x < image.width() && qGray(image.pixel(x, y)) < 96;
        if (dark && start < 0)
            start = x;
        if (!dark && start >= 0) {
            centres.push_back((start + x - 1) / 2);
            start = -1;
        }
    }
    return centres;
}

/// The tick marks of slider as drawn: the dark runs of the lowest row that has any.
std::vector<int> DrawnTicks(CMySlider& slider)
{
    const QImage image = slider.grab().toImage();
    for (int y = image.height() - 1; y > image.height() / 2; --y) {
        std::vector<int> runs = DarkRuns(image, y);
        if (!runs.empty())
            return runs;
    }
    return {};
}

TEST(CMySlider, TicksEveryNthFromTheMinimum)
{
    EXPECT_EQ(CMySlider::EveryNth(0, 200, 20),
              (std::vector<int>{0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200}));
    EXPECT_EQ(CMySlider::EveryNth(5, 12, 5), (std::vector<int>{5, 10}));
    EXPECT_TRUE(CMySlider::EveryNth(0, 10, 0).empty());
}

TEST(CMySlider, DrawsItsOwnTicksOnlyWhereTheyAreAsked)
{
    CMySlider slider;
    slider.setRange(1, 50);
    slider.resize(400, slider.sizeHint().height());
    std::vector<int> ticks{1};
    for (int t = 5; t <= 50; t += 5)
        ticks.push_back(t);
    ticks.push_back(60); // outside the range: not drawn
    slider.SetTickPositions(ticks);

    const std::vector<int> drawn = DrawnTicks(slider);
    // Not the style's ticks at every step: eleven marks, at 1 and every 5.
    ASSERT_EQ(drawn.size(), 11u);
    const double step = (drawn.back() - drawn[1]) / 9.0; // the distance of five positions
    for (size_t i = 2; i < drawn.size(); ++i)
        EXPECT_NEAR(drawn[i] - drawn[i - 1], step, 1.0) << i;
    EXPECT_NEAR(drawn[1] - drawn[0], step * 4 / 5, 1.0);
    // The ends stand under the handle's centre at either end of the groove.
    EXPECT_LT(drawn.front(), 20);
    EXPECT_GT(drawn.back(), 380);
}

} // namespace
