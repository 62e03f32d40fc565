// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden text of a page: its UTF-8 text and the zone tree laid over it.
#pragma once

#include "Geometry.h"

#include <optional>
#include <string>
#include <vector>

struct SExpr;

/// The kinds of text zones, from the whole page down to one character.
enum class ZoneType
{
    Page = 1,
    Column,
    Region,
    Paragraph,
    Line,
    Word,
    Character
};

/// One zone of a page's hidden text: the bytes [start, start + length) of the page text and the
/// rectangle they cover (page pixels of the unrotated page, origin bottom-left: left = xmin,
/// top = ymin, right = xmax, bottom = ymax).
struct TextZone
{
    ZoneType type = ZoneType::Page;
    Rect rect;
    int start = 0;  // byte offset into PageText::text
    int length = 0; // bytes
    std::vector<TextZone> children;

    int End() const { return start + length; }
    bool operator==(const TextZone&) const = default;
};

/// A page's hidden-text layer. text is laid out as the layer stores it: words separated by
/// spaces, then the separators of lines ('\n'), paragraphs ('\037'), regions ('\035') and
/// columns ('\013'). Immutable once made; shared between PageRecord copies.
struct PageText
{
    std::string text; // UTF-8
    TextZone page;    // the page zone, covering the whole text
};

/// Builds the text layer from the library's zone tree at full detail,
/// (page xmin ymin xmax ymax (line ... (word ... "text") ...) ...), and the page's text as the
/// layer stores it (the same tree at page detail gives it). Each leaf's bytes are found in that
/// text in reading order, so zone positions are offsets into the stored text. When pageText is
/// empty the text is laid out from the leaves with the separators above. Returns none when
/// zones is not a zone tree.
std::optional<PageText> ParsePageText(const SExpr& zones, const std::string& pageText);

/// The zones of zone's subtree that make up the bytes [from, to): a zone wholly inside the range
/// is taken whole, a zone partly inside is descended into, and a leaf partly inside is taken
/// whole. Appends to result in reading order.
void FindZones(const TextZone& zone, int from, int to, std::vector<const TextZone*>& result);

/// FindZones on each child of the page zone, as text selection uses it.
std::vector<const TextZone*> FindZones(const PageText& text, int from, int to);

/// The text position (byte offset) that point (page pixels, origin bottom-left) stands for. A
/// first walk passes over zones that start right of the point or lie below it, descends into
/// zones holding it and gives the start of a leaf holding it, else the largest end of the zones
/// left of or above it. Failing that, the smallest start of the zones right of or below it (the
/// point lies above or left of all text); else the length of the text.
int TextPositionAt(const PageText& text, Point point);
