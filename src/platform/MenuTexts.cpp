// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the program's menus.
#include "MenuTexts.h"

#include "TextTable.h"

namespace {

// Answers menu text queries from one shared table keyed by menu and item number, filled from the
// included entries; a lookup installed at run time goes into that same table.
struct BuiltinEntry
{
    int first;  // menu
    int second; // item
    const char* text;
};

constexpr BuiltinEntry kBuiltinMenuTexts[] = {
#include "BuiltinMenuTexts.inc"
};

TextTable<PairKey>& Table()
{
    // Built on the first call, which C++ makes safe even when threads race to it.
    static TextTable<PairKey> table(PairKeyedTexts(kBuiltinMenuTexts));
    return table;
}

} // namespace

QString MenuText(int menu, int item)
{
    return Table().Find({menu, item}).value_or(QString());
}

std::optional<QString> BuiltinMenuText(int menu, int item)
{
    return Table().Builtin({menu, item});
}

std::vector<MenuTextKey> BuiltinMenuTextKeys()
{
    return Table().BuiltinKeys();
}

void SetMenuTextLookup(MenuTextLookup lookup)
{
    Table().SetLookup(PairKeyedLookup(std::move(lookup)));
}
