// SPDX-License-Identifier: GPL-3.0-or-later
// The interface texts by number: the built-in (Chinese) table, replaceable at run time by an
// interface language module.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

/// The text of string id in the current interface language; an empty string when neither the
/// language module nor the built-in table has it.
QString LoadString(int id);

/// Whether string id exists in the current interface language (a module may lack strings that
/// the built-in table has, and the built-in table lacks some a module may have, e.g. 270).
bool HasString(int id);

/// The built-in text of string id, whatever language is active.
std::optional<QString> BuiltinString(int id);
/// The numbers of every built-in string, in ascending order.
std::vector<int> BuiltinStringIds();

/// The lookup of the active language module: returns the module's text of an id, or none to
/// fall back to the built-in table. An empty function returns to the built-in language.
/// Called on the main thread when the interface language changes.
using StringLookup = std::function<std::optional<QString>(int id)>;
void SetStringLookup(StringLookup lookup);

/// A command's status-bar text: the part of its string before the first line break.
QString CommandStatusText(int id);
/// A command's tooltip: the part of its string after the first line break (empty if none).
QString CommandTooltip(int id);

/// The items of a list text such as "无，实心，反色": separated by the ASCII comma or the
/// full-width one.
QStringList SplitListText(const QString& text);

/// format with its "%s", "%d" and "%u" replaced one by one, in order, by args (the rest stay as
/// they are). The printf-style texts of the string table are filled this way, so a language
/// module's text can never make the program read arguments it was not given.
QString FormatText(QString format, const QStringList& args);
