// SPDX-License-Identifier: GPL-3.0-or-later
// The wait cursor for as long as an object lives.
#pragma once

/// Shows the wait cursor over every window of the program from construction to destruction
/// (or End). Main thread.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    /// Ends the wait cursor before the object goes.
    void End();

private:
    bool m_shown = true;
};
