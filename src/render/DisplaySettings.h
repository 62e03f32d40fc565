// SPDX-License-Identifier: GPL-3.0-or-later
// Tone and scaling settings of rendering, display modes and rotation arithmetic.
#pragma once

/// The tone and scaling settings, copied whole into every view and job. Records compare by
/// their effective values: a brightness stored behind a cleared adjust flag does not count.
struct DisplaySettings
{
    enum ScaleMethod { Default = 0, PnmScaler = 1 };

    bool adjust = false;
    double gamma = 1.0;   // tones are raised to the power 1 / gamma
    int brightness = 0;   // -100 .. +100
    int contrast = 0;     // -100 .. +100
    int scaleMethod = Default;
    bool invert = false;  // applies whether or not adjust is set

    int GetBrightness() const { return adjust ? brightness : 0; }
    int GetContrast() const { return adjust ? contrast : 0; }
    double GetGamma() const { return adjust ? gamma : 1.0; }

    bool operator==(const DisplaySettings& o) const
    {
        return GetBrightness() == o.GetBrightness() && GetContrast() == o.GetContrast() &&
               GetGamma() == o.GetGamma() && scaleMethod == o.scaleMethod && invert == o.invert;
    }
};

/// Display modes of a view and of render jobs; any other value counts as Color.
enum DisplayMode { Color = 0, BlackAndWhite = 1, Background = 2, Foreground = 3 };

/// The page's total rotation in quarter turns counter-clockwise, 0..3.
inline int TotalRotation(int orientation, int userRotation)
{
    return ((orientation + userRotation) % 4 + 4) % 4;
}
