// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing page annotations and making hyperlink records of their map areas.
#include "PageAnnotations.h"

#include "DocumentSettings.h"
#include "MapArea.h"

namespace {

// Sorts a page's annotation expressions into metadata and map areas, and makes hyperlink
// Annotations from the areas. ParsePageAnnotations builds the record; MakeLinks then runs MakeLink
// over its areas, reducing each one's border, fill and shape to simpler fields while the link also
// keeps the MapArea.
ColorRef FromRgb(std::uint32_t rgb)
{
    return MakeColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                     static_cast<int>(rgb & 0xFF));
}

} // namespace

std::string PageAnnotations::Metadata(const std::string& key) const
{
    const auto it = metadata.find(key);
    return it == metadata.end() ? std::string() : it->second;
}

PageAnnotations ParsePageAnnotations(const SExpr& list)
{
    PageAnnotations result;
    if (!list.IsList())
        return result;
    result.expressions = list.items;
    for (const SExpr& e : list.items) {
        const std::string_view head = e.Head();
        if (head == "metadata") {
            for (std::size_t i = 1; i < e.items.size(); ++i) {
                const SExpr& entry = e.items[i];
                const SExpr* key = entry.At(0);
                const SExpr* value = entry.At(1);
                // A malformed entry is skipped by itself; the other keys of the same expression
                // are still read.
                if (key && key->IsSymbol() && value && value->IsString())
                    result.metadata[key->text] = value->text;
            }
        } else if (head == "maparea") {
            // An area that ParseMapArea rejects gets no link, but its expression remains in
            // result.expressions.
            if (std::optional<MapArea> area = ParseMapArea(e))
                result.areas.push_back(std::make_shared<const MapArea>(std::move(*area)));
        }
    }
    return result;
}

Annotation MakeLink(const std::shared_ptr<const MapArea>& area)
{
    Annotation link;
    switch (area->border) {
    case MapArea::Border::None:
        link.borderType = 0;
        break;
    case MapArea::Border::Xor:
        link.borderType = 2;
        break;
    // Solid, shadow and etched borders all become type 1; the exact kind can still be read through
    // link.area.
    default:
        link.borderType = 1;
        break;
    }
    link.borderColor = FromRgb(area->borderColor);
    link.hideInactive = !area->borderAlwaysVisible;
    // Both marker values must be tested before FromRgb, which drops the top byte: kNoHilite would
    // turn into a white fill and kXorHilite into a black one.
    if (area->hiliteColor == MapArea::kNoHilite) {
        link.fillType = 0;
        link.fillColor = 0;
    } else if (area->hiliteColor == MapArea::kXorHilite) {
        link.fillType = 2;
        link.fillColor = 0;
    } else {
        link.fillType = 1;
        link.fillColor = FromRgb(area->hiliteColor);
    }
    link.transparency = 0.75;
    link.comment = area->comment;
    link.url = area->url;
    // The rectangle stays in the coordinates of the unrotated page, like the text zones: the
    // view turns both by the page's orientation and the user's rotation together.
    const Rect bound = area->BoundRect();
    link.rects = {bound};
    link.bounds = bound;
    link.area = area;
    return link;
}

std::vector<Annotation> MakeLinks(const PageAnnotations& annotations)
{
    std::vector<Annotation> links;
    links.reserve(annotations.areas.size());
    for (const auto& area : annotations.areas)
        links.push_back(MakeLink(area));
    return links;
}
