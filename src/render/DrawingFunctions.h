// SPDX-License-Identifier: GPL-3.0-or-later
// Small drawing and colour functions shared by the view, the panes, the controls and printing.
#pragma once

#include "Geometry.h"

class QPainter;

/// A one-pixel frame just inside rect: top and bottom rows across the full width, left and
/// right columns across the full height.
void FrameRectangle(QPainter& dc, const Rect& rect, ColorRef colour);
/// Inverts the one-pixel frame just inside rect; no pixel is inverted twice.
void InvertFrame(QPainter& dc, const Rect& rect);
/// Sets every second pixel from from (included) to to (excluded): downwards when the x
/// coordinates are equal, rightwards when the y coordinates are equal; nothing otherwise.
void DrawDottedLine(QPainter& dc, Point from, Point to, ColorRef colour);
/// A dotted frame just inside rect whose dots run on around the corners.
void DrawDottedRect(QPainter& dc, const Rect& rect, ColorRef colour);
/// A filled triangle pointing down: (left, top), (right, top) and the middle of the bottom.
void DrawDownTriangle(QPainter& dc, const Rect& rect, ColorRef colour);
/// Blends rect of what dc has drawn with colour: transparency 1.0 keeps the pixels, 0.0 gives
/// the plain colour. Runs on the painting thread only (its scratch surface is shared).
void TintRect(QPainter& dc, const Rect& rect, ColorRef colour, double transparency);

/// Red, green and blue each multiplied by factor, rounded, capped at 255.
ColorRef ScaleColor(ColorRef colour, double factor);
/// Per channel (b × weight + a × (255 − weight)) >> 8, weight 0 … 255.
ColorRef BlendColors(ColorRef a, ColorRef b, int weight);
