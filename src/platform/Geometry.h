// SPDX-License-Identifier: GPL-3.0-or-later
// Integer points, sizes and rectangles with exclusive right and bottom edges, as the program's
// layout and page-coordinate arithmetic uses them (QRect's inclusive edges are not used for it).
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cstdint>

/// A colour as the program stores it: 0x00BBGGRR (red in the low byte).
using ColorRef = std::uint32_t;

constexpr ColorRef MakeColor(int r, int g, int b)
{
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int ColorRed(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int ColorGreen(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int ColorBlue(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }
inline QColor ToQColor(ColorRef c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

struct Point
{
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
    QPoint ToQPoint() const { return {x, y}; }
};

struct Size
{
    int cx = 0;
    int cy = 0;
    bool operator==(const Size&) const = default;
    QSize ToQSize() const { return {cx, cy}; }
};

/// left <= x < right, top <= y < bottom (in page coordinates "top" is simply the second value).
struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const Rect&) const = default;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    /// The smallest rectangle holding both; an empty rectangle does not count.
    Rect United(const Rect& o) const
    {
        if (IsEmpty())
            return o;
        if (o.IsEmpty())
            return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
    Rect Intersected(const Rect& o) const
    {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        return r.IsEmpty() ? Rect{} : r;
    }
    Rect Translated(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    static Rect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
};
