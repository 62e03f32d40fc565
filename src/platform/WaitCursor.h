// SPDX-License-Identifier: GPL-3.0-or-later
// The wait cursor while something slow runs on the window thread.
#pragma once

/// Shows the wait cursor over every window of the program while it lives. Main thread.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
