// SPDX-License-Identifier: GPL-3.0-or-later
// The menus 128 (no document open) and 129 (a document open), the page context menu of menu
// 131 and accelerator table 128, built in code from command numbers and the menu texts.
#pragma once

#include <QString>
#include <vector>

class QKeyEvent;
class QMenu;
class QWidget;

/// The menu resources, as the menu texts number them.
constexpr int kNoDocumentMenu = 128;
constexpr int kDocumentMenu = 129;
constexpr int kPageMenu = 131;

/// The top-level popups of the two menu resources, owned by the widget they were built for.
struct BuiltMenus
{
    std::vector<QMenu*> noDocument; // menu 128
    std::vector<QMenu*> document;   // menu 129
};

/// Builds both menus as popups owned by parent, with the menu texts of the interface language
/// now active. Items are the commands' shared actions, whose texts are set here; where one command
/// appears with two texts (full screen in View and in Window), the second item is a stand-in that
/// carries out the same command and follows the shared action's state.
BuiltMenus BuildMenus(QWidget* parent);

/// Gives the commands of accelerator table 128 their keys and adds their actions to window, so
/// the keys work wherever its keyboard focus is and whichever menu is shown.
void ApplyAccelerators(QWidget* window);

/// The command of accelerator table 128 that a key of the numeric keypad with Ctrl (and Shift)
/// gives, or 0. The keypad's keys are looked up from the key events themselves, as the window
/// system's shortcut matching does not tell them from the main keyboard's (X11 leaves the
/// keypad out), so Ctrl+Shift with the keypad's plus turns the page while the main keyboard's
/// plus with Shift zooms in.
int KeypadAccelerator(const QKeyEvent& event);

/// Popup 0 of menu 131, the page context menu, owned by parent. Its items are actions of their
/// own carrying their command numbers as data, enabled as their commands are now; choosing one
/// does nothing by itself: whoever shows the menu carries out the command chosen.
QMenu* BuildPageMenu(QWidget* parent);

/// The text of the recent-file placeholder item (57616) of menu while the list is empty.
QString RecentFilesPlaceholderText(int menu);

/// Every popup below menu (itself included), depth first.
std::vector<QMenu*> AllPopups(QMenu* menu);

/// Puts the item of command id, with text, right after the item of command anchor in every
/// popup of menus that holds anchor, while present; takes it out of them otherwise. For the items
/// that come and go with what is known (the dictionary toolbar's, the install command's).
void PlaceMenuItem(const BuiltMenus& menus, int anchor, int id, bool present, const QString& text);
