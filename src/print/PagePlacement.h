// SPDX-License-Identifier: GPL-3.0-or-later
// Where a page goes on a sheet: margins, offset or centring, scale, fitting and auto-rotation.
#pragma once

#include "Geometry.h"

struct PrintSettings;

/// The placement of one page image in a target rectangle of a device.
struct PagePlacement
{
    int turns = 0;    // the page's quarter turns counter-clockwise, after auto-rotation
    Rect area;        // the target shrunk by the margins
    Size image;       // the page image on the device
    Point origin;     // the image's top-left
    Rect destination; // the image clipped to the target; empty when nothing is drawn
};

/// Places a page of size (pixels, unrotated, already cropped) turned by turns quarter turns
/// (page orientation plus the view's rotation) at resolution dpi (300 when not above 0) into
/// target (device pixels), with ppmmX and ppmmY device pixels per millimetre. Millimetres and
/// sizes become device pixels by truncation toward zero; halves are integer divisions. Pure.
PagePlacement PlacePage(Size size, int turns, int dpi, const Rect& target, double ppmmX,
                        double ppmmY, const PrintSettings& settings);
