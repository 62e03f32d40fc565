// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the program's dialogs.
#include "DialogTexts.h"

#include "TextTable.h"

namespace {

// Keeps one table of dialog texts, keyed by dialog and control number together, that all the
// functions here go through. It is built from the compiled-in entries on first use.
struct BuiltinEntry
{
    int first;  // dialog
    int second; // control
    const char* text;
};

constexpr BuiltinEntry kBuiltinDialogTexts[] = {
#include "BuiltinDialogTexts.inc"
};

TextTable<PairKey>& Table()
{
    static TextTable<PairKey> table(PairKeyedTexts(kBuiltinDialogTexts));
    return table;
}

} // namespace

std::optional<QString> BuiltinDialogText(int dialog, int control)
{
    return Table().Builtin({dialog, control});
}

std::vector<DialogTextKey> BuiltinDialogTextKeys()
{
    return Table().BuiltinKeys();
}

QString DialogText(int dialog, int control)
{
    // A text found nowhere becomes an empty string, so callers cannot tell it from a text that is
    // empty.
    return Table().Find({dialog, control}).value_or(QString());
}

void SetDialogTextLookup(DialogTextLookup lookup)
{
    Table().SetLookup(PairKeyedLookup(std::move(lookup)));
}
