// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the page view's selections over the pages: both invert what is drawn below them.
#pragma once

#include "Geometry.h"

#include <span>

class QPainter;

/// Inverts the parts of rects that lie inside clip, each pixel once where rects overlap.
void InvertRects(QPainter& dc, std::span<const Rect> rects, const Rect& clip);

/// The selected rectangle: an inverted one-pixel frame around rect, widened by one pixel to the
/// right and down, so that the frame lies on the rectangle's edges.
void DrawRectSelection(QPainter& dc, const Rect& rect);
