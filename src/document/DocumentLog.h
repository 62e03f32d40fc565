// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics category of the document model (off by default: QT_LOGGING_RULES enables it).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDocument)
