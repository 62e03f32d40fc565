// SPDX-License-Identifier: GPL-3.0-or-later
// Map areas, hyperlink records, metadata and the outline, parsed from s-expressions.
#include "PageAnnotations.h"

#include "DocumentSettings.h"
#include "MapArea.h"
#include "Outline.h"
#include "SExpr.h"

#include <gtest/gtest.h>

namespace {

// Parses one map area for the tests below. A failed parse is recorded with EXPECT, since ASSERT
// can't be used in a function that returns a value. The default MapArea then stands in, so the
// caller's comparisons still run without reading an empty optional.
MapArea Area(const char* text)
{
    const std::optional<SExpr> e = ReadSExpr(text);
    EXPECT_TRUE(e) << text;
    const std::optional<MapArea> area = e ? ParseMapArea(*e) : std::nullopt;
    EXPECT_TRUE(area) << text;
    return area.value_or(MapArea{});
}

TEST(MapArea, Shapes)
{
    struct Case
    {
        const char* text;
        MapArea::Shape shape;
        std::vector<Point> points;
        Rect bound;
    };
    // Rect, oval and text give x, y, width and height, but the points hold two opposite corners:
    // 10 20 30 40 becomes (10, 20) and (10 + 30, 20 + 40) = (40, 60). Poly and line give plain
    // coordinate pairs, kept in the order written.
    const Case cases[] = {
        {R"((maparea "u" "c" (rect 10 20 30 40)))",
         MapArea::Shape::Rect,
         {{10, 20}, {40, 60}},
         {10, 20, 40, 60}},
        {R"((maparea "u" "c" (oval 0 0 100 50)))",
         MapArea::Shape::Oval,
         {{0, 0}, {100, 50}},
         {0, 0, 100, 50}},
        {R"((maparea "u" "c" (text 5 6 7 8)))",
         MapArea::Shape::Text,
         {{5, 6}, {12, 14}},
         {5, 6, 12, 14}},
        {R"((maparea "u" "c" (poly 100 600 300 600 200 800)))",
         MapArea::Shape::Poly,
         {{100, 600}, {300, 600}, {200, 800}},
         {100, 600, 300, 800}},
        {R"((maparea "u" "c" (line 550 750 350 600)))",
         MapArea::Shape::Line,
         {{550, 750}, {350, 600}},
         {350, 600, 550, 750}},
    };
    for (const Case& c : cases) {
        const MapArea area = Area(c.text);
        EXPECT_EQ(area.shape, c.shape) << c.text;
        EXPECT_EQ(area.points, c.points) << c.text;
        // The bound is the smallest and largest of each coordinate, whatever the order of the
        // points: the line from (550, 750) to (350, 600) still gives 350, 600, 550, 750.
        EXPECT_EQ(area.BoundRect(), c.bound) << c.text;
    }
}

TEST(MapArea, UrlTargetAndComment)
{
    const MapArea plain = Area(R"((maparea "#5" "go on" (rect 0 0 1 1)))");
    EXPECT_EQ(plain.url, "#5");
    EXPECT_EQ(plain.target, "");
    EXPECT_EQ(plain.comment, "go on");
    // The url may be a list instead of a string; its third element is then the target, which a
    // plain string leaves empty.
    const MapArea targeted =
        Area(R"((maparea (url "https://example.org/" "_blank") "" (rect 0 0 1 1)))");
    EXPECT_EQ(targeted.url, "https://example.org/");
    EXPECT_EQ(targeted.target, "_blank");
    EXPECT_EQ(targeted.comment, "");
}

TEST(MapArea, Options)
{
    const MapArea defaults = Area(R"((maparea "" "" (rect 0 0 1 1)))");
    EXPECT_EQ(defaults.border, MapArea::Border::None);
    EXPECT_EQ(defaults.borderColor, 0x0000FFu);
    EXPECT_FALSE(defaults.borderAlwaysVisible);
    EXPECT_EQ(defaults.hiliteColor, MapArea::kNoHilite);
    EXPECT_EQ(defaults.opacity, 50);

    // An option the parser does not know is skipped without losing the area or the options around
    // it, and hex digits may be lower case.
    const MapArea a = Area(R"((maparea "" "" (poly 0 0 1 0 1 1) (border #FF0000) (border_avis)
                                (hilite #00ff80) (opacity 30) (unknown 1 2)))");
    EXPECT_EQ(a.border, MapArea::Border::Solid);
    EXPECT_EQ(a.borderColor, 0xFF0000u);
    EXPECT_TRUE(a.borderAlwaysVisible);
    EXPECT_EQ(a.hiliteColor, 0x00FF80u);
    EXPECT_EQ(a.opacity, 30);

    // A shadow's kind must be recognized with or without a width after it.
    const std::pair<const char*, MapArea::Border> borders[] = {
        {"(none)", MapArea::Border::None},
        {"(xor)", MapArea::Border::Xor},
        {"(border #123456)", MapArea::Border::Solid},
        {"(shadow_in 3)", MapArea::Border::ShadowIn},
        {"(shadow_out)", MapArea::Border::ShadowOut},
        {"(shadow_ein 2)", MapArea::Border::EtchedIn},
        {"(shadow_eout 4)", MapArea::Border::EtchedOut},
    };
    for (const auto& [option, border] : borders) {
        // The prefix leaves the maparea list open, so the last parenthesis closes it after the
        // option.
        const std::string text = std::string(R"((maparea "" "" (rect 0 0 1 1) )") + option + ")";
        EXPECT_EQ(Area(text.c_str()).border, border) << option;
    }
    EXPECT_EQ(Area(R"((maparea "" "" (rect 0 0 1 1) (shadow_in 3)))").borderWidth, 3);

    const MapArea line =
        Area(R"((maparea "" "" (line 0 0 9 9) (arrow) (width 3) (lineclr #0000FF)))");
    EXPECT_TRUE(line.arrow);
    EXPECT_EQ(line.lineWidth, 3);
    EXPECT_EQ(line.lineColor, 0x0000FFu);
    const MapArea note =
        Area(R"((maparea "" "" (text 0 0 9 9) (backclr #FFFF80) (textclr #000080) (pushpin)))");
    EXPECT_EQ(note.backColor, 0xFFFF80u);
    EXPECT_EQ(note.textColor, 0x000080u);
    EXPECT_TRUE(note.pushpin);
    // A colour that is not #RRGGBB leaves the default.
    EXPECT_EQ(Area(R"((maparea "" "" (rect 0 0 1 1) (border red)))").borderColor, 0x0000FFu);
}

TEST(MapArea, NotAMapArea)
{
    // Every text is a well-formed s-expression, so the unchecked dereference holds and only
    // ParseMapArea can refuse. In order: no shape, an unknown shape, three numbers for a rect, two
    // points for a poly, a coordinate that is not a number, and a list with another head.
    for (const char* text :
         {R"((maparea "u" "c"))", R"((maparea "u" "c" (circle 0 0 5)))",
          R"((maparea "u" "c" (rect 0 0 1)))", R"((maparea "u" "c" (poly 0 0 1 1)))",
          R"((maparea "u" "c" (rect 0 0 a 1)))", R"((metadata (a "b")))"})
        EXPECT_FALSE(ParseMapArea(*ReadSExpr(text))) << text;
}

TEST(PageAnnotations, LinksFromMapAreas)
{
    const std::optional<SExpr> list = ReadSExpr(R"((
        (background #FFFFFF)
        (maparea "#2" "xor" (rect 10 20 30 40) (xor))
        (maparea "http://example.org/" "" (oval 0 0 10 10) (border #FF0000) (border_avis) (hilite #00FF80))
        (maparea "#3" "shadow" (poly 0 0 10 0 5 5) (shadow_in 2))
        (maparea "#4" "no border" (rect 1 2 3 4)))
    )");
    ASSERT_TRUE(list);
    const PageAnnotations annotations = ParsePageAnnotations(*list);
    // The background counts as an expression but makes no link, hence five here and four links.
    EXPECT_EQ(annotations.expressions.size(), 5u);
    const std::vector<Annotation> links = MakeLinks(annotations);
    ASSERT_EQ(links.size(), 4u);

    // Border types are 0 for none, 1 for coloured and 2 for xor. The border hides when inactive
    // here because the area has no border_avis; the oval below has it and stays visible.
    EXPECT_EQ(links[0].borderType, 2);
    EXPECT_TRUE(links[0].hideInactive);
    EXPECT_EQ(links[0].fillType, 0);
    EXPECT_EQ(links[0].url, "#2");
    EXPECT_EQ(links[0].comment, "xor");
    EXPECT_EQ(links[0].rects, (std::vector<Rect>{{10, 20, 40, 60}}));
    EXPECT_EQ(links[0].bounds, (Rect{10, 20, 40, 60}));
    EXPECT_DOUBLE_EQ(links[0].transparency, 0.75);
    // Areas are indexed apart from expressions: the background comes first in the list, yet the
    // first maparea is area 0.
    EXPECT_EQ(links[0].area, annotations.areas[0]);

    EXPECT_EQ(links[1].borderType, 1);
    EXPECT_EQ(links[1].borderColor, MakeColor(0xFF, 0, 0)); // 0x00BBGGRR
    EXPECT_EQ(links[1].borderColor, 0x000000FFu);
    EXPECT_FALSE(links[1].hideInactive);
    EXPECT_EQ(links[1].fillType, 1);
    // Red and blue swap places against the text: #00FF80 has blue 0x80, which lands in the third
    // byte.
    EXPECT_EQ(links[1].fillColor, 0x0080FF00u);

    EXPECT_EQ(links[2].borderType, 1); // every shadow kind counts as a coloured border
    EXPECT_EQ(links[2].bounds, (Rect{0, 0, 10, 5}));
    EXPECT_EQ(links[3].borderType, 0);
}

TEST(PageAnnotations, Metadata)
{
    // Metadata lists merge key by key, the later one winning: title is replaced while author
    // survives from the first list. An entry without a value and one whose key is a quoted string
    // are dropped.
    const std::optional<SExpr> list = ReadSExpr(R"(((metadata (title "shared") (author "A"))
                                                   (metadata (title "own") (bad) ("not" "a key"))))");
    ASSERT_TRUE(list);
    const PageAnnotations annotations = ParsePageAnnotations(*list);
    EXPECT_EQ(annotations.metadata,
              (std::map<std::string, std::string>{{"title", "own"}, {"author", "A"}}));
    EXPECT_EQ(annotations.Metadata("author"), "A");
    // A missing key reads as an empty string.
    EXPECT_EQ(annotations.Metadata("page-index"), "");
    // An expression that is not a list gives no annotations.
    EXPECT_TRUE(ParsePageAnnotations(SExpr::String("x")).expressions.empty());
}

TEST(Outline, Tree)
{
    const std::optional<SExpr> e = ReadSExpr(R"((bookmarks
        ("Part one" "#1" ("Page two" "#2") ("Page three" "#p3.djvu" ("Deep" "#3")))
        ("No link")
        (42 "#9" ("lost child" "#1"))
        ("Part two" "#4")))");
    ASSERT_TRUE(e);
    const std::vector<OutlineItem> items = ParseOutline(*e);
    // The entry headed by 42 has no string for a title, so it is dropped together with its child;
    // an entry with only a title stays, with an empty url.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].title, "Part one");
    EXPECT_EQ(items[0].url, "#1");
    ASSERT_EQ(items[0].children.size(), 2u);
    EXPECT_EQ(items[0].children[1].url, "#p3.djvu");
    EXPECT_EQ(items[0].children[1].children[0].title, "Deep");
    EXPECT_EQ(items[1].title, "No link");
    EXPECT_EQ(items[1].url, "");
    EXPECT_EQ(items[2].title, "Part two");
    // The count covers all levels: three at the top, two under "Part one" and one below "Page
    // three".
    EXPECT_EQ(CountOutlineItems(items), 6);
    EXPECT_TRUE(ParseOutline(SExpr::List()).empty());
    // A list with a head other than bookmarks yields no items, even when its entries are well
    // formed.
    EXPECT_TRUE(ParseOutline(*ReadSExpr("(other (\"a\" \"#1\"))")).empty());
}

} // namespace
