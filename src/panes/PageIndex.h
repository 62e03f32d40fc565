// SPDX-License-Identifier: GPL-3.0-or-later
// A dictionary's page index on plain values: head-word ranges, the character map that brings
// words into one normal form, and the look-up of a word's range.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class XmlElement;

/// The dictionary's replacements applied after lower-casing: (from, to) pairs, both lower-cased,
/// sorted by from and then by to. Read from the "char-map" text: any root whose "entry" children
/// carry "from" and "to"; an entry without a "from" is ignored, a missing "to" deletes the text.
class CharacterMap
{
public:
    /// Reads the map from its XML text (UTF-8); an empty or malformed text leaves it empty.
    void Load(std::string_view xml);
    const std::vector<std::pair<std::u16string, std::u16string>>& GetPairs() const
    {
        return m_pairs;
    }

    /// The normal form of word: every UTF-16 unit lower-cased (QChar::toLower), then, scanning
    /// from the start, the longest "from" that begins at each position replaced by its "to" (of
    /// equal "from"s the one whose "to" sorts last); replacements are not scanned again.
    std::u16string NormalizeKey(QStringView word) const;

private:
    /// The pair whose from begins text, by the rule above; none when no from does.
    const std::pair<std::u16string, std::u16string>* FindAt(std::u16string_view text) const;

    std::vector<std::pair<std::u16string, std::u16string>> m_pairs;
};

/// One head-word range: an "entry" element of the page index, in document order.
struct IndexEntry
{
    std::u16string first; // the first head word, normalised (maybe taken from an earlier range)
    std::u16string last;  // the last head word, normalised
    QString url;          // the link target, "#12" for page 12; may be empty
    QString text;         // what the look-up box shows when the range is selected
    QString label;        // the tree item's text
    int parent = -1;      // the enclosing range's position, −1 at the top
    bool hasChildren = false;
};

/// The ranges of a page index and the look-up of words among those that lead somewhere.
class PageIndex
{
public:
    /// Reads the ranges from the index's root element: "entry" children with optional "first",
    /// "last" and "url" attributes, nested to any depth; elements of other names are skipped with
    /// everything inside them. A range with only a last takes its first from the nearest
    /// earlier range that has a url. Returns whether any range was read.
    bool Load(const XmlElement& root, const CharacterMap& map);

    const std::vector<IndexEntry>& GetEntries() const { return m_entries; }
    /// The ranges with a url, as positions in GetEntries, sorted by first (equal firsts keep
    /// document order).
    const std::vector<int>& GetLookupList() const { return m_lookup; }

    /// The range a normalised word falls in: the last one whose first is not greater than key,
    /// moved back over ranges that begin with key and then over those that end with it (a word
    /// that ends one range and begins the next finds the earlier one). A word before every
    /// range finds the first. −1 when no range has a url; a position in GetEntries otherwise.
    int Find(const std::u16string& key) const;

private:
    void AddEntries(const XmlElement& element, int parent, const CharacterMap& map);

    std::vector<IndexEntry> m_entries;
    std::vector<int> m_lookup;
    int m_lastWithUrl = -1; // the latest range with a url while reading
};
