// SPDX-License-Identifier: GPL-3.0-or-later
// Mapping between the rectangle of a turned page and the page's own rectangle.
#include "RectMapper.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

/// n × numerator / denominator rounded to the nearest integer, halves away from zero.
int ScaleRounded(int n, int numerator, int denominator)
{
    // An input or output range of no width or height leaves the offset unscaled instead of
    // dividing by zero.
    if (denominator == 0)
        return n;
    const std::int64_t x = static_cast<std::int64_t>(n) * numerator;
    const std::int64_t half = denominator / 2;
    // Integer division truncates toward zero, so a negative product is negated, rounded and
    // negated back: 5 × 1 / 2 gives 3 and -5 × 1 / 2 gives -3.
    return static_cast<int>(x >= 0 ? (x + half) / denominator : -((half - x) / denominator));
}

Rect Ordered(Point a, Point b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

RectMapper::RectMapper(const Rect& input, const Rect& output) : m_input(input), m_output(output) {}

void RectMapper::Rotate(int count)
{
    const int before = m_code;
    // Adding 4 makes negative counts usable: -1 becomes 3, one clockwise turn.
    switch (((count % 4) + 4) % 4) {
    case 1:
        // Map mirrors after swapping, so the flag to toggle depends on whether the axes are
        // exchanged already. Two single turns from 0 give kMirrorX | kSwapXY, then kMirrorX |
        // kMirrorY, the same as one half turn.
        m_code ^= (m_code & kSwapXY) ? kMirrorY : kMirrorX;
        m_code ^= kSwapXY;
        break;
    case 2:
        m_code ^= kMirrorX | kMirrorY;
        break;
    case 3:
        m_code ^= (m_code & kSwapXY) ? kMirrorX : kMirrorY;
        m_code ^= kSwapXY;
        break;
    default:
        break;
    }
    // The input is kept in the exchanged axes, so that scaling compares like with like.
    if ((before ^ m_code) & kSwapXY) {
        std::swap(m_input.left, m_input.top);
        std::swap(m_input.right, m_input.bottom);
    }
}

Point RectMapper::Map(Point p) const
{
    int x = p.x;
    int y = p.y;
    // The swap comes first because m_input is already in exchanged axes. With input {0, 0, 100,
    // 200}, output {0, 0, 200, 100} and one turn, (10, 20) becomes (20, 10) and then, mirrored,
    // (180, 10).
    if (m_code & kSwapXY)
        std::swap(x, y);
    if (m_code & kMirrorX)
        x = m_input.left + m_input.right - x;
    if (m_code & kMirrorY)
        y = m_input.top + m_input.bottom - y;
    return {m_output.left + ScaleRounded(x - m_input.left, m_output.Width(), m_input.Width()),
            m_output.top + ScaleRounded(y - m_input.top, m_output.Height(), m_input.Height())};
}

Point RectMapper::Unmap(Point p) const
{
    // Undoes the steps of Map in reverse order: scale, mirror, swap. Rounding can make a round
    // trip inexact when the two sizes differ.
    int x = m_input.left + ScaleRounded(p.x - m_output.left, m_input.Width(), m_output.Width());
    int y = m_input.top + ScaleRounded(p.y - m_output.top, m_input.Height(), m_output.Height());
    if (m_code & kMirrorX)
        x = m_input.left + m_input.right - x;
    if (m_code & kMirrorY)
        y = m_input.top + m_input.bottom - y;
    if (m_code & kSwapXY)
        std::swap(x, y);
    return {x, y};
}

Rect RectMapper::Map(const Rect& r) const
{
    // Mirroring can exchange the corners, hence the sorting.
    return Ordered(Map(Point{r.left, r.top}), Map(Point{r.right, r.bottom}));
}

Rect RectMapper::Unmap(const Rect& r) const
{
    return Ordered(Unmap(Point{r.left, r.top}), Unmap(Point{r.right, r.bottom}));
}
