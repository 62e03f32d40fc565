// SPDX-License-Identifier: GPL-3.0-or-later
// Building the hidden-text zone tree and finding the zones of a text range.
#include "PageText.h"

#include "SExpr.h"

#include <gtest/gtest.h>

namespace {

// Two lines in one paragraph, the second line ending with a hyphenated word, then a second
// paragraph with one word of three characters.
constexpr const char* kZones = R"(
(page 0 0 600 400
 (para 10 200 590 390
  (line 10 300 590 390 (word 10 300 100 390 "One") (word 120 300 300 390 "two")
                       (word 320 300 590 390 "hyph-"))
  (line 10 200 300 290 (word 10 200 300 290 "enated")))
 (para 10 10 200 190
  (line 10 10 200 190 (word 10 10 200 190 (char 10 10 60 190 "F") (char 60 10 120 190 "\303\274")
                                          (char 120 10 200 190 "r")))))
)";

// As the library stores this layer: a space after each word, then the line, paragraph, ...
// separators.
const std::string kStored = "One two hyph- \nenated \n\037F\xC3\xBCr \n\037";

PageText Parse(const std::string& stored)
{
    const std::optional<SExpr> zones = ReadSExpr(kZones);
    EXPECT_TRUE(zones);
    const std::optional<PageText> text = ParsePageText(*zones, stored);
    EXPECT_TRUE(text);
    return text.value_or(PageText{});
}

std::string Bytes(const PageText& text, const TextZone& zone)
{
    return text.text.substr(static_cast<std::size_t>(zone.start),
                            static_cast<std::size_t>(zone.length));
}

TEST(PageText, ZonesAreByteRangesOfTheStoredText)
{
    const PageText text = Parse(kStored);
    EXPECT_EQ(text.text, kStored);
    EXPECT_EQ(text.page.type, ZoneType::Page);
    EXPECT_EQ(text.page.start, 0);
    EXPECT_EQ(text.page.length, static_cast<int>(kStored.size()));
    EXPECT_EQ(text.page.rect, (Rect{0, 0, 600, 400}));
    ASSERT_EQ(text.page.children.size(), 2u);

    const TextZone& para = text.page.children[0];
    EXPECT_EQ(para.type, ZoneType::Paragraph);
    const TextZone& line1 = para.children[0];
    const TextZone& line2 = para.children[1];
    EXPECT_EQ(line1.type, ZoneType::Line);
    EXPECT_EQ(Bytes(text, line1.children[0]), "One");
    EXPECT_EQ(Bytes(text, line1.children[2]), "hyph-");
    EXPECT_EQ(line1.children[2].rect, (Rect{320, 300, 590, 390}));
    EXPECT_EQ(Bytes(text, line1), "One two hyph-");
    EXPECT_EQ(line2.children[0].start, 15); // after "hyph- \n"
    EXPECT_EQ(Bytes(text, line2), "enated");
    EXPECT_EQ(Bytes(text, para), "One two hyph- \nenated");

    const TextZone& word = text.page.children[1].children[0].children[0];
    EXPECT_EQ(word.type, ZoneType::Word);
    ASSERT_EQ(word.children.size(), 3u);
    EXPECT_EQ(word.children[1].type, ZoneType::Character);
    EXPECT_EQ(Bytes(text, word.children[1]), "\xC3\xBC");
    EXPECT_EQ(word.children[1].length, 2); // bytes, not characters
    EXPECT_EQ(Bytes(text, word), "F\xC3\xBCr");
}

TEST(PageText, AnotherStoredLayoutIsFollowed)
{
    // A layer written without the space before the line ends and with no paragraph marks.
    const std::string stored = "One two hyph-\nenated\nF\xC3\xBCr\n";
    const PageText text = Parse(stored);
    EXPECT_EQ(text.text, stored);
    const TextZone& line2 = text.page.children[0].children[1];
    EXPECT_EQ(line2.children[0].start, 14);
    EXPECT_EQ(Bytes(text, line2.children[0]), "enated");
    const TextZone& word = text.page.children[1].children[0].children[0];
    EXPECT_EQ(Bytes(text, word), "F\xC3\xBCr");
}

TEST(PageText, WithoutStoredTextTheSeparatorsLayItOut)
{
    const PageText text = Parse({});
    EXPECT_EQ(text.text, kStored);
    EXPECT_TRUE(text.page == Parse(kStored).page);
}

TEST(PageText, LeafThatLooksLikeASeparatorKeepsItsPlace)
{
    // A word whose text is the paragraph mark, right after a paragraph mark.
    const std::optional<SExpr> zones = ReadSExpr(R"((page 0 0 10 10
        (para 0 5 10 10 (line 0 5 10 10 (word 0 5 10 10 "a")))
        (para 0 0 10 5 (line 0 0 10 5 (word 0 0 10 5 "\037")))))");
    ASSERT_TRUE(zones);
    const std::optional<PageText> text = ParsePageText(*zones, "a \n\037\037 \n\037");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->page.children[1].children[0].children[0].start, 4);
}

TEST(PageText, MalformedTreesAreRefusedOrTrimmed)
{
    EXPECT_FALSE(ParsePageText(*ReadSExpr("(page 0 0 10)"), {}));
    EXPECT_FALSE(ParsePageText(*ReadSExpr("(paragraph 0 0 10 10 \"x\")"), {}));
    EXPECT_FALSE(ParsePageText(*ReadSExpr("\"just text\""), {}));
    // A broken sub-zone is left out, the rest is kept.
    const std::optional<PageText> text = ParsePageText(
        *ReadSExpr(
            R"((page 0 0 10 10 (line 0 0 10 10 (word x 0 5 5 "bad") (word 5 0 10 5 "ok"))))"),
        {});
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "ok \n");
    EXPECT_EQ(text->page.children[0].children.size(), 1u);
}

TEST(PageText, FindZones)
{
    const PageText text = Parse(kStored);
    // Positions: "One two hyph- \nenated \n\037F\xC3\xBCr \n\037"
    //             0   4   8      15      23  24
    struct Case
    {
        int from;
        int to;
        std::vector<std::string> zones; // the bytes of each zone found
    };
    const Case cases[] = {
        {0, static_cast<int>(kStored.size()), {"One two hyph- \nenated", "F\xC3\xBCr"}},
        // A whole line is taken whole, not word by word.
        {0, 13, {"One two hyph-"}},
        // Partly covered words are taken whole.
        {1, 5, {"One", "two"}},
        // Across the hyphenated line break.
        {8, 18, {"hyph-", "enated"}},
        // A partly covered word with characters is descended into.
        {24, 26, {"F", "\xC3\xBC"}},
        // Only separators: nothing.
        {13, 15, {}},
        // An empty range inside a word still touches it.
        {5, 5, {"two"}},
        {7, 7, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found;
        for (const TextZone* zone : FindZones(text, c.from, c.to))
            found.push_back(Bytes(text, *zone));
        EXPECT_EQ(found, c.zones) << c.from << ".." << c.to;
    }
}

} // namespace
