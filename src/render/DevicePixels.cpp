// SPDX-License-Identifier: GPL-3.0-or-later
// How logical sizes of the layout become device pixels on screens that scale the interface.
#include "DevicePixels.h"

#include <cmath>

namespace {

// Products such as 100 × 1.1 come out a hair above the whole number they stand for; that
// hair must not cost a whole device pixel.
constexpr double kSlack = 1e-6;

bool IsScaling(double ratio)
{
    return ratio > 0 && ratio != 1.0 && std::isfinite(ratio);
}

int Up(int value, double ratio)
{
    return static_cast<int>(std::ceil(value * ratio - kSlack));
}

int Down(int value, double ratio)
{
    return static_cast<int>(std::floor(value * ratio + kSlack));
}

} // namespace

Size DeviceSize(Size logical, double ratio)
{
    if (!IsScaling(ratio))
        return logical;
    auto axis = [ratio](int value) { return value > 0 ? std::max(Up(value, ratio), 1) : value; };
    return {axis(logical.cx), axis(logical.cy)};
}

Rect DeviceRect(const Rect& rect, double ratio)
{
    if (!IsScaling(ratio))
        return rect;
    return {Down(rect.left, ratio), Down(rect.top, ratio), Up(rect.right, ratio),
            Up(rect.bottom, ratio)};
}
