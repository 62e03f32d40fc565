// SPDX-License-Identifier: GPL-3.0-or-later
// Where the per-user settings store lives and how it is opened.
#pragma once

#include <QString>

#include <memory>

class QSettings;

/// The settings file: $XDG_CONFIG_HOME/Brannock/Folioscope.conf (an INI file), unless a test
/// has chosen another path with SetSettingsFilePath.
QString SettingsFilePath();

/// Points the store at another file (tests); an empty path returns to the default.
void SetSettingsFilePath(const QString& path);

/// Opens the store. The file is made private to the user (mode 0600) when it is written.
std::unique_ptr<QSettings> OpenSettingsFile();

/// Makes the settings file private to the user; called after every write of the store.
void ProtectSettingsFile();
