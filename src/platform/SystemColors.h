// SPDX-License-Identifier: GPL-3.0-or-later
// The system colours of the drawing code, taken from the application palette.
#pragma once

#include "Geometry.h"

#include <QColor>

/// The system colours the program draws with.
enum class SysColor
{
    Window,
    WindowText,
    ButtonFace,
    ButtonShadow,
    ButtonHighlight,
    WindowFrame,
    Highlight,
    HighlightText,
    HotTracking,
    GrayText,
    InfoBackground,
    InfoText,
    Menu,
    MenuText,
    MenuHighlight,
};

/// The colour of the application palette's role for colour (active colour group). Main thread.
ColorRef GetSysColor(SysColor colour);
/// The same colour for a painter.
QColor GetSysQColor(SysColor colour);
