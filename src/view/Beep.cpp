// SPDX-License-Identifier: GPL-3.0-or-later
// The system's default beep.
#include "Beep.h"

#include <QApplication>

namespace {

int g_beeps = 0;

} // namespace

void Beep()
{
    ++g_beeps;
    QApplication::beep();
}

int BeepCount()
{
    return g_beeps;
}
