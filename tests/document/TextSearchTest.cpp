// SPDX-License-Identifier: GPL-3.0-or-later
// Lower-casing with the map back to the text's own offsets, byte-wise matching and excerpts.
#include "TextSearch.h"

#include <gtest/gtest.h>

namespace {

std::string Repeat(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// The Kelvin sign (U+212A) lowers to "k", two bytes shorter; "ẞ" (U+1E9E) to "ß", one byte
// shorter; the Ohm sign (U+2126) to "ω". "İ" (U+0130) has no lower case of one code point and
// stays as it is.
const std::string kKelvin = "\xE2\x84\xAA";
const std::string kCapitalIDot = "\xC4\xB0";
const std::string kCapitalSharpS = "\xE1\xBA\x9E";
const std::string kSharpS = "\xC3\x9F";

TEST(TextSearch, LowerCasingKeepsTheWayBackToTheTextsOwnOffsets)
{
    struct Case
    {
        std::string text;
        std::string lowered;
        std::vector<int> offsets; // empty: every offset is its own
    };
    const Case cases[] = {
        {"Hidden TEXT 12", "hidden text 12", {}},
        {"\xC3\x84\xC3\x96x", "\xC3\xA4\xC3\xB6x", {}}, // "ÄÖx": the same lengths
        {"第二 Column", "第二 column", {}},
        {kKelvin + "x", "kx", {0, 3, 4}},
        {kCapitalIDot + "X", kCapitalIDot + "x", {}},
        {"a" + kCapitalSharpS + "b", "a" + kSharpS + "b", {0, 1, 1, 4, 5}},
        {"\xE2\x84\xA6", "\xCF\x89", {0, 0, 3}},
        // Bytes that are no UTF-8 stay as they are.
        {"\xFF" "A\x80", "\xFF" "a\x80", {}},
        {"\xC4", "\xC4", {}},
    };
    for (const Case& c : cases) {
        std::vector<int> offsets{99};
        EXPECT_EQ(LowerCase(c.text, &offsets), c.lowered) << c.text;
        EXPECT_EQ(offsets, c.offsets) << c.text;
    }
}

TEST(TextSearch, MatchesAreRangesOfTheTextItself)
{
    struct Case
    {
        std::string text;
        QString needle;
        bool matchCase;
        std::vector<TextMatch> matches;
    };
    const Case cases[] = {
        {"abc xABCx", "ABC", false, {{0, 3}, {5, 8}}},
        {"abc xABCx", "ABC", true, {{5, 8}}},
        {"abc xABCx", "abc", true, {{0, 3}}},
        // Lower-casing shortens what comes before the match: the positions are mapped back.
        {kKelvin + kKelvin + " Word", "word", false, {{7, 11}}},
        {kKelvin + "elvin", "KELVIN", false, {{0, 8}}},
        {kCapitalIDot + "stanbul", QString(QChar(0x130)) + "STANBUL", false, {{0, 9}}},
        {kCapitalIDot + "stanbul", "istanbul", false, {}},
        {"Stra" + kSharpS + "e STRA" + kCapitalSharpS + "E", "STRA" + QString(QChar(0x1E9E)) + "E",
         false, {{0, 7}, {8, 16}}},
        {"第二 column 第二", "第二", false, {{0, 6}, {14, 20}}},
        // Matches do not overlap.
        {"aaaaa", "aa", false, {{0, 2}, {2, 4}}},
        // A line break in the page text is no space.
        {"hyphen- \nated", "hyphen- ated", false, {}},
        {"anything", "", false, {}},
    };
    for (const Case& c : cases) {
        const SearchableText text(c.text, c.matchCase);
        EXPECT_EQ(text.FindAll(SearchNeedle(c.needle, c.matchCase)), c.matches) << c.text;
    }
}

TEST(TextSearch, FindGoesOnFromAGivenByteOfTheText)
{
    const std::string page = kKelvin + "x " + kKelvin + "x " + kKelvin + "x";
    const SearchableText text(page, false);
    const std::string needle = SearchNeedle(QString(QChar(0x212A)) + "X", false);
    EXPECT_EQ(text.Find(needle, 0), (TextMatch{0, 4}));
    EXPECT_EQ(text.Find(needle, 4), (TextMatch{5, 9}));
    // From inside a character: the next character on.
    EXPECT_EQ(text.Find(needle, 1), (TextMatch{5, 9}));
    EXPECT_EQ(text.Find(needle, 10), (TextMatch{10, 14}));
    EXPECT_FALSE(text.Find(needle, 11));
    EXPECT_FALSE(text.Find(needle, 1000));
    EXPECT_FALSE(text.Find("", 0));
}

TEST(TextSearch, ExcerptsCountCharactersAndNeverCutASequence)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::string match;
        std::string excerpt;
    };
    const std::string words15 = "m w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14";
    const Case cases[] = {
        {"a word before and words after", "one two three four five", "three",
         "two three four five"},
        {"inside a word", "alpha beta gamma delta", "mm", "beta gamma delta"},
        {"separators of the layer", "first\n\037second  match next\nline", "match",
         "second match next line"},
        {"at the start", "match then", "match", "match then"},
        {"at the end", "before match", "match", "before match"},
        {"the rest of the words", "pre matched end", "match", "pre matched end"},
        {"29 characters back", Repeat("a", 29) + "match", "match", Repeat("a", 29) + "match"},
        {"not 30", Repeat("a", 30) + "match", "match", Repeat("a", 29) + "match"},
        {"the second word cut", "word " + Repeat("b", 25) + "match", "match",
         "ord " + Repeat("b", 25) + "match"},
        {"eleven words after", words15, "m", "m w1 w2 w3 w4 w5 w6 w7 w8 w9 w10"},
        {"200 characters after", "match" + Repeat("x", 250), "match", "match" + Repeat("x", 200)},
        {"İ counts once", Repeat(kCapitalIDot, 31) + "match", "match",
         Repeat(kCapitalIDot, 29) + "match"},
        {"ẞ counts once", "match" + Repeat(kCapitalSharpS, 250), "match",
         "match" + Repeat(kCapitalSharpS, 200)},
        {"Chinese", Repeat("中", 31) + "文字 第二 column", "文字",
         Repeat("中", 29) + "文字 第二 column"},
        {"two words only", "第一 第二 column", "column", "第二 column"},
    };
    for (const Case& c : cases) {
        const auto start = static_cast<int>(c.text.find(c.match));
        ASSERT_GE(start, 0) << c.what;
        EXPECT_EQ(MatchExcerpt(c.text, start, start + static_cast<int>(c.match.size())),
                  QString::fromStdString(c.excerpt))
            << c.what;
    }
}

} // namespace
