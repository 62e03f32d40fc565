// SPDX-License-Identifier: GPL-3.0-or-later
// Where a page goes on a sheet.
#include "PagePlacement.h"

#include "PrintSettings.h"

#include <utility>

namespace {

int Pixels(double millimetres, double perMillimetre)
{
    return static_cast<int>(millimetres * perMillimetre);
}

/// (whole − part) / 2, the offset that centres part in whole.
int Centre(int whole, int part)
{
    return (whole - part) / 2;
}

} // namespace

PagePlacement PlacePage(Size size, int turns, int dpi, const Rect& target, double ppmmX,
                        double ppmmY, const PrintSettings& settings)
{
    PagePlacement placement;
    int width = size.cx;
    int height = size.cy;
    // The remainder of a negative number is negative in C++, so 4 is added before the second one:
    // -1 turns become 3.
    int r = ((turns % 4) + 4) % 4;
    if (r % 2)
        std::swap(width, height);

    Rect& area = placement.area;
    area = {target.left + Pixels(settings.marginLeft, ppmmX),
            target.top + Pixels(settings.marginTop, ppmmY),
            target.right - Pixels(settings.marginRight, ppmmX),
            target.bottom - Pixels(settings.marginBottom, ppmmY)};
    // The wide type keeps the products of lengths below, such as areaWidth * height, from
    // overflowing int.
    const long long areaWidth = area.Width();
    const long long areaHeight = area.Height();

    // A page whose orientation differs from the area's turns back by a quarter.
    if (settings.autoRotate && (areaWidth - areaHeight) * (width - height) < 0) {
        // Adding 3 modulo 4 takes one turn back, 0 becoming 3. A 600 by 800 page in a 1000 by 700
        // area gives 300 * -200, below 0, and turns; a square page or area gives 0 and stays.
        r = (r + 3) % 4;
        std::swap(width, height);
    }
    placement.turns = r;
    // Width and height are divisors further down, so an empty page leaves here with only area and
    // turns set.
    if (width < 1 || height < 1)
        return placement;

    const double resolution = dpi > 0 ? dpi : 300;
    Point offset;
    if (!settings.center)
        offset = {Pixels(settings.posLeft, ppmmX), Pixels(settings.posTop, ppmmY)};

    Size& image = placement.image;
    if (!settings.scaleToFit) {
        // Pixels become millimetres, then device pixels: 2550 pixels at 300 dpi are 215.9 mm,
        // which at 10 pixels per millimetre and scale 50 give 1079.
        image = {static_cast<int>(width * 25.4 / resolution * ppmmX * settings.scale / 100.0),
                 static_cast<int>(height * 25.4 / resolution * ppmmY * settings.scale / 100.0)};
        if (settings.center)
            offset = {Centre(area.Width(), image.cx), Centre(area.Height(), image.cy)};
    }
    if (settings.scaleToFit ||
        (settings.shrinkOversized && (image.cx > areaWidth || image.cy > areaHeight))) {
        // Fits the width first and falls back to the height when that is too tall: 600 by 800 in
        // 1000 by 700 would give 1000 by 1333, so it becomes 525 by 700.
        image = {static_cast<int>(areaWidth), static_cast<int>(areaWidth * height / width)};
        if (image.cy > areaHeight)
            image = {static_cast<int>(areaHeight * width / height), static_cast<int>(areaHeight)};
        // The image has a new size, so an offset centred for the scaled one no longer holds.
        if (settings.center)
            offset = {Centre(area.Width(), image.cx), Centre(area.Height(), image.cy)};
    }

    placement.origin = {area.left + offset.x, area.top + offset.y};
    const Rect drawn{placement.origin.x, placement.origin.y, placement.origin.x + image.cx,
                     placement.origin.y + image.cy};
    // Clipped to the target, not to the area, so an image larger than the area may run into the
    // margins.
    placement.destination = drawn.Intersected(target);
    return placement;
}
