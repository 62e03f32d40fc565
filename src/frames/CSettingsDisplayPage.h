// SPDX-License-Identifier: GPL-3.0-or-later
// The display page of the settings dialog.
#pragma once

#include "CSettingsPage.h"
#include "DisplaySettings.h"

class CMySlider;
class QCheckBox;
class QComboBox;
class QLabel;

/// Dialog 109, "显示设置": smooth scaling, invert, and the tone adjustment with its brightness,
/// contrast and gamma sliders (enabled only while "adjust" is ticked, their positions kept
/// either way), whether printing uses these settings, and the unit of measurement. Positions
/// that the settings cannot have are clamped when the page is made. Main thread.
class CSettingsDisplayPage : public CSettingsPage
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 109;

    explicit CSettingsDisplayPage(const AppSettings& settings, QWidget* parent = nullptr);

    void Apply(AppSettings& settings) const override;

    /// The display settings the page shows now.
    DisplaySettings GetDisplaySettings() const;

    /// The slider positions of the settings: brightness and contrast + 100 (0..200), gamma × 10
    /// rounded (1..50; 10 for a gamma that is no number).
    static int ToneToPosition(int tone);
    static int GammaToPosition(double gamma);
    static double PositionToGamma(int position);
    /// The labels of the sliders at position (strings 248..252).
    static QString BrightnessLabel(int position);
    static QString ContrastLabel(int position);
    static QString GammaLabel(int position);

    QCheckBox* GetSmoothBox() const { return m_smooth; }
    QCheckBox* GetInvertBox() const { return m_invert; }
    QCheckBox* GetAdjustBox() const { return m_adjust; }
    QCheckBox* GetAdjustPrintingBox() const { return m_adjustPrinting; }
    CMySlider* GetBrightnessSlider() const { return m_brightness; }
    CMySlider* GetContrastSlider() const { return m_contrast; }
    CMySlider* GetGammaSlider() const { return m_gamma; }
    QLabel* GetBrightnessLabel() const { return m_brightnessLabel; }
    QLabel* GetContrastLabel() const { return m_contrastLabel; }
    QLabel* GetGammaLabel() const { return m_gammaLabel; }
    QComboBox* GetUnitsBox() const { return m_units; }

private:
    // "adjust" was clicked or a slider moved: the labels and their enabling follow.
    void UpdateControls();

    QCheckBox* m_smooth = nullptr;         // 1046
    QCheckBox* m_invert = nullptr;         // 1054
    QCheckBox* m_adjust = nullptr;         // 1047
    CMySlider* m_brightness = nullptr;     // 1048
    CMySlider* m_contrast = nullptr;       // 1049
    CMySlider* m_gamma = nullptr;          // 1050
    QLabel* m_brightnessLabel = nullptr;   // 1051
    QLabel* m_contrastLabel = nullptr;     // 1052
    QLabel* m_gammaLabel = nullptr;        // 1053
    QCheckBox* m_adjustPrinting = nullptr; // 1055
    QComboBox* m_units = nullptr;          // 1080
};
