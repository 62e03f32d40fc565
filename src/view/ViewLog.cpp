// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics category of the page view ("folioscope.view", debug output off by default).
#include "ViewLog.h"

Q_LOGGING_CATEGORY(lcView, "folioscope.view", QtWarningMsg)
