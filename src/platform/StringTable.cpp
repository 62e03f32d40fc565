// SPDX-License-Identifier: GPL-3.0-or-later
// The interface texts by number.
#include "StringTable.h"

#include <QHash>
#include <mutex>
#include <shared_mutex>

namespace {

struct BuiltinEntry
{
    int id;
    const char* text; // UTF-8
};

// The built-in table, generated from the texts the program ships with.
constexpr BuiltinEntry kBuiltinStrings[] = {
#include "BuiltinStrings.inc"
};

const QHash<int, QString>& BuiltinTable()
{
    static const QHash<int, QString> table = [] {
        QHash<int, QString> t;
        t.reserve(static_cast<qsizetype>(std::size(kBuiltinStrings)));
        for (const BuiltinEntry& e : kBuiltinStrings)
            t.insert(e.id, QString::fromUtf8(e.text));
        return t;
    }();
    return table;
}

// Strings are read from worker threads too (message texts of failed jobs), while the lookup is
// replaced on the main thread.
std::shared_mutex g_lookupLock;
StringLookup g_lookup;

std::optional<QString> Lookup(int id)
{
    {
        std::shared_lock lock(g_lookupLock);
        if (g_lookup) {
            if (std::optional<QString> text = g_lookup(id))
                return text;
        }
    }
    return BuiltinString(id);
}

} // namespace

std::optional<QString> BuiltinString(int id)
{
    const auto& table = BuiltinTable();
    const auto it = table.constFind(id);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

QString LoadString(int id)
{
    return Lookup(id).value_or(QString());
}

bool HasString(int id)
{
    return Lookup(id).has_value();
}

void SetStringLookup(StringLookup lookup)
{
    std::unique_lock lock(g_lookupLock);
    g_lookup = std::move(lookup);
}

QString CommandStatusText(int id)
{
    const QString text = LoadString(id);
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
    return lineBreak < 0 ? text : text.left(lineBreak);
}

QString CommandTooltip(int id)
{
    const QString text = LoadString(id);
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
    return lineBreak < 0 ? QString() : text.mid(lineBreak + 1);
}

QString FormatText(QString format, const QStringList& args)
{
    qsizetype from = 0;
    for (const QString& arg : args) {
        qsizetype at = from;
        while ((at = format.indexOf(QLatin1Char('%'), at)) >= 0 && at + 1 < format.size()) {
            const QChar kind = format[at + 1];
            if (kind == QLatin1Char('s') || kind == QLatin1Char('d') || kind == QLatin1Char('u'))
                break;
            at += kind == QLatin1Char('%') ? 2 : 1;
        }
        if (at < 0 || at + 1 >= format.size())
            break;
        format.replace(at, 2, arg);
        from = at + arg.size();
    }
    return format;
}
