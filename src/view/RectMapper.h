// SPDX-License-Identifier: GPL-3.0-or-later
// Mapping between the rectangle of a turned page and the page's own rectangle.
#pragma once

#include "Geometry.h"

/// Maps points and rectangles of an input rectangle onto an output rectangle, optionally
/// turned by quarter turns counter-clockwise, with the rounding of DjVuLibre's rectangle mapper
/// (so page coordinates agree with the library's): mirroring a coordinate reflects it about the
/// middle of the half-open input range, scaling rounds to the nearest integer. A value type.
class RectMapper
{
public:
    RectMapper(const Rect& input, const Rect& output);

    /// Turns the mapping by count quarter turns counter-clockwise (any integer).
    void Rotate(int count);

    /// An input point in output coordinates.
    Point Map(Point p) const;
    /// An output point in input coordinates.
    Point Unmap(Point p) const;
    /// Both corners mapped, the result ordered (left <= right, top <= bottom).
    Rect Map(const Rect& r) const;
    Rect Unmap(const Rect& r) const;

private:
    enum : int
    {
        kSwapXY = 1,
        kMirrorX = 2,
        kMirrorY = 4
    };

    Rect m_input;
    Rect m_output;
    int m_code = 0;
};
