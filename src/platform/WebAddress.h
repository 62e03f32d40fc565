// SPDX-License-Identifier: GPL-3.0-or-later
// Opening web and mail addresses in the user's programs for them.
#pragma once

#include <QString>

/// Whether address is a web or mail address (http, https, ftp, mailto) with something after
/// its scheme.
bool IsWebAddress(const QString& address);

/// Opens address in the user's browser or mail program; anything that is not a web or mail
/// address (a local program, a script, another scheme) is not opened. Returns whether it was
/// handed over. Main thread.
bool OpenWebAddress(const QString& address);
