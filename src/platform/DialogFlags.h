// SPDX-License-Identifier: GPL-3.0-or-later
// The window decorations of the program's fixed-size dialogs.
#pragma once

#include <Qt>

/// A dialog with a title and a close button, nothing to minimise or maximise: without the
/// customize hint X11 window managers add both buttons to every dialog.
constexpr Qt::WindowFlags kFixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                              Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                              Qt::WindowCloseButtonHint;
