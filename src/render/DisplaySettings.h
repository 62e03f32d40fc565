// SPDX-License-Identifier: GPL-3.0-or-later
// Tone and scaling settings of rendering, and the vocabulary of how a page view shows pages
// that the settings records store as numbers: display modes, zoom types and page layouts,
// each with its one range check; rotation arithmetic.
#pragma once

#include <algorithm>
#include <cmath>

/// The tone and scaling settings, copied whole into every view and job. Records compare by
/// their effective values: a brightness stored behind a cleared adjust flag does not count.
struct DisplaySettings
{
    enum ScaleMethod
    {
        Default = 0,
        PnmScaler = 1
    };

    bool adjust = false;
    double gamma = 1.0; // tones are raised to the power 1 / gamma
    int brightness = 0; // -100 .. +100
    int contrast = 0;   // -100 .. +100
    int scaleMethod = Default;
    bool invert = false; // applies whether or not adjust is set

    int GetBrightness() const { return adjust ? brightness : 0; }
    int GetContrast() const { return adjust ? contrast : 0; }
    double GetGamma() const { return adjust ? gamma : 1.0; }

    bool operator==(const DisplaySettings& o) const
    {
        return GetBrightness() == o.GetBrightness() && GetContrast() == o.GetContrast() &&
               GetGamma() == o.GetGamma() && scaleMethod == o.scaleMethod && invert == o.invert;
    }
};

/// Display modes of a view and of render jobs; the renderer takes any other value as Color.
enum DisplayMode
{
    Color = 0,
    BlackAndWhite = 1,
    Background = 2,
    Foreground = 3
};

inline bool IsValidDisplayMode(int mode)
{
    return mode >= Color && mode <= Foreground;
}

/// Zoom types of a view; the view takes any other value as a custom zoom of 100 %.
enum ZoomType
{
    ZoomCustom = 0,
    ZoomFitWidth = -1,
    ZoomFitHeight = -2,
    ZoomFitPage = -3,
    ZoomActualSize = -4,
    ZoomStretch = -5,
};

inline bool IsValidZoomType(int zoomType)
{
    return zoomType >= ZoomStretch && zoomType <= ZoomCustom;
}

/// The smallest and largest custom zoom, in percent.
constexpr double kMinZoom = 10.0;
constexpr double kMaxZoom = 800.0;

/// zoom within kMinZoom .. kMaxZoom; fallback when zoom is not a number (no range check lets
/// NaN through, and a view laid out at NaN percent has no size).
inline double ClampZoom(double zoom, double fallback)
{
    return std::isnan(zoom) ? fallback : std::clamp(zoom, kMinZoom, kMaxZoom);
}

/// Page layouts of a view.
enum PageLayoutMode
{
    SinglePage = 0,
    Continuous = 1,
    Facing = 2,
    ContinuousFacing = 3,
};

inline bool IsValidLayout(int layout)
{
    return layout >= SinglePage && layout <= ContinuousFacing;
}
inline bool IsFacingLayout(int layout)
{
    return layout == Facing || layout == ContinuousFacing;
}
inline bool IsContinuousLayout(int layout)
{
    return layout == Continuous || layout == ContinuousFacing;
}

/// The page's total rotation in quarter turns counter-clockwise, 0..3.
inline int TotalRotation(int orientation, int userRotation)
{
    return ((orientation + userRotation) % 4 + 4) % 4;
}
