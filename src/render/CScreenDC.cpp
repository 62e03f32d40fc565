// SPDX-License-Identifier: GPL-3.0-or-later
// The whole display as a reference for resolutions.
#include "CScreenDC.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

// Reads the primary screen's logical dots per inch on each call and rounds them to the nearest
// whole number, so 95.6 gives 96; without a screen the fixed default is returned.
constexpr int kDefaultDpi = 96;

const QScreen* PrimaryScreen()
{
    // The cast gives null both without an application object and with a console-only one, so the
    // screen is asked for only when a GUI application exists.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::primaryScreen()
               : nullptr;
}

} // namespace

int CScreenDC::GetLogicalDpiX() const
{
    const QScreen* screen = PrimaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchX())) : kDefaultDpi;
}

int CScreenDC::GetLogicalDpiY() const
{
    const QScreen* screen = PrimaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : kDefaultDpi;
}
