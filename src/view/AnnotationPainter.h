// SPDX-License-Identifier: GPL-3.0-or-later
// Painting a link or a user highlight over its page.
#pragma once

#include "Geometry.h"

#include <span>

class QPainter;

/// One link or user highlight as it is painted: its bounds and areas where they are shown
/// (clipped to the page image), and how it looks.
struct AnnotationPaint
{
    Rect bounds{};
    std::span<const Rect> rects{};
    int borderType = 0; // 0 none, 1 solid colour, 2 inverted
    ColorRef borderColor = 0;
    int fillType = 0; // 0 none, 1 colour blended at the transparency, 2 inverted
    ColorRef fillColor = 0;
    double transparency = 0.75;
    bool showBorder = false; // hovered, shown with all others, or not hidden while inactive
    bool showAll = false;    // every record framed inverted (Shift in the focused view)
};

/// Paints the record: its border one pixel inside the bounds (inverted with showAll), then each
/// area cut to the bounds less that pixel, filled as the fill type says.
void PaintAnnotation(QPainter& dc, const AnnotationPaint& annotation);
