// SPDX-License-Identifier: GPL-3.0-or-later
// What a document's first page says about it being a dictionary.
#pragma once

#include <string>

/// The dictionary texts of a document, read from the metadata of page 0's annotations when
/// the document is opened, and whether the document is an installed dictionary.
struct DictionaryMetadata
{
    bool installedDictionary = false;

    /// The five metadata values as the document stores them (Base64-encoded XML texts);
    /// empty when a key is absent.
    std::string pageIndexText;    // "page-index"
    std::string charMapText;      // "char-map"
    std::string titleText;        // "title-localized"
    std::string languageFromText; // "language-from"
    std::string languageToText;   // "language-to"
};
