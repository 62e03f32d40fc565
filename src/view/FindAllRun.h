// SPDX-License-Identifier: GPL-3.0-or-later
// A find all that runs in slices between the page view's other work.
#pragma once

#include "WaitCursor.h"

#include <QBasicTimer>
#include <string>

/// A find all in progress in a page view: what it looks for, the next page to search, how many
/// matches it has listed and whether it had to read page information (the layout is redone at
/// its end). The view drives it by a zero-interval timer: each tick searches the pages of about
/// 10 ms, so the window paints and takes input in between. Shows the busy cursor while it
/// lives. Main thread.
struct FindAllRun
{
    std::string needle; // as SearchNeedle makes it
    bool matchCase = false;
    int nextPage = 0;
    int found = 0;
    bool layoutChanged = false;
    QBasicTimer timer;
    WaitCursor cursor{Qt::BusyCursor};
};
