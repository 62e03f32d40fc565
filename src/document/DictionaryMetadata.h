// SPDX-License-Identifier: GPL-3.0-or-later
// What a document's first page says about it being a dictionary, and what the application
// keeps of each installed dictionary.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A text in one language: a language identifier as the interface language setting holds it
/// (1033 English, 2052 Chinese (PRC), …) and the text in UTF-8.
struct LocalizedString
{
    int language = 0;
    std::string text;
};

/// The text of a list of localized strings for the interface language, and how well it fits.
struct LocalizedChoice
{
    std::string text;
    int quality = 3; // 0 the language itself, 1 English, 2 the first text, 3 none
};

/// The text of strings for language: the first one in that language (quality 0), else the last
/// one in English, 1033 (quality 1), else the first one (quality 2), else empty (quality 3).
LocalizedChoice ChooseLocalizedText(const std::vector<LocalizedString>& strings, int language);

/// Decodes standard Base64 (A–Z, a–z, 0–9, "+", "/", with "=" padding) and takes the bytes up
/// to the first NUL. Anything that is not exactly that — a length that is no multiple of 4 or
/// below 4, white space or line breaks, another character, padding inside the text — decodes
/// to the empty text. Stricter than QByteArray::fromBase64 on purpose: a value the document
/// broke must not count as a dictionary.
std::string DecodeBase64(std::string_view text);

/// The localized strings of an XML text: the "string" children of its root (any name), each
/// with a hexadecimal "localization" (409 is 1033) and a "value"; children without either are
/// skipped. code, when given, receives the root's "code" attribute (UTF-8) if it has one.
/// Empty when the text does not parse.
std::vector<LocalizedString> ParseLocalizedStrings(std::string_view xml,
                                                   std::string* code = nullptr);

/// The dictionary texts of a document (read from the metadata of page 0's annotations when
/// its source is made) and, for an installed dictionary, what the application knows of its
/// file. The application's installed dictionaries are records of the same type.
struct DictionaryMetadata
{
    // The installed dictionary's file (the application's scan fills these).
    QString fileName;               // the file's name without its folder
    QString path;                   // the file's full path
    std::uint32_t fileTimeLow = 0;  // last-write time when the texts were read: 100 ns units
    std::uint32_t fileTimeHigh = 0; // since 1601, in two halves
    /// The source's document is an installed dictionary.
    bool installedDictionary = false;

    // The names shown for it, chosen for the interface language by the application.
    QString displayTitle;
    QString sourceDisplayName;
    QString targetDisplayName;

    // The texts as read (decoded), UTF-8.
    std::string pageIndex; // "page-index": an XML tree of head-word ranges
    std::string charMap;   // "char-map": an XML list of replacements (not cached)
    std::string sourceCode;
    std::string targetCode;
    std::string sourceText; // "language-from"
    std::string targetText; // "language-to"
    std::string titleText;  // "title-localized"
    std::vector<LocalizedString> titles;
    std::vector<LocalizedString> sourceNames;
    std::vector<LocalizedString> targetNames;

    // Each setter takes a text as the document holds it (encoded, Base64) or as the settings
    // cache holds it (already decoded).
    void SetPageIndex(std::string_view text, bool encoded);
    void SetCharMap(std::string_view text, bool encoded);
    /// Also parses the titles from the text.
    void SetTitle(std::string_view text, bool encoded);
    /// Also parses the language's names and code from the text.
    void SetSourceLanguage(std::string_view text, bool encoded);
    void SetTargetLanguage(std::string_view text, bool encoded);

    /// Whether the document is a dictionary: it has a page index.
    bool IsDictionary() const { return !pageIndex.empty(); }
};

/// An installed dictionary, as the application keeps it.
using InstalledDictionary = DictionaryMetadata;
