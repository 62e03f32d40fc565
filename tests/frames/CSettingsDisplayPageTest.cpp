// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the display page of the settings dialog: the slider labels and positions, the
// enabling by "adjust", the clamping of stored values, copying back.
#include "CSettingsDisplayPage.h"

#include "AppSettings.h"
#include "CMySlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Page = CSettingsDisplayPage;

TEST(SettingsDisplayPage, LabelsFollowTheirStrings)
{
    struct Case
    {
        QString (*label)(int);
        int position;
        const char* text;
    };
    const Case cases[] = {
        {&Page::BrightnessLabel, 100, "亮度(&B): 0"},
        {&Page::BrightnessLabel, 105, "亮度(&B): +5"},
        {&Page::BrightnessLabel, 0, "亮度(&B): -100"},
        {&Page::BrightnessLabel, 200, "亮度(&B): +100"},
        {&Page::ContrastLabel, 100, "对比度(&C): 0"},
        {&Page::ContrastLabel, 99, "对比度(&C): -1"},
        {&Page::GammaLabel, 10, "伽玛值(&G): 1.0"},
        {&Page::GammaLabel, 1, "伽玛值(&G): 0.1"},
        {&Page::GammaLabel, 25, "伽玛值(&G): 2.5"},
        {&Page::GammaLabel, 50, "伽玛值(&G): 5.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.label(c.position), QString::fromUtf8(c.text)) << c.text;
}

TEST(SettingsDisplayPage, GammaIsTheSliderPositionInTenths)
{
    EXPECT_EQ(Page::GammaToPosition(1.0), 10);
    EXPECT_EQ(Page::PositionToGamma(10), 1.0);
    EXPECT_EQ(Page::PositionToGamma(1), 0.1);
    EXPECT_EQ(Page::GammaToPosition(0.1), 1);
    EXPECT_EQ(Page::GammaToPosition(2.26), 23); // rounded to the nearest position
    EXPECT_EQ(Page::PositionToGamma(Page::GammaToPosition(1.5)), 1.5);
}

TEST(SettingsDisplayPage, ValuesTheSettingsCannotHaveAreClamped)
{
    struct Case
    {
        int brightness;
        int contrast;
        double gamma;
        int units;
        int brightnessPosition;
        int contrastPosition;
        int gammaPosition;
        int unitsIndex;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0, 0, 1.0, 0, 100, 100, 10, 0},      {150, -250, 0.0, 3, 200, 0, 1, 2},
        {-101, 101, 99.0, -1, 0, 200, 50, 0}, {5, -5, nan, 2, 105, 95, 10, 2},
        {0, 0, inf, 1, 100, 100, 10, 1},      {0, 0, -inf, 1, 100, 100, 10, 1},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        settings.displaySettings.brightness = c.brightness;
        settings.displaySettings.contrast = c.contrast;
        settings.displaySettings.gamma = c.gamma;
        settings.units = c.units;
        Page page(settings);
        EXPECT_EQ(page.GetBrightnessSlider()->value(), c.brightnessPosition) << c.brightness;
        EXPECT_EQ(page.GetContrastSlider()->value(), c.contrastPosition) << c.contrast;
        EXPECT_EQ(page.GetGammaSlider()->value(), c.gammaPosition) << c.gamma;
        EXPECT_EQ(page.GetUnitsBox()->currentIndex(), c.unitsIndex) << c.units;
    }
}

TEST(SettingsDisplayPage, AdjustEnablesTheSlidersAndTheirLabelsAndKeepsTheirPositions)
{
    AppSettings settings;
    settings.displaySettings.adjust = true;
    settings.displaySettings.brightness = 20;
    settings.displaySettings.gamma = 1.8;
    Page page(settings);
    QWidget* controls[] = {page.GetBrightnessSlider(), page.GetContrastSlider(),
                           page.GetGammaSlider(),      page.GetBrightnessLabel(),
                           page.GetContrastLabel(),    page.GetGammaLabel()};
    for (QWidget* control : controls)
        EXPECT_TRUE(control->isEnabled());

    page.GetAdjustBox()->click();
    for (QWidget* control : controls)
        EXPECT_FALSE(control->isEnabled());
    EXPECT_EQ(page.GetBrightnessSlider()->value(), 120);
    EXPECT_EQ(page.GetGammaSlider()->value(), 18);
    EXPECT_EQ(page.GetBrightnessLabel()->text(), QString::fromUtf8("亮度(&B): +20"));
    const DisplaySettings off = page.GetDisplaySettings();
    EXPECT_FALSE(off.adjust);
    EXPECT_EQ(off.brightness, 20);
    EXPECT_EQ(off.gamma, 1.8);

    page.GetAdjustBox()->click();
    for (QWidget* control : controls)
        EXPECT_TRUE(control->isEnabled());
}

TEST(SettingsDisplayPage, SlidersMoveByOneAndByFiveAndTheirLabelsFollow)
{
    AppSettings settings;
    settings.displaySettings.adjust = true;
    Page page(settings);
    CMySlider* brightness = page.GetBrightnessSlider();
    brightness->setFocus();
    QTest::keyClick(brightness, Qt::Key_Right);
    EXPECT_EQ(brightness->value(), 101);
    QTest::keyClick(brightness, Qt::Key_PageUp);
    EXPECT_EQ(brightness->value(), 106);
    EXPECT_EQ(page.GetBrightnessLabel()->text(), QString::fromUtf8("亮度(&B): +6"));

    CMySlider* gamma = page.GetGammaSlider();
    QTest::keyClick(gamma, Qt::Key_PageDown);
    EXPECT_EQ(gamma->value(), 5);
    EXPECT_EQ(page.GetGammaLabel()->text(), QString::fromUtf8("伽玛值(&G): 0.5"));
    EXPECT_EQ(gamma->GetTickPositions(),
              (std::vector<int>{1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
    EXPECT_EQ(brightness->GetTickPositions().size(), 11u);
}

TEST(SettingsDisplayPage, ApplyCopiesEveryValueBack)
{
    AppSettings settings;
    Page page(settings);
    page.GetSmoothBox()->click();
    page.GetInvertBox()->click();
    page.GetAdjustBox()->click();
    page.GetAdjustPrintingBox()->click();
    page.GetBrightnessSlider()->setValue(40);
    page.GetContrastSlider()->setValue(175);
    page.GetGammaSlider()->setValue(1);
    page.GetUnitsBox()->setCurrentIndex(1);

    AppSettings result;
    page.Apply(result);
    const DisplaySettings& display = result.displaySettings;
    EXPECT_TRUE(display.adjust);
    EXPECT_TRUE(display.invert);
    EXPECT_EQ(display.scaleMethod, DisplaySettings::PnmScaler);
    EXPECT_EQ(display.brightness, -60);
    EXPECT_EQ(display.contrast, 75);
    EXPECT_EQ(display.gamma, 0.1);
    EXPECT_EQ(result.units, 1);
    EXPECT_TRUE(result.printSettings.adjustPrinting);
    EXPECT_EQ(page.GetUnitsBox()->count(), 3);
    EXPECT_EQ(page.GetUnitsBox()->itemText(2), QString::fromUtf8("英寸"));
    EXPECT_EQ(page.GetTitle(), QString::fromUtf8("显示设置"));
}

} // namespace
