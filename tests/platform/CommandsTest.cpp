// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"

#include <gtest/gtest.h>

#include <QAction>

namespace {

/// Handles one command and records what reached it.
class Target : public CommandTarget
{
public:
    explicit Target(int id) : m_id(id) {}
    bool OnCommand(int id) override
    {
        if (id != m_id)
            return false;
        ++executed;
        return true;
    }
    // Returning true claims the command even when it is unchecked; checked is a public field so
    // that a test can change the state between updates.
    bool OnUpdateCommand(int id, CommandState& state) override
    {
        if (id != m_id)
            return false;
        state.checked = checked;
        return true;
    }
    int executed = 0;
    bool checked = false;

private:
    int m_id;
};

TEST(Commands, RouteToTheFirstTargetThatHandlesThem)
{
    Target view(100), frame(101), app(100);
    // view and app both handle 100, so their order here decides that view runs it and app.executed
    // stays 0.
    SetCommandChain([&] { return std::vector<CommandTarget*>{&view, &frame, &app}; });
    EXPECT_TRUE(ExecuteCommand(100));
    EXPECT_TRUE(ExecuteCommand(101));
    EXPECT_FALSE(ExecuteCommand(102));
    EXPECT_EQ(view.executed, 1);
    EXPECT_EQ(frame.executed, 1);
    EXPECT_EQ(app.executed, 0);

    // Unhandled commands are disabled; handled ones show their target's state.
    QAction* handled = CommandAction(100);
    QAction* unhandled = CommandAction(102);
    view.checked = true;
    UpdateCommandStates();
    EXPECT_TRUE(handled->isEnabled());
    EXPECT_TRUE(handled->isChecked());
    EXPECT_FALSE(unhandled->isEnabled());

    // Triggering the action goes through the same chain as ExecuteCommand, taking view's count
    // from 1 to 2.
    handled->trigger();
    EXPECT_EQ(view.executed, 2);
    // The chain's function refers to this test's local targets, so it must be dropped before they
    // are destroyed.
    SetCommandChain({});
}

} // namespace
