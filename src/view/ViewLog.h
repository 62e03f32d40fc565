// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics category of the page view ("folioscope.view", debug output off by default).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcView)
