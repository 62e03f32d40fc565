// SPDX-License-Identifier: GPL-3.0-or-later
// The system's default beep.
#pragma once

/// Sounds the default beep of the desktop. Main thread.
void Beep();
/// How many times the program has beeped in this run (where no sound can be heard, as in the
/// tests, this is what tells).
int BeepCount();
