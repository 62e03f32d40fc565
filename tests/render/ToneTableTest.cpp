// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToneTable.h"

#include <gtest/gtest.h>

namespace {

// Checks how display settings become a table that maps each of the 256 tone values to a new one,
// and when two sets of settings count as equal. The table tests build settings through this
// helper, which sets the adjust flag because brightness, contrast and gamma have no effect without
// it. Expected values are computed separately and compared entry by entry, so rounding, clamping
// and the order of the steps are all pinned down.
DisplaySettings Adjusted(int brightness, int contrast, double gamma, bool invert = false)
{
    DisplaySettings s;
    s.adjust = true;
    s.brightness = brightness;
    s.contrast = contrast;
    s.gamma = gamma;
    s.invert = invert;
    return s;
}

TEST(ToneTable, NoTableWhenNothingChangesTheTones)
{
    EXPECT_FALSE(BuildToneTable(DisplaySettings{}));
    EXPECT_FALSE(BuildToneTable(Adjusted(0, 0, 1.0)));
    DisplaySettings stored = Adjusted(50, -20, 2.0);
    stored.adjust = false;
    EXPECT_FALSE(BuildToneTable(stored)) << "stored values behind a cleared adjust flag";
    stored.invert = true;
    const auto inverted = BuildToneTable(stored);
    // Inversion does not depend on the adjust flag, and the stored brightness, contrast and gamma
    // must still stay out of the result.
    ASSERT_TRUE(inverted);
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ((*inverted)[v], 255 - v);
}

TEST(ToneTable, EachStepMapsTheTableWithRounding)
{
    struct Case
    {
        const char* what;
        DisplaySettings settings;
        int (*expected)(int v);
    };
    // The invert case tells the two orders apart: 200 inverts to 55 and doubles to 110, while
    // doubling first would clamp to 255 and invert to 0.
    const Case cases[] = {
        {"brightness 100", Adjusted(100, 0, 1.0), [](int v) { return std::min(255, 2 * v); }},
        {"brightness -50 rounds halves up", Adjusted(-50, 0, 1.0),
         [](int v) { return (v + 1) / 2; }},
        {"contrast -100", Adjusted(0, -100, 1.0), [](int) { return 128; }},
        {"contrast 100 clamps", Adjusted(0, 100, 1.0),
         [](int v) { return std::clamp(2 * (v - 128) + 128, 0, 255); }},
        {"invert before brightness", Adjusted(100, 0, 1.0, true),
         [](int v) { return std::min(255, 2 * (255 - v)); }},
    };
    for (const Case& c : cases) {
        const auto table = BuildToneTable(c.settings);
        ASSERT_TRUE(table) << c.what;
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ((*table)[v], c.expected(v)) << c.what << ", v = " << v;
    }
}

TEST(ToneTable, GammaAndTheOrderOfSteps)
{
    const auto gamma = BuildToneTable(Adjusted(0, 0, 2.0));
    ASSERT_TRUE(gamma);
    EXPECT_EQ((*gamma)[0], 0);
    EXPECT_EQ((*gamma)[64], 128); // sqrt(64 / 255) × 255 = 127.75
    EXPECT_EQ((*gamma)[255], 255);

    // Brightness, then contrast, then gamma: 220 → 110 → 92 → 153.2.
    const auto all = BuildToneTable(Adjusted(-50, 100, 2.0));
    // Contrast before brightness would clamp 220 to 255 and end near 181.
    ASSERT_TRUE(all);
    EXPECT_EQ((*all)[220], 153);
    // Contrast 50 sends 0 far below black: clamped, not wrapped.
    EXPECT_EQ((*BuildToneTable(Adjusted(0, 50, 1.0)))[0], 0);
}

TEST(DisplaySettings, CompareByEffectiveValues)
{
    DisplaySettings a;
    DisplaySettings b;
    b.brightness = 40;
    b.gamma = 2.5;
    EXPECT_EQ(a, b) << "adjust is off, so the stored values do not count";
    b.adjust = true;
    EXPECT_NE(a, b);
    // Starting again from a copy leaves the scale method as the only difference.
    a = b;
    a.scaleMethod = DisplaySettings::PnmScaler;
    EXPECT_NE(a, b);
    a = b;
    a.invert = true;
    EXPECT_NE(a, b);
}

} // namespace
