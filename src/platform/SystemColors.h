// SPDX-License-Identifier: GPL-3.0-or-later
// The system colours the program paints with, taken from the application palette.
#pragma once

#include "Geometry.h"

/// The colours of the desktop's colour scheme that windows paint with.
enum class SystemColor
{
    Window, // background of documents and lists
    WindowText,
    ButtonFace, // background of dialogs, bars and frames
    ButtonShadow,
    ButtonHighlight,
    WindowFrame, // thin frame lines around windows and pages
    Highlight,   // selected items
    HighlightText,
    HotLight,       // hot-tracked items and links
    GrayText,       // disabled text
    InfoBackground, // tooltips
    InfoText,
    Menu,
    MenuText,
    MenuHighlight,
};

/// The current colour of colour, from the application palette (active colour group). Main
/// thread.
ColorRef GetSystemColor(SystemColor colour);
/// The same as Qt's colour, for painting with it.
QColor GetSystemQColor(SystemColor colour);
