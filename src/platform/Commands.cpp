// SPDX-License-Identifier: GPL-3.0-or-later
// Commands by number: the action registry and the routing chain.
#include "Commands.h"

#include "StringTable.h"

#include <QAction>

#include <algorithm>
#include <map>
#include <memory>

namespace {

CommandChain g_chain;
std::vector<CommandTarget*> g_owners; // of open popup menus, the latest last

/// The owners of open menus, the latest first, then the chain.
std::vector<CommandTarget*> Targets()
{
    std::vector<CommandTarget*> targets(g_owners.rbegin(), g_owners.rend());
    if (g_chain) {
        for (CommandTarget* target : g_chain())
            targets.push_back(target);
    }
    return targets;
}

// Actions live for the run; they are parented to no widget so that menus of either language
// and the full-screen window can share them.
std::map<int, std::unique_ptr<QAction>>& Registry()
{
    static std::map<int, std::unique_ptr<QAction>> registry;
    return registry;
}

void ApplyTexts(QAction* action, int id)
{
    action->setStatusTip(CommandStatusText(id));
    const QString tooltip = CommandTooltip(id);
    action->setToolTip(tooltip.isEmpty() ? CommandStatusText(id) : tooltip);
}

} // namespace

void SetCommandChain(CommandChain chain)
{
    g_chain = std::move(chain);
}

CommandOwnerScope::CommandOwnerScope(CommandTarget* target) : m_target(target)
{
    g_owners.push_back(target);
}

CommandOwnerScope::~CommandOwnerScope()
{
    const auto it = std::find(g_owners.rbegin(), g_owners.rend(), m_target);
    if (it != g_owners.rend())
        g_owners.erase(std::next(it).base());
}

bool ExecuteCommand(int id)
{
    // The chain is taken anew for the command: a handler may close the window it belongs to.
    for (CommandTarget* target : Targets()) {
        if (target && target->OnCommand(id))
            return true;
    }
    return false;
}

CommandState QueryCommandState(int id)
{
    CommandState state;
    for (CommandTarget* target : Targets()) {
        if (target && target->OnUpdateCommand(id, state))
            return state;
    }
    state.enabled = false;
    return state;
}

QAction* CommandAction(int id)
{
    auto& registry = Registry();
    auto it = registry.find(id);
    if (it != registry.end())
        return it->second.get();
    auto action = std::make_unique<QAction>();
    action->setData(id);
    ApplyTexts(action.get(), id);
    QObject::connect(action.get(), &QAction::triggered, [id] { ExecuteCommand(id); });
    return registry.emplace(id, std::move(action)).first->second.get();
}

std::vector<int> KnownCommands()
{
    std::vector<int> ids;
    for (const auto& entry : Registry())
        ids.push_back(entry.first);
    return ids;
}

void UpdateCommandStates()
{
    for (const auto& [id, action] : Registry()) {
        const CommandState state = QueryCommandState(id);
        action->setEnabled(state.enabled);
        if (state.checked && !action->isCheckable())
            action->setCheckable(true);
        if (action->isCheckable())
            action->setChecked(state.checked);
        if (state.text)
            action->setText(*state.text);
    }
}

void ReloadCommandTexts()
{
    for (const auto& [id, action] : Registry())
        ApplyTexts(action.get(), id);
}
