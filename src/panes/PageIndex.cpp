// SPDX-License-Identifier: GPL-3.0-or-later
// A dictionary's page index on plain values.
#include "PageIndex.h"

#include "XMLParser.h"

#include <QByteArray>
#include <algorithm>

namespace {

// Reads a dictionary's character map and page index, and finds the range a word falls in.
// CharacterMap::Load has to run before PageIndex::Load, which normalises the range ends through
// the map; a key given to Find must come from the same map, or the comparisons mean nothing.
// AddEntries flattens the nested elements into m_entries in document order, and Load then sorts
// the positions of those with a url into m_lookup, which Find searches by halving.
std::u16string_view Units(QStringView text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

/// Every UTF-16 unit on its own, as the words and limits are compared unit by unit.
std::u16string LowerCase(QStringView text)
{
    // The copy keeps its length, since each unit is replaced by exactly one unit. Surrogates stay
    // as they are, so letters outside the basic plane keep their case.
    std::u16string lower(Units(text));
    for (char16_t& unit : lower)
        unit = QChar(unit).toLower().unicode();
    return lower;
}

QString Attribute(const XmlElement& element, const char* name)
{
    QString value;
    element.GetAttribute(name, value);
    return value;
}

bool IsEntry(const XmlElement& element)
{
    return element.kind == XmlElement::Element && element.name == QLatin1String("entry");
}

} // namespace

void CharacterMap::Load(std::string_view xml)
{
    // Cleared before the checks, so a failed load leaves no pairs of an earlier map.
    m_pairs.clear();
    if (xml.empty())
        return;
    XMLParser parser;
    if (!parser.Parse(QByteArray(xml.data(), static_cast<qsizetype>(xml.size()))))
        return;
    for (const XmlElement& child : parser.GetRoot()->children) {
        if (!IsEntry(child))
            continue;
        const QString from = Attribute(child, "from");
        // FindAt reads the first unit of each from, and NormalizeKey advances by its length; an
        // empty one would break the first and stall the second.
        if (!from.isEmpty())
            m_pairs.emplace_back(LowerCase(from), LowerCase(Attribute(child, "to")));
    }
    // FindAt depends on this order for its binary search and for meeting the longest match first.
    std::sort(m_pairs.begin(), m_pairs.end());
}

const std::pair<std::u16string, std::u16string>*
CharacterMap::FindAt(std::u16string_view text) const
{
    // The last pair whose from is not greater than the whole rest of the word; the longest from
    // that is a prefix of the rest lies at or before it, among the pairs of the same first unit.
    auto it = std::upper_bound(m_pairs.begin(), m_pairs.end(), text,
                               [](std::u16string_view rest, const auto& pair) {
                                   return rest < std::u16string_view(pair.first);
                               });
    // Walking back meets longer matches before shorter ones, because a prefix sorts before its
    // extensions. With froms "a", "ae" and "af" and the rest "aex", the search starts at "ae" and
    // returns it without reaching "a".
    while (it != m_pairs.begin()) {
        --it;
        // Pairs further back start with a smaller unit still, so none of them can match. The text
        // must not be empty here; NormalizeKey calls only while units are left.
        if (it->first.front() != text.front())
            break;
        if (text.starts_with(it->first))
            return &*it;
    }
    return nullptr;
}

std::u16string CharacterMap::NormalizeKey(QStringView word) const
{
    const std::u16string lower = LowerCase(word);
    if (m_pairs.empty())
        return lower;
    std::u16string result;
    result.reserve(lower.size());
    const std::u16string_view text(lower);
    for (std::size_t i = 0; i < text.size();) {
        if (const auto* pair = FindAt(text.substr(i))) {
            result += pair->second;
            // Skips the replaced units in the source, while the replacement goes to the result and
            // is not read again. With "ae" to "e" and "e" to "i", "ae" becomes "e", not "i".
            i += pair->first.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

bool PageIndex::Load(const XmlElement& root, const CharacterMap& map)
{
    m_entries.clear();
    m_lookup.clear();
    m_lastWithUrl = -1;
    // Ranges without a url stay in m_entries as parents for the tree, but the loop below keeps
    // them out of the look-up.
    AddEntries(root, -1, map);
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
        if (!m_entries[static_cast<std::size_t>(i)].url.isEmpty())
            m_lookup.push_back(i);
    }
    std::stable_sort(m_lookup.begin(), m_lookup.end(), [this](int a, int b) {
        return m_entries[static_cast<std::size_t>(a)].first <
               m_entries[static_cast<std::size_t>(b)].first;
    });
    return !m_entries.empty();
}

void PageIndex::AddEntries(const XmlElement& element, int parent, const CharacterMap& map)
{
    for (const XmlElement& child : element.children) {
        if (!IsEntry(child))
            continue;
        // The entry's index is kept rather than a reference, as the recursion below appends to
        // m_entries and may move its elements.
        const int position = static_cast<int>(m_entries.size());
        IndexEntry entry;
        entry.parent = parent;
        entry.url = Attribute(child, "url");
        const QString first = Attribute(child, "first");
        const QString last = Attribute(child, "last");
        entry.last = map.NormalizeKey(last);
        if (!first.isEmpty()) {
            entry.text = first;
            entry.label = last.isEmpty() ? first : first + QStringLiteral(" - ") + last;
            entry.first = map.NormalizeKey(first);
        } else {
            entry.text = last;
            entry.label = last;
            // A range that names only its end begins where the range before it ended (or
            // began), as long as that lies before this end. Both sides are compared in their
            // normal forms.
            if (m_lastWithUrl >= 0) {
                const IndexEntry& before = m_entries[static_cast<std::size_t>(m_lastWithUrl)];
                // If the range before is "k" to "m" and this one ends at "p", it begins at "m". If
                // this one ends at "l", "m" lies past it and "k" is taken. When neither fits,
                // first stays empty and sorts before every other word.
                if (!before.last.empty() && before.last <= entry.last)
                    entry.first = before.last;
                else if (!before.first.empty() && before.first <= entry.last)
                    entry.first = before.first;
            }
        }
        // Set after the inheritance above, so a range never inherits from itself, and before the
        // recursion, so that a child can inherit from its parent.
        if (!entry.url.isEmpty())
            m_lastWithUrl = position;
        m_entries.push_back(std::move(entry));

        // Counted with this entry already in the list, so any growth comes from entries nested
        // inside it.
        const std::size_t count = m_entries.size();
        AddEntries(child, position, map);
        m_entries[static_cast<std::size_t>(position)].hasChildren = m_entries.size() > count;
    }
}

int PageIndex::Find(const std::u16string& key) const
{
    const int n = static_cast<int>(m_lookup.size());
    if (n == 0)
        return -1;
    const auto firstOf = [this](int at) -> const std::u16string& {
        return m_entries[static_cast<std::size_t>(m_lookup[static_cast<std::size_t>(at)])].first;
    };
    const auto lastOf = [this](int at) -> const std::u16string& {
        return m_entries[static_cast<std::size_t>(m_lookup[static_cast<std::size_t>(at)])].last;
    };
    int position = 0;
    if (n >= 2) {
        // The list's elements are positions in m_entries, so the comparison indexes that directly,
        // while firstOf and lastOf take a place in m_lookup.
        const auto it = std::upper_bound(
            m_lookup.begin(), m_lookup.end(), key, [this](const std::u16string& word, int entry) {
                return word < m_entries[static_cast<std::size_t>(entry)].first;
            });
        position = std::max(0, static_cast<int>(it - m_lookup.begin()) - 1);
    }
    while (position > 0 && firstOf(position - 1) == key)
        --position;
    // With ranges "a" to "c" and "c" to "f", the key "c" lands on the second by its first; the
    // first range ends with "c", so the result moves back to it.
    while (position > 0 && lastOf(position - 1) == key)
        --position;
    return m_lookup[static_cast<std::size_t>(position)];
}
