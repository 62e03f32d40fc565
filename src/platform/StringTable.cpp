// SPDX-License-Identifier: GPL-3.0-or-later
// The interface texts by number.
#include "StringTable.h"

#include "TextTable.h"

namespace {

// Serves interface texts by number from one shared table, which lays a replaceable lookup over a
// fixed built-in list. Loading goes through the table's Find, while the Builtin functions pass the
// lookup by. The command functions split a loaded text at its first line break; FormatText and
// SplitListText work on texts handed to them.
struct BuiltinEntry
{
    int id;
    const char* text; // UTF-8
};

// The built-in table, generated from the texts the program ships with.
constexpr BuiltinEntry kBuiltinStrings[] = {
#include "BuiltinStrings.inc"
};

TextTable<int>& Table()
{
    // A function-local static is built on the first call, once even if several threads arrive
    // together, so no start-up order between files matters.
    static TextTable<int> table([] {
        QHash<int, QString> texts;
        texts.reserve(static_cast<qsizetype>(std::size(kBuiltinStrings)));
        for (const BuiltinEntry& e : kBuiltinStrings)
            texts.insert(e.id, QString::fromUtf8(e.text));
        return texts;
    }());
    return table;
}

} // namespace

std::optional<QString> BuiltinString(int id)
{
    return Table().Builtin(id);
}

std::vector<int> BuiltinStringIds()
{
    return Table().BuiltinKeys();
}

QString LoadString(int id)
{
    return Table().Find(id).value_or(QString());
}

bool HasString(int id)
{
    return Table().Find(id).has_value();
}

void SetStringLookup(StringLookup lookup)
{
    // An empty function of the other signature would wrap into a non-empty one.
    if (lookup)
        Table().SetLookup(std::move(lookup));
    else
        Table().SetLookup({});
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
    // The break itself is skipped, and later breaks stay in the tooltip.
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
            // "%%" is stepped over whole so that its second "%" cannot start a place holder: in
            // "%%s %d" the first one filled is "%d".
            at += kind == QLatin1Char('%') ? 2 : 1;
        }
        if (at < 0 || at + 1 >= format.size())
            break;
        format.replace(at, 2, arg);
        // The search goes on behind the inserted text, so an arg that itself contains "%s" is not
        // filled by the next arg.
        from = at + arg.size();
    }
    return format;
}

QStringList SplitListText(const QString& text)
{
    QString items = text;
    items.replace(QChar(0xFF0C), QLatin1Char(','));
    return items.split(QLatin1Char(','));
}
