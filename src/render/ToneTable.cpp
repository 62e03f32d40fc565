// SPDX-License-Identifier: GPL-3.0-or-later
// The 256-entry tone table that applies invert, brightness, contrast and gamma to pixel bytes.
#include "ToneTable.h"

#include <cmath>

namespace {

/// value + 0.5, truncated toward zero, clamped to 0 … 255 (NaN counts as 0).
std::uint8_t RoundAndClamp(double value)
{
    const double rounded = std::trunc(value + 0.5);
    if (!(rounded > 0))
        return 0;
    return rounded >= 255 ? 255 : static_cast<std::uint8_t>(rounded);
}

} // namespace

std::optional<ToneTable> BuildToneTable(const DisplaySettings& settings)
{
    const int brightness = settings.GetBrightness();
    const int contrast = settings.GetContrast();
    const double gamma = settings.GetGamma();
    if (brightness == 0 && contrast == 0 && gamma == 1.0 && !settings.invert)
        return std::nullopt;

    ToneTable table;
    for (int v = 0; v < 256; ++v)
        table[v] = static_cast<std::uint8_t>(v);
    if (settings.invert) {
        for (auto& v : table)
            v = static_cast<std::uint8_t>(255 - v);
    }
    if (brightness != 0) {
        for (auto& v : table)
            v = RoundAndClamp((brightness + 100) * v * 0.01);
    }
    if (contrast != 0) {
        for (auto& v : table)
            v = RoundAndClamp((contrast + 100) * (v - 128) * 0.01 + 128);
    }
    if (gamma != 1.0) {
        for (auto& v : table)
            v = RoundAndClamp(std::pow(v / 255.0, 1.0 / gamma) * 255);
    }
    return table;
}
