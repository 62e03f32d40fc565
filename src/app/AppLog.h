// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics category of the application shell (off by default).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)
