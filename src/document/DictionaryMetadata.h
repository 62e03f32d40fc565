// SPDX-License-Identifier: GPL-3.0-or-later
// What a document's first page says about it being a dictionary.
#pragma once

#include <string>

/// The dictionary texts of a document, read from the metadata of page 0's annotations when
/// the document is opened, and whether the document is an installed dictionary.
struct DictionaryMetadata
{
    bool installedDictionary = false;

    /// The five metadata values exactly as the document stores them (Base64-encoded XML
    /// texts), before any decoding; empty when a key is absent.
    std::string pageIndexRaw;    // "page-index"
    std::string charMapRaw;      // "char-map"
    std::string titleRaw;        // "title-localized"
    std::string languageFromRaw; // "language-from"
    std::string languageToRaw;   // "language-to"
};
