// SPDX-License-Identifier: GPL-3.0-or-later
// The system colours the program paints with, taken from the application palette.
#include "SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

// Maps a desktop colour name to a group and role of the application palette and turns the
// palette's answer into a ColorRef. GetSystemQColor uses the same mapping and converts the result.
// The palette is asked anew on each call, so a changed palette shows at the next painting.
ColorRef GetSystemColor(SystemColor colour)
{
    const QPalette palette = QGuiApplication::palette();
    QPalette::ColorGroup group = QPalette::Active;
    // Active and Window are the starting values: a case sets only what it needs, and a value
    // without a case gets the window background.
    QPalette::ColorRole role = QPalette::Window;
    switch (colour) {
    case SystemColor::Window:
        role = QPalette::Base;
        break;
    case SystemColor::WindowText:
        role = QPalette::Text;
        break;
    case SystemColor::ButtonFace:
        role = QPalette::Button;
        break;
    case SystemColor::ButtonShadow:
        role = QPalette::Dark;
        break;
    case SystemColor::ButtonHighlight:
        role = QPalette::Light;
        break;
    case SystemColor::WindowFrame:
        role = QPalette::Shadow;
        break;
    case SystemColor::Highlight:
        role = QPalette::Highlight;
        break;
    case SystemColor::HighlightText:
        role = QPalette::HighlightedText;
        break;
    case SystemColor::HotLight:
        role = QPalette::Link;
        break;
    case SystemColor::GrayText:
        // Disabled text is the ordinary Text role in the Disabled group, so this case changes the
        // group too.
        group = QPalette::Disabled;
        role = QPalette::Text;
        break;
    case SystemColor::InfoBackground:
        role = QPalette::ToolTipBase;
        break;
    case SystemColor::InfoText:
        role = QPalette::ToolTipText;
        break;
    case SystemColor::Menu:
        role = QPalette::Window;
        break;
    case SystemColor::MenuText:
        role = QPalette::WindowText;
        break;
    case SystemColor::MenuHighlight:
        role = QPalette::Highlight;
        break;
    }
    const QColor c = palette.color(group, role);
    // Only red, green and blue are passed on; the palette colour's alpha is dropped.
    return MakeColor(c.red(), c.green(), c.blue());
}

QColor GetSystemQColor(SystemColor colour)
{
    return ToQColor(GetSystemColor(colour));
}
