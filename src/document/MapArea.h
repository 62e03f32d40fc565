// SPDX-License-Identifier: GPL-3.0-or-later
// One hyperlink area of a page's annotations, with everything the document says about it.
#pragma once

#include "Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SExpr;

/// A map area, (maparea url comment shape options...), as a plain value. Coordinates are page
/// pixels of the unrotated page, origin bottom-left; colours are 0xRRGGBB as the document gives
/// them. Immutable once parsed; hyperlink Annotations share it.
struct MapArea
{
    enum class Shape
    {
        Rect,
        Oval,
        Poly,
        Line,
        Text
    };
    enum class Border
    {
        None,
        Xor,
        Solid,
        ShadowIn,
        ShadowOut,
        EtchedIn,
        EtchedOut
    };

    static constexpr std::uint32_t kNoHilite = 0xFFFFFFFF;
    static constexpr std::uint32_t kXorHilite = 0xFF000000;
    static constexpr std::uint32_t kNoColor = 0xFFFFFFFF;

    std::string url;     // UTF-8; the href of (url href target)
    std::string target;  // the target of (url href target); empty for a plain url
    std::string comment; // UTF-8

    Shape shape = Shape::Rect;
    /// rect, oval, text: the corners (x, y) and (x + w, y + h); poly and line: the vertices.
    std::vector<Point> points;

    Border border = Border::None;
    std::uint32_t borderColor = 0x0000FF; // for Solid; blue unless the document says otherwise
    int borderWidth = 1;                  // the N of the shadow borders
    bool borderAlwaysVisible = false;     // (border_avis)
    std::uint32_t hiliteColor = kNoHilite;
    int opacity = 50; // 0..100, (opacity N)

    // Line areas.
    bool arrow = false;
    int lineWidth = 1;
    std::uint32_t lineColor = 0x000000;
    // Text areas.
    std::uint32_t backColor = kNoColor;
    std::uint32_t textColor = 0x000000;
    bool pushpin = false;

    /// The smallest rectangle around the shape (right and top are the largest coordinates).
    Rect BoundRect() const;

    bool operator==(const MapArea&) const = default;
};

/// Parses one (maparea url comment shape options...) expression; none when it is not a map
/// area with a known shape. Unknown options are skipped.
std::optional<MapArea> ParseMapArea(const SExpr& e);

/// A colour written #RRGGBB, as 0xRRGGBB; none for anything else.
std::optional<std::uint32_t> ParseColor(const SExpr& e);
