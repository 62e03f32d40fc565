// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the program's dialogs by dialog and control number: the built-in (Chinese)
// table, replaceable at run time by an interface language module.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

/// The control number of a dialog's caption. Static texts without a control number of their
/// own are numbered -1, -2, ... in the order the dialog shows them; OK is 1, cancel 2.
constexpr int kDialogCaption = 0;
constexpr int kDialogOk = 1;
constexpr int kDialogCancel = 2;

/// The text of control of dialog in the current interface language; an empty string when
/// neither the language module nor the built-in table has it.
QString DialogText(int dialog, int control);

/// A dialog text's key: the dialog's number and the control's.
using DialogTextKey = std::pair<int, int>;

/// The built-in text of control of dialog, whatever language is active.
std::optional<QString> BuiltinDialogText(int dialog, int control);
/// The keys of every built-in dialog text, in dialog and control order.
std::vector<DialogTextKey> BuiltinDialogTextKeys();

/// The lookup of the active language module: returns the module's text of a dialog control,
/// or none to fall back to the built-in table. An empty function returns to the built-in
/// language. Set on the main thread when the interface language changes.
using DialogTextLookup = std::function<std::optional<QString>(int dialog, int control)>;
void SetDialogTextLookup(DialogTextLookup lookup);
