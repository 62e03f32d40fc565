// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics category of rendering ("folioscope.render", debug output off by default).
#include "RenderLog.h"

Q_LOGGING_CATEGORY(lcRender, "folioscope.render", QtWarningMsg)
