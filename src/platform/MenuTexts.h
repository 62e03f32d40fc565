// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the program's menus by menu and item number: the built-in (Chinese) table,
// replaceable at run time by an interface language module.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

/// A menu text's key: the menu's number (128 no document open, 129 a document open, 131 the
/// page context menu) and the item's: its command's number, or a number below 0 for a popup
/// and for an item that repeats a command of the same menu with a text of its own.
using MenuTextKey = std::pair<int, int>;

/// The text of item of menu in the current interface language; an empty string when neither
/// the language module nor the built-in table has it.
QString MenuText(int menu, int item);

/// The built-in text of item of menu, whatever language is active.
std::optional<QString> BuiltinMenuText(int menu, int item);
/// The keys of every built-in menu text, in menu and item order.
std::vector<MenuTextKey> BuiltinMenuTextKeys();

/// The lookup of the active language module: returns the module's text of a menu item, or
/// none to fall back to the built-in table. An empty function returns to the built-in
/// language. Set on the main thread when the interface language changes.
using MenuTextLookup = std::function<std::optional<QString>(int menu, int item)>;
void SetMenuTextLookup(MenuTextLookup lookup);
