// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the page index on plain values: the character map, the ranges and the look-up.
#include "PageIndex.h"

#include "XMLParser.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::u16string U(const QString& text)
{
    return text.toStdU16String();
}

CharacterMap MapOf(const char* xml)
{
    CharacterMap map;
    map.Load(xml);
    return map;
}

/// The index of xml, read with map.
PageIndex IndexOf(const char* xml, const CharacterMap& map = {})
{
    XMLParser parser;
    EXPECT_TRUE(parser.Parse(QByteArray(xml)));
    PageIndex index;
    if (parser.GetRoot())
        index.Load(*parser.GetRoot(), map);
    return index;
}

TEST(PageIndex, WordsAreLowerCasedThenMapped)
{
    struct Case
    {
        const char* map;
        QString word;
        QString key;
    };
    const std::vector<Case> cases = {
        {"<m/>", "AbC", "abc"},
        {"<m><entry from=\"æ\" to=\"ae\"/><entry from=\"ø\" to=\"o\"/></m>", "Ærø", "aero"},
        // The longest text that begins at a place wins; replacements are not scanned again.
        {"<m><entry from=\"a\" to=\"1\"/><entry from=\"ab\" to=\"2\"/></m>", "abc", "2c"},
        {"<m><entry from=\"a\" to=\"ab\"/><entry from=\"b\" to=\"x\"/></m>", "ab", "abx"},
        {"<m><entry from=\"a\" to=\"1\"/><entry from=\"abd\" to=\"3\"/></m>", "abc", "1bc"},
        // Of two equal texts the one whose replacement sorts last.
        {"<m><entry from=\"a\" to=\"y\"/><entry from=\"a\" to=\"x\"/></m>", "a", "y"},
        // Map texts are lower-cased too; no "to" deletes, no "from" is ignored.
        {"<m><entry from=\"SS\" to=\"ß\"/><entry from=\"-\"/><entry to=\"q\"/></m>", "Gro-ss",
         "groß"},
        // A map that is not well formed only lower-cases.
        {"<m><entry from=\"a\" to=\"b\">", "A", "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapOf(c.map).NormalizeKey(c.word), U(c.key)) << c.map;
}

TEST(PageIndex, LookUpFindsTheRangeOfAWord)
{
    const PageIndex index = IndexOf("<i><entry first=\"a\" last=\"azure\" url=\"#1\"/>"
                                    "<entry first=\"azure\" last=\"banana\" url=\"#2\"/>"
                                    "<entry first=\"bar\" last=\"cat\" url=\"#3\"/></i>");
    struct Case
    {
        const char* word;
        int entry;
    };
    // A word that ends one range and begins the next finds the earlier one.
    const Case cases[] = {{"azure", 0}, {"banana", 1}, {"bar", 2},   {"baz", 2},
                          {"a", 0},     {"0", 0},      {"zebra", 2}, {"b", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(index.Find(U(c.word)), c.entry) << c.word;
}

TEST(PageIndex, RangesWithTheSameFirstWordFindTheEarliest)
{
    const PageIndex index = IndexOf("<i><entry first=\"m\" last=\"n\" url=\"#1\"/>"
                                    "<entry first=\"n\" last=\"n\" url=\"#2\"/>"
                                    "<entry first=\"n\" last=\"p\" url=\"#3\"/>"
                                    "<entry first=\"q\" last=\"r\" url=\"#4\"/></i>");
    EXPECT_EQ(index.Find(U("n")), 0);
    EXPECT_EQ(index.Find(U("o")), 2);
    EXPECT_EQ(IndexOf("<i><entry first=\"x\" url=\"#1\"/></i>").Find(U("a")), 0);
    EXPECT_EQ(IndexOf("<i><entry first=\"x\"/></i>").Find(U("x")), -1);
}

TEST(PageIndex, RangesAreReadInDocumentOrderWithTheirLabelsAndNesting)
{
    const PageIndex index = IndexOf(
        "<i><entry first=\"Bar\" last=\"Cat\" url=\"#3\"><entry first=\"bar\" last=\"bay\" "
        "url=\"#3\"/><entry last=\"Bee\" url=\"#4\"/></entry><note><entry first=\"skipped\" "
        "url=\"#1\"/></note><entry first=\"dog\"/><entry last=\"emu\"/><entry last=\"Ant\" "
        "url=\"#5\"/></i>");
    const std::vector<IndexEntry>& entries = index.GetEntries();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].label, "Bar - Cat");
    EXPECT_EQ(entries[0].text, "Bar");
    EXPECT_EQ(entries[0].first, u"bar");
    EXPECT_EQ(entries[0].parent, -1);
    EXPECT_TRUE(entries[0].hasChildren);
    EXPECT_EQ(entries[1].parent, 0);
    EXPECT_FALSE(entries[1].hasChildren);
    // A range with only its end begins where the range with a url before it ended.
    EXPECT_EQ(entries[2].label, "Bee");
    EXPECT_EQ(entries[2].text, "Bee");
    EXPECT_EQ(entries[2].first, u"bay");
    EXPECT_EQ(entries[2].last, u"bee");
    EXPECT_EQ(entries[3].label, "dog");
    EXPECT_EQ(entries[3].url, "");
    // The range before with a url is still the one ending with "bee", which is beyond "emu"'s
    // end for neither of its words; before "ant" both are, so it begins nowhere.
    EXPECT_EQ(entries[4].first, u"bee");
    EXPECT_EQ(entries[5].first, u"");
    // The look-up list holds the ranges with a url, by first word.
    EXPECT_EQ(index.GetLookupList(), (std::vector<int>{5, 0, 1, 2}));
}

} // namespace
