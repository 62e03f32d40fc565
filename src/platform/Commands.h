// SPDX-License-Identifier: GPL-3.0-or-later
// Commands by number: one action object per command, routed along a chain of targets.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAction;

/// The state a command's menu items and buttons show, filled by the target that handles it.
struct CommandState
{
    bool enabled = true;
    bool checked = false;
    std::optional<QString> text; // replaces the item's text when set
};

/// Something that handles commands: a view, a document, a frame, the application.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;
    /// Carries out command id; false when this target does not handle it (routing goes on).
    virtual bool OnCommand(int id) = 0;
    /// Fills the state of command id; false when this target does not handle it. A command
    /// that no target of the chain handles is disabled.
    virtual bool OnUpdateCommand(int id, CommandState& state) = 0;
};

/// The chain a command travels, most specific target first (full-screen window or active view,
/// its document, its frame, the main frame, the application). Set by the main frame.
using CommandChain = std::function<std::vector<CommandTarget*>()>;
void SetCommandChain(CommandChain chain);

/// While it lives, target comes before the chain: the window that opened a popup menu gets
/// the menu's commands and their state queries first, as the platform routes a tracked menu's
/// commands to the window that owns it. Scopes nest; the latest comes first. Main thread.
class CommandOwnerScope
{
public:
    explicit CommandOwnerScope(CommandTarget* target);
    ~CommandOwnerScope();
    CommandOwnerScope(const CommandOwnerScope&) = delete;
    CommandOwnerScope& operator=(const CommandOwnerScope&) = delete;

private:
    CommandTarget* m_target;
};

/// Routes command id along the chain (after the owners of open menus); returns whether a
/// target handled it. Main thread.
bool ExecuteCommand(int id);

/// Asks the chain for the state of command id.
CommandState QueryCommandState(int id);

/// The one action of command id, made on first use: status tip and tooltip from the string of
/// the same number, triggering routes the command. Menus and toolbars share it; menu builders
/// set its text and shortcut. The action belongs to the registry and lives for the run.
QAction* CommandAction(int id);

/// Every action made so far, in command-number order.
std::vector<int> KnownCommands();

/// Refreshes enabled and checked state (and text, where a target sets one) of every action made
/// so far: the idle pass after input and posted events, and before a menu opens.
void UpdateCommandStates();

/// Re-reads every action's status tip and tooltip from the string table (language change).
void ReloadCommandTexts();
