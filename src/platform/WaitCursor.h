// SPDX-License-Identifier: GPL-3.0-or-later
// The wait cursor while something slow runs on the window thread.
#pragma once

#include <qnamespace.h>

/// Shows the wait cursor over every window of the program while it lives, or another shape
/// (the busy cursor of work that leaves the program usable meanwhile). Main thread.
class WaitCursor
{
public:
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
