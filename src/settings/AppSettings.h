// SPDX-License-Identifier: GPL-3.0-or-later
// The application's settings records, as the settings store keeps them.
#pragma once

#include "DisplaySettings.h"
#include "DocumentSettings.h"
#include "PrintSettings.h"

#include <QString>
#include <QStringList>

/// Every stored option of the application, with its default. The application object owns
/// the one instance (GetAppSettings); the other subsystems read and change its fields
/// directly on the main thread and hand copies of what workers need to their jobs.
struct AppSettings
{
    // "Display"
    int left = 50, top = 50, width = 700, height = 500;
    bool maximized = false;
    bool childMaximized = true;
    bool toolbar = true;      // stored as "toobar"
    bool statusBar = true;
    bool dictionaryBar = true;
    int zoomType = ZoomFitPage;
    double zoom = 100.0;
    int layout = Continuous;
    bool firstPageAlone = true;
    int displayMode = 0;      // stored as "mode": the mouse tool new views start with (0 hand)
    bool navHidden = false;
    bool navCollapsed = false;
    int navWidth = 200;
    int units = 0;            // 0 cm, 1 mm, 2 in; the default follows the user's locale

    // "Settings"
    bool assocs = false;
    bool genAllThumbs = true;
    bool fullscreenClicks = true;
    bool fullscreenHideScroll = true;
    bool warnCloseMultiple = false;
    bool invertWheelZoom = false;
    bool closeOnEsc = false;
    bool wrapLongBookmarks = true;
    bool restoreView = true;
    bool dblclkCopy = false;
    bool splitterView = false;
    int language = 1033;
    bool languageStored = false; // not stored: whether the store held a readable "language"
    QString version;          // the version that last ran
    bool matchCase = false;
    int currentLanguageGroup = -1;
    int currentDictionary = -1;
    QString dictionaryLocation;
    int dictionaryChoice = 0;

    // "Search History" (at most 15 entries) and the text of the find box.
    QStringList searchHistory;
    QString findText;

    int settingsPage = 0; // not stored: the settings dialog's last page

    // The further records of the application object.
    DisplaySettings displaySettings; // "Display"
    PrintSettings printSettings;     // "Print"
    Annotation annoTemplate;         // "Annotations": the look of new highlights

    AppSettings();
};

/// The application's one settings record (main thread).
AppSettings& GetAppSettings();
