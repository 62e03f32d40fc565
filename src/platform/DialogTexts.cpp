// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the program's dialogs.
#include "DialogTexts.h"

#include <QHash>

namespace {

struct BuiltinEntry
{
    int dialog;
    int control;
    const char* text; // UTF-8
};

constexpr BuiltinEntry kBuiltinDialogTexts[] = {
#include "BuiltinDialogTexts.inc"
};

using Key = std::pair<int, int>;

const QHash<Key, QString>& BuiltinTable()
{
    static const QHash<Key, QString> table = [] {
        QHash<Key, QString> t;
        t.reserve(static_cast<qsizetype>(std::size(kBuiltinDialogTexts)));
        for (const BuiltinEntry& e : kBuiltinDialogTexts)
            t.insert({e.dialog, e.control}, QString::fromUtf8(e.text));
        return t;
    }();
    return table;
}

// Dialogs are made on the main thread only, where the lookup is replaced as well.
DialogTextLookup g_lookup;

} // namespace

std::optional<QString> BuiltinDialogText(int dialog, int control)
{
    const auto& table = BuiltinTable();
    const auto it = table.constFind({dialog, control});
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

QString DialogText(int dialog, int control)
{
    if (g_lookup) {
        if (std::optional<QString> text = g_lookup(dialog, control))
            return *text;
    }
    return BuiltinDialogText(dialog, control).value_or(QString());
}

void SetDialogTextLookup(DialogTextLookup lookup)
{
    g_lookup = std::move(lookup);
}
