// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the dictionary metadata: the strict Base64 decoder, localized strings, the setters
// and the documents that carry them.
#include "DictionaryMetadata.h"

#include "DjVuSource.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A malformed value and a valid empty one both decode to an empty string, so callers cannot tell
// them apart from the result.
TEST(DictionaryMetadata, Base64DecodesOnlyWellFormedValues)
{
    struct Case
    {
        std::string text;
        std::string decoded;
    };
    // The accepted rows cover each padding length: "YWJj" gives three bytes, "YWI=" two and "YQ=="
    // one. "YQBi" holds the bytes 61 00 62 in hexadecimal, so only "a" remains, and "AGFi" starts
    // with the NUL and leaves nothing.
    const std::vector<Case> cases = {
        {"", ""},
        {"PHg+", "<x>"},
        {"YWJj", "abc"},
        {"YWI=", "ab"},
        {"YQ==", "a"},
        {"PGluZGV4Lz4=", "<index/>"},
        {"+/+/", "\xfb\xff\xbf"},
        // Cut at the first NUL.
        {"YQBi", "a"},
        {"AGFi", ""},
        // Shorter than 4, not a multiple of 4, white space, line breaks, other characters.
        {"YQ=", ""},
        {"YQ", ""},
        {"YWJjZA", ""},
        {"YW Jj", ""},
        {"YWJj\nYWJj", ""},
        {"YWJj\r\n", ""},
        {"YWJ*", ""},
        {"YWJ-", ""},
        // Padding only at the end, at most two.
        {"Y=Jj", ""},
        {"YQ==YWJj", ""},
        {"Y===", ""},
        {"====", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeBase64(c.text), c.decoded) << c.text;
}

TEST(DictionaryMetadata, LocalizedStringsReadHexadecimalLanguagesAndSkipTheRest)
{
    // A value that differs from the one in the XML, so that the check further down shows it was
    // overwritten.
    std::string code = "old";
    const std::vector<LocalizedString> strings = ParseLocalizedStrings(
        "<language code=\"en\"><string localization=\"409\" value=\"English\"/>"
        "<other localization=\"407\" value=\"not a string\"/>"
        "<string localization=\"zz\" value=\"not hexadecimal\"/>"
        "<string localization=\"804\"/>"
        "<string value=\"no language\"/>"
        "<string localization=\"0x804\" value=\"英语\"/></language>",
        &code);
    // Two of the six elements count. The others are left out without ending the parse: a different
    // element name, a language that is not hexadecimal, a missing value and a missing language.
    ASSERT_EQ(strings.size(), 2u);
    // The language is a hexadecimal number, with or without the 0x prefix: 409 is 4 * 256 + 9 =
    // 1033, and 0x804 is 8 * 256 + 4 = 2052.
    EXPECT_EQ(strings[0].language, 1033);
    EXPECT_EQ(strings[0].text, "English");
    EXPECT_EQ(strings[1].language, 2052);
    EXPECT_EQ(strings[1].text, "英语");
    EXPECT_EQ(code, "en");

    code = "kept";
    // XML that breaks off yields no strings and leaves the caller's code as it was.
    EXPECT_TRUE(ParseLocalizedStrings("<title><string localization=\"409\"", &code).empty());
    EXPECT_EQ(code, "kept");
    EXPECT_TRUE(ParseLocalizedStrings("").empty());
}

TEST(DictionaryMetadata, SettersDecodeWhatTheDocumentHoldsAndReplaceWhatWasThere)
{
    DictionaryMetadata info;
    // "<index/>" as a document holds it, and as the settings cache holds it.
    info.SetPageIndex("PGluZGV4Lz4=", true);
    EXPECT_EQ(info.pageIndex, "<index/>");
    EXPECT_TRUE(info.IsDictionary());
    info.SetPageIndex("PGluZGV4Lz4=", false);
    EXPECT_EQ(info.pageIndex, "PGluZGV4Lz4=");
    // The line break makes the decoding fail. The index set before must not survive that, or the
    // document would still pass for a dictionary.
    info.SetPageIndex("PGluZGV4\nLz4=", true);
    EXPECT_FALSE(info.IsDictionary());

    info.SetSourceLanguage("<l code=\"de\"><string localization=\"407\" value=\"Deutsch\"/></l>",
                           false);
    EXPECT_EQ(info.sourceCode, "de");
    ASSERT_EQ(info.sourceNames.size(), 1u);
    EXPECT_EQ(info.sourceNames[0].language, 1031);
    // Without a code the names stay and the code goes.
    info.SetSourceLanguage("<l><string localization=\"409\" value=\"German\"/></l>", false);
    EXPECT_EQ(info.sourceCode, "");
    ASSERT_EQ(info.sourceNames.size(), 1u);
    EXPECT_EQ(info.sourceNames[0].text, "German");
    // The XML itself is kept beside the names parsed from it.
    EXPECT_EQ(info.sourceText, "<l><string localization=\"409\" value=\"German\"/></l>");

    // A valid title goes in first, so that the empty list afterwards proves that the failed parse
    // cleared it. The raw text is stored even when it cannot be parsed.
    info.SetTitle("<t><string localization=\"409\" value=\"A\"/></t>", false);
    info.SetTitle("not xml", false);
    EXPECT_TRUE(info.titles.empty());
    EXPECT_EQ(info.titleText, "not xml");
}

// The quality ranks the match, and lower is better: 0 for the language asked for, 1 for English, 2
// for the first entry and 3 for an empty list.
TEST(DictionaryMetadata, LocalizedTextPrefersTheLanguageThenEnglishThenTheFirst)
{
    const std::vector<LocalizedString> strings = {
        {1049, "Русский"}, {1033, "English"}, {2052, "中文"}, {1033, "English again"}};
    struct Case
    {
        int language;
        std::string text;
        int quality;
    };
    // 1031 is not in the list, so English (1033) is used. Of its two entries the later one wins.
    const Case cases[] = {{2052, "中文", 0}, {1049, "Русский", 0}, {1031, "English again", 1}};
    for (const Case& c : cases) {
        const LocalizedChoice choice = ChooseLocalizedText(strings, c.language);
        EXPECT_EQ(choice.text, c.text) << c.language;
        EXPECT_EQ(choice.quality, c.quality) << c.language;
    }
    // Neither 2052 nor English is present here, which leaves the first entry.
    const LocalizedChoice first = ChooseLocalizedText({{1049, "Русский"}, {1031, "D"}}, 2052);
    EXPECT_EQ(first.text, "Русский");
    EXPECT_EQ(first.quality, 2);
    EXPECT_EQ(ChooseLocalizedText({}, 2052).quality, 3);
}

TEST(DictionaryMetadata, DocumentsCarryTheirTextsOnTheFirstPage)
{
    const auto open = [](const char* name) {
        return RefPtr<DjVuSource>::Adopt(DjVuSource::Open(test::FixturePath(name)));
    };
    const RefPtr<DjVuSource> dictionary = open("dictionary.djvu");
    ASSERT_TRUE(dictionary);
    const DictionaryMetadata& info = *dictionary->GetDictionaryInfo();
    EXPECT_TRUE(info.IsDictionary());
    // The index and the character map arrive already decoded, as plain XML.
    EXPECT_TRUE(info.pageIndex.starts_with("<index><entry first=\"a\""));
    EXPECT_TRUE(info.charMap.starts_with("<map>"));
    ASSERT_EQ(info.titles.size(), 2u);
    EXPECT_EQ(info.titles[0].language, 1033);
    EXPECT_EQ(info.titles[1].language, 2052);
    EXPECT_EQ(info.titles[1].text, "测试词典");
    EXPECT_EQ(info.sourceCode, "en");
    EXPECT_EQ(info.targetCode, "zh");
    EXPECT_EQ(info.targetNames.size(), 2u);

    // A value broken onto several lines decodes to nothing.
    const RefPtr<DjVuSource> wrapped = open("wrapped.djvu");
    ASSERT_TRUE(wrapped);
    // Such a document still opens and still has an info object to ask; it just does not count as a
    // dictionary. The same holds for one without any dictionary texts.
    EXPECT_FALSE(wrapped->GetDictionaryInfo()->IsDictionary());
    const RefPtr<DjVuSource> plain = open("links.djvu");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->GetDictionaryInfo()->IsDictionary());
}

} // namespace
