// SPDX-License-Identifier: GPL-3.0-or-later
// The system colours from the application palette.
#include "SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QPalette::ColorRole RoleOf(SysColor colour)
{
    switch (colour) {
    case SysColor::Window:
        return QPalette::Base;
    case SysColor::WindowText:
        return QPalette::WindowText;
    case SysColor::ButtonFace:
        return QPalette::Button;
    case SysColor::ButtonShadow:
        return QPalette::Mid;
    case SysColor::ButtonHighlight:
        return QPalette::Light;
    case SysColor::WindowFrame:
        return QPalette::Shadow;
    case SysColor::Highlight:
        return QPalette::Highlight;
    case SysColor::HighlightText:
        return QPalette::HighlightedText;
    case SysColor::HotTracking:
        return QPalette::Link;
    case SysColor::GrayText:
        return QPalette::PlaceholderText;
    case SysColor::InfoBackground:
        return QPalette::ToolTipBase;
    case SysColor::InfoText:
        return QPalette::ToolTipText;
    case SysColor::Menu:
        return QPalette::Window;
    case SysColor::MenuText:
        return QPalette::WindowText;
    case SysColor::MenuHighlight:
        return QPalette::Highlight;
    }
    return QPalette::Window;
}

} // namespace

QColor GetSysQColor(SysColor colour)
{
    return QGuiApplication::palette().color(QPalette::Active, RoleOf(colour));
}

ColorRef GetSysColor(SysColor colour)
{
    const QColor c = GetSysQColor(colour);
    return MakeColor(c.red(), c.green(), c.blue());
}
