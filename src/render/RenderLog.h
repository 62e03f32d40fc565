// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics category of rendering ("folioscope.render", debug output off by default).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRender)
