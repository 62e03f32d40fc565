// SPDX-License-Identifier: GPL-3.0-or-later
// A table of interface texts by key: the built-in texts, and the active language module's
// texts over them.
#pragma once

#include <QHash>
#include <QString>
#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <utility>
#include <vector>

/// The texts of one kind (strings by number, dialog texts, menu texts) by Key. The built-in
/// texts are fixed when the table is made; the lookup of the active language module is
/// replaced on the main thread when the interface language changes and may be read on any
/// thread (worker threads load message texts too).
template <class Key> class TextTable
{
public:
    /// The module's text of a key, or none to fall back to the built-in text.
    using Lookup = std::function<std::optional<QString>(const Key&)>;

    explicit TextTable(QHash<Key, QString> builtin) : m_builtin(std::move(builtin)) {}
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

    std::optional<QString> Builtin(const Key& key) const
    {
        const auto it = m_builtin.constFind(key);
        if (it == m_builtin.constEnd())
            return std::nullopt;
        return *it;
    }

    /// The module's text, else the built-in one, else none.
    std::optional<QString> Find(const Key& key) const
    {
        {
            std::shared_lock lock(m_lock);
            if (m_lookup) {
                if (std::optional<QString> text = m_lookup(key))
                    return text;
            }
        }
        return Builtin(key);
    }

    /// An empty lookup returns to the built-in texts.
    void SetLookup(Lookup lookup)
    {
        std::unique_lock lock(m_lock);
        m_lookup = std::move(lookup);
    }

    /// Every key of the built-in texts, in ascending order.
    std::vector<Key> BuiltinKeys() const
    {
        std::vector<Key> keys(m_builtin.keyBegin(), m_builtin.keyEnd());
        std::sort(keys.begin(), keys.end());
        return keys;
    }

private:
    const QHash<Key, QString> m_builtin;
    mutable std::shared_mutex m_lock;
    Lookup m_lookup;
};

/// A key of two numbers: a dialog and its control, a menu and its item.
using PairKey = std::pair<int, int>;

/// The built-in texts of a table of entries { first number, second number, UTF-8 text }.
template <class Entry, std::size_t N>
QHash<PairKey, QString> PairKeyedTexts(const Entry (&entries)[N])
{
    QHash<PairKey, QString> texts;
    texts.reserve(static_cast<qsizetype>(N));
    for (const Entry& e : entries)
        texts.insert({e.first, e.second}, QString::fromUtf8(e.text));
    return texts;
}

/// The lookup of a table keyed by two numbers made from one that takes them apart; an empty
/// function gives an empty lookup.
inline TextTable<PairKey>::Lookup
PairKeyedLookup(std::function<std::optional<QString>(int, int)> lookup)
{
    if (!lookup)
        return {};
    return
        [lookup = std::move(lookup)](const PairKey& key) { return lookup(key.first, key.second); };
}
