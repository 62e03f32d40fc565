// SPDX-License-Identifier: GPL-3.0-or-later
// Dictionary metadata: decoding the texts a dictionary document carries.
#include "DictionaryMetadata.h"

#include "TextEncoding.h"
#include "XMLParser.h"

#include <QByteArray>
#include <cstring>

namespace {

// Turns the texts of a dictionary document into the fields of DictionaryMetadata. Each setter
// first brings its text to plain form, either through Base64 or by cutting it at the first NUL,
// and stores that. Titles and languages are then parsed as XML into lists of localized strings,
// from which one text can be chosen for a given language. Failures raise no error: bad Base64
// gives an empty text, and XML that does not parse gives an empty list.
constexpr int kEnglish = 1033;

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

std::string Decoded(std::string_view text, bool encoded)
{
    // Without a NUL, find returns npos and substr takes the whole text.
    if (!encoded)
        return std::string(text.substr(0, text.find('\0')));
    return DecodeBase64(text);
}

void SetLanguage(std::string_view text, bool encoded, std::string& code, std::string& stored,
                 std::vector<LocalizedString>& names)
{
    // The parser writes the code only when the root has that attribute, so an earlier value would
    // otherwise survive.
    code.clear();
    names.clear();
    stored = Decoded(text, encoded);
    names = ParseLocalizedStrings(stored, &code);
}

} // namespace

LocalizedChoice ChooseLocalizedText(const std::vector<LocalizedString>& strings, int language)
{
    const LocalizedString* english = nullptr;
    for (const LocalizedString& s : strings) {
        if (s.language == language)
            return {s.text, 0};
        // The search goes on after an English match, since the wanted language may still follow.
        if (s.language == kEnglish)
            english = &s;
    }
    if (english)
        return {english->text, 1};
    if (!strings.empty())
        return {strings.front().text, 2};
    return {};
}

std::string DecodeBase64(std::string_view text)
{
    if (text.size() < 4 || text.size() % 4 != 0)
        return {};
    std::size_t padding = 0;
    // The length check above guarantees at least four characters, so looking at the last two is in
    // range.
    if (text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the counted trailing "=" pass as zero bits; one anywhere else gets -1 from
        // Base64Value and voids the whole text. "QQ==" has padding 2 and the group 0x410000,
        // giving the bytes 41 00 00, of which the resize below keeps the first, "A".
        const bool pad = i >= text.size() - padding;
        const int value = pad ? 0 : Base64Value(text[i]);
        if (value < 0)
            return {};
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (i % 4 == 3) {
            out.push_back(static_cast<char>((group >> 16) & 0xFF));
            out.push_back(static_cast<char>((group >> 8) & 0xFF));
            out.push_back(static_cast<char>(group & 0xFF));
            group = 0;
        }
    }
    out.resize(out.size() - padding);
    // The text ends at its first NUL.
    out.resize(std::strlen(out.c_str()));
    return out;
}

std::vector<LocalizedString> ParseLocalizedStrings(std::string_view xml, std::string* code)
{
    std::vector<LocalizedString> strings;
    if (xml.empty())
        return strings;
    XMLParser parser;
    if (!parser.Parse(QByteArray(xml.data(), static_cast<qsizetype>(xml.size()))))
        return strings;
    const XmlElement& root = *parser.GetRoot();
    QString value;
    if (code && root.GetAttribute("code", value))
        *code = WideToUTF8(value);
    for (const XmlElement& child : root.children) {
        if (child.kind != XmlElement::Element || child.name != QLatin1String("string"))
            continue;
        unsigned language = 0;
        if (!child.GetHexAttribute("localization", language) || !child.GetAttribute("value", value))
            continue;
        strings.push_back({static_cast<int>(language), WideToUTF8(value)});
    }
    return strings;
}

void DictionaryMetadata::SetPageIndex(std::string_view text, bool encoded)
{
    // A value that fails to decode leaves this empty, and IsDictionary then returns false.
    pageIndex = Decoded(text, encoded);
}

void DictionaryMetadata::SetCharMap(std::string_view text, bool encoded)
{
    charMap = Decoded(text, encoded);
}

void DictionaryMetadata::SetTitle(std::string_view text, bool encoded)
{
    titles.clear();
    titleText = Decoded(text, encoded);
    // No code is asked for here, so a "code" attribute on the root is ignored.
    titles = ParseLocalizedStrings(titleText);
}

void DictionaryMetadata::SetSourceLanguage(std::string_view text, bool encoded)
{
    SetLanguage(text, encoded, sourceCode, sourceText, sourceNames);
}

void DictionaryMetadata::SetTargetLanguage(std::string_view text, bool encoded)
{
    SetLanguage(text, encoded, targetCode, targetText, targetNames);
}
