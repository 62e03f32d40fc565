// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing map areas from the annotation s-expressions.
#include "MapArea.h"

#include "SExpr.h"

#include <algorithm>

// Turns one maparea expression into a MapArea value and computes the rectangle around its points.
// ParseMapArea checks the head, reads link and comment, then passes the fourth item to ParseShape
// and each later one to ParseOption, both of which fill the same MapArea. A wrong head, too few
// items or a bad shape rejects the whole area, while a malformed link, comment or option argument
// just leaves that field as it was.
Rect MapArea::BoundRect() const
{
    // front() below needs at least one point, so an area without points returns early with a
    // value-initialised Rect.
    if (points.empty())
        return {};
    // Starts from the first point, not from zeros, which would stretch the result to the page
    // origin. Points (30, 40) and (10, 60) give left 10, top 40, right 30, bottom 60.
    Rect r{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const Point& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

std::optional<std::uint32_t> ParseColor(const SExpr& e)
{
    if (!e.IsSymbol() || e.text.size() != 7 || e.text[0] != '#')
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = e.text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // Moves the earlier digits up by four bits. Six digits fill 24 bits, so a parsed colour
        // can't equal kNoHilite or kXorHilite, whose top byte is set.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

namespace {

bool ParseShape(const SExpr& e, MapArea& area)
{
    static constexpr std::pair<std::string_view, MapArea::Shape> kShapes[] = {
        {"rect", MapArea::Shape::Rect}, {"oval", MapArea::Shape::Oval},
        {"poly", MapArea::Shape::Poly}, {"line", MapArea::Shape::Line},
        {"text", MapArea::Shape::Text},
    };
    const std::string_view head = e.Head();
    const auto it = std::find_if(std::begin(kShapes), std::end(kShapes),
                                 [&](const auto& s) { return s.first == head; });
    if (it == std::end(kShapes))
        return false;
    std::vector<int> values;
    for (std::size_t i = 1; i < e.items.size(); ++i) {
        if (!e.items[i].IsNumber())
            return false;
        values.push_back(e.items[i].ToInt());
    }
    // Set before the number count is checked; when a check below fails, the caller drops the whole
    // area.
    area.shape = it->second;
    switch (area.shape) {
    case MapArea::Shape::Rect:
    case MapArea::Shape::Oval:
    case MapArea::Shape::Text:
        if (values.size() != 4)
            return false;
        // Width and height become the opposite corner: (rect 10 20 30 40) gives (10, 20) and (40,
        // 60). A negative size puts the corners in reverse order, which BoundRect sorts out.
        area.points = {{values[0], values[1]}, {values[0] + values[2], values[1] + values[3]}};
        return true;
    case MapArea::Shape::Line:
        if (values.size() != 4)
            return false;
        break;
    case MapArea::Shape::Poly:
        // Three vertices at least, as x y pairs, so an odd count is refused.
        if (values.size() < 6 || values.size() % 2 != 0)
            return false;
        break;
    }
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        area.points.push_back({values[i], values[i + 1]});
    return true;
}

void ParseOption(const SExpr& option, MapArea& area)
{
    const std::string_view name = option.Head();
    // Options such as (xor) need no argument, so each use of arg tests it for null first.
    const SExpr* arg = option.At(1);
    const auto colorArg = [&]() -> std::optional<std::uint32_t> {
        return arg ? ParseColor(*arg) : std::nullopt;
    };
    // The border kind changes even when the width is missing or not a number; borderWidth then
    // keeps its value.
    const auto width = [&](MapArea::Border border) {
        area.border = border;
        if (arg && arg->IsNumber())
            area.borderWidth = arg->ToInt(1);
    };
    if (name == "none") {
        area.border = MapArea::Border::None;
    } else if (name == "xor") {
        area.border = MapArea::Border::Xor;
    } else if (name == "border") {
        area.border = MapArea::Border::Solid;
        if (const auto c = colorArg())
            area.borderColor = *c;
    } else if (name == "shadow_in") {
        width(MapArea::Border::ShadowIn);
    } else if (name == "shadow_out") {
        width(MapArea::Border::ShadowOut);
    } else if (name == "shadow_ein") {
        width(MapArea::Border::EtchedIn);
    } else if (name == "shadow_eout") {
        width(MapArea::Border::EtchedOut);
    } else if (name == "border_avis") {
        area.borderAlwaysVisible = true;
    } else if (name == "hilite") {
        if (const auto c = colorArg())
            area.hiliteColor = *c;
    } else if (name == "opacity") {
        // Out-of-range numbers are pulled to the nearest limit, so (opacity 150) gives 100.
        if (arg && arg->IsNumber())
            area.opacity = std::clamp(arg->ToInt(50), 0, 100);
    } else if (name == "arrow") {
        area.arrow = true;
    } else if (name == "width") {
        if (arg && arg->IsNumber())
            area.lineWidth = arg->ToInt(1);
    } else if (name == "lineclr") {
        if (const auto c = colorArg())
            area.lineColor = *c;
    } else if (name == "backclr") {
        if (const auto c = colorArg())
            area.backColor = *c;
    } else if (name == "textclr") {
        if (const auto c = colorArg())
            area.textColor = *c;
    } else if (name == "pushpin") {
        area.pushpin = true;
    }
}

} // namespace

std::optional<MapArea> ParseMapArea(const SExpr& e)
{
    // Head, url, comment and shape make four items; this check is what makes the indexes 1 to 3
    // below valid.
    if (e.Head() != "maparea" || e.items.size() < 4)
        return std::nullopt;
    MapArea area;
    const SExpr& url = e.items[1];
    if (url.IsString()) {
        area.url = url.text;
    } else if (url.Head() == "url") {
        if (const SExpr* href = url.At(1); href && href->IsString())
            area.url = href->text;
        if (const SExpr* target = url.At(2); target && target->IsString())
            area.target = target->text;
    }
    if (e.items[2].IsString())
        area.comment = e.items[2].text;
    if (!ParseShape(e.items[3], area))
        return std::nullopt;
    // Options apply in document order, so for the same field the last one wins: (xor) followed by
    // (none) leaves Border::None.
    for (std::size_t i = 4; i < e.items.size(); ++i)
        ParseOption(e.items[i], area);
    return area;
}
