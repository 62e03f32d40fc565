// SPDX-License-Identifier: GPL-3.0-or-later
// The application's settings records.
#include "AppSettings.h"

#include <QLocale>

AppSettings::AppSettings()
{
    units = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? 2 : 0;
}

AppSettings& GetAppSettings()
{
    static AppSettings settings;
    return settings;
}
