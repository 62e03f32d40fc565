// SPDX-License-Identifier: GPL-3.0-or-later
// Building the hidden-text zone tree and looking zones up by text range.
#include "PageText.h"

#include "SExpr.h"

#include <algorithm>

namespace {

std::optional<ZoneType> ZoneTypeFromName(std::string_view name)
{
    static constexpr std::pair<std::string_view, ZoneType> kNames[] = {
        {"page", ZoneType::Page},      {"column", ZoneType::Column}, {"region", ZoneType::Region},
        {"para", ZoneType::Paragraph}, {"line", ZoneType::Line},     {"word", ZoneType::Word},
        {"char", ZoneType::Character},
    };
    for (const auto& [n, type] : kNames) {
        if (n == name)
            return type;
    }
    return std::nullopt;
}

// The separator the text layer stores after a zone of this type.
char SeparatorAfter(ZoneType type)
{
    switch (type) {
    case ZoneType::Column:
        return '\013';
    case ZoneType::Region:
        return '\035';
    case ZoneType::Paragraph:
        return '\037';
    case ZoneType::Line:
        return '\n';
    case ZoneType::Word:
        return ' ';
    default:
        return 0;
    }
}

class Builder
{
public:
    // Without a stored text the text is laid out from the leaves and the separators.
    explicit Builder(const std::string* storedText) : m_stored(storedText) {}

    // Reads (type xmin ymin xmax ymax "text") or (type xmin ymin xmax ymax child...).
    std::optional<TextZone> Zone(const SExpr& e)
    {
        if (!e.IsList() || e.items.size() < 5)
            return std::nullopt;
        const std::optional<ZoneType> type = ZoneTypeFromName(e.Head());
        if (!type)
            return std::nullopt;
        for (std::size_t i = 1; i <= 4; ++i) {
            if (!e.items[i].IsNumber())
                return std::nullopt;
        }
        TextZone zone;
        zone.type = *type;
        zone.rect = {e.items[1].ToInt(), e.items[2].ToInt(), e.items[3].ToInt(),
                     e.items[4].ToInt()};
        if (e.items.size() == 6 && e.items[5].IsString()) {
            Place(zone, e.items[5].text);
        } else {
            zone.start = Position();
            int end = zone.start;
            for (std::size_t i = 5; i < e.items.size(); ++i) {
                std::optional<TextZone> child = Zone(e.items[i]);
                if (!child)
                    continue; // a malformed sub-zone is left out
                end = std::max(end, child->End());
                zone.children.push_back(std::move(*child));
            }
            if (!zone.children.empty())
                zone.start = zone.children.front().start;
            zone.length = end - zone.start;
        }
        if (!m_stored) {
            if (const char sep = SeparatorAfter(zone.type))
                m_out.push_back(sep);
        }
        return zone;
    }

    std::string TakeText() { return m_stored ? *m_stored : std::move(m_out); }

private:
    int Position() const { return static_cast<int>(m_stored ? m_pos : m_out.size()); }

    // A leaf: its bytes are the next occurrence of its text in the stored page text.
    void Place(TextZone& zone, const std::string& leaf)
    {
        if (!m_stored) {
            zone.start = static_cast<int>(m_out.size());
            zone.length = static_cast<int>(leaf.size());
            m_out += leaf;
            return;
        }
        const std::size_t found = leaf.empty() ? std::string::npos : m_stored->find(leaf, m_pos);
        if (found == std::string::npos) {
            zone.start = static_cast<int>(m_pos);
            zone.length = 0;
            return;
        }
        zone.start = static_cast<int>(found);
        zone.length = static_cast<int>(leaf.size());
        m_pos = found + leaf.size();
    }

    const std::string* m_stored; // none: the text is laid out into m_out
    std::string m_out;
    std::size_t m_pos = 0;
};

} // namespace

std::optional<PageText> ParsePageText(const SExpr& zones, const std::string& pageText)
{
    // Most layers are laid out exactly as the separators say; then the positions are certain
    // even where a leaf's text looks like a separator. Other layouts are searched leaf by leaf.
    for (const bool laidOut : {true, false}) {
        Builder builder(laidOut ? nullptr : &pageText);
        std::optional<TextZone> page = builder.Zone(zones);
        if (!page)
            return std::nullopt;
        PageText result;
        result.text = builder.TakeText();
        if (laidOut && !pageText.empty() && result.text != pageText)
            continue;
        // The page zone covers the whole text, separators included.
        page->start = 0;
        page->length = static_cast<int>(result.text.size());
        result.page = std::move(*page);
        return result;
    }
    return std::nullopt;
}

void FindZones(const TextZone& zone, int from, int to, std::vector<const TextZone*>& result)
{
    const int start = zone.start;
    const int end = zone.End();
    const bool wholly = start >= from && end <= to;
    const bool partly = start >= from ? start < to : end > from;
    if (wholly) {
        result.push_back(&zone);
    } else if (partly) {
        if (zone.children.empty()) {
            result.push_back(&zone);
        } else {
            for (const TextZone& child : zone.children)
                FindZones(child, from, to, result);
        }
    }
}

std::vector<const TextZone*> FindZones(const PageText& text, int from, int to)
{
    std::vector<const TextZone*> result;
    for (const TextZone& child : text.page.children)
        FindZones(child, from, to, result);
    return result;
}

namespace {

// Edges count as inside. Page coordinates: y grows upward, so a zone "below" the point has its
// top (ymax) under it.
bool LeftOf(const Rect& zone, Point p)
{
    return zone.right < p.x;
}
bool RightOf(const Rect& zone, Point p)
{
    return zone.left > p.x;
}
bool Above(const Rect& zone, Point p)
{
    return zone.top > p.y;
}
bool Below(const Rect& zone, Point p)
{
    return zone.bottom < p.y;
}

/// The containing zone's start, or the largest end of the zones before the point; -1 for none.
/// Returns true once a leaf under the point decided.
bool PositionInOrBefore(const TextZone& zone, Point p, int& result)
{
    if (RightOf(zone.rect, p) || Below(zone.rect, p))
        return false;
    if (LeftOf(zone.rect, p) || Above(zone.rect, p)) {
        result = std::max(result, zone.End());
        return false;
    }
    if (zone.children.empty()) {
        result = zone.start;
        return true;
    }
    for (const TextZone& child : zone.children) {
        if (PositionInOrBefore(child, p, result))
            return true;
    }
    return false;
}

/// The smallest start of the zones after the point; -1 for none.
void PositionAfter(const TextZone& zone, Point p, int& result)
{
    if (LeftOf(zone.rect, p) || Above(zone.rect, p))
        return;
    const auto offer = [&result](int start) {
        result = result < 0 ? start : std::min(result, start);
    };
    if (RightOf(zone.rect, p) || Below(zone.rect, p) || zone.children.empty()) {
        offer(zone.start);
        return;
    }
    for (const TextZone& child : zone.children)
        PositionAfter(child, p, result);
}

} // namespace

int TextPositionAt(const PageText& text, Point point)
{
    int result = -1;
    PositionInOrBefore(text.page, point, result);
    if (result >= 0)
        return result;
    PositionAfter(text.page, point, result);
    return result >= 0 ? result : static_cast<int>(text.text.size());
}
