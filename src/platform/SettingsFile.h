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

/// Opens the store (the file at path, by default SettingsFilePath()). A missing file is made
/// empty and private to the user (mode 0600) first: the atomic save keeps the permissions of
/// the file it replaces.
std::unique_ptr<QSettings> OpenSettingsFile(const QString& path = SettingsFilePath());

/// Makes the settings file private to the user; called after every write of the store.
void ProtectSettingsFile(const QString& path = SettingsFilePath());

/// Removes what interrupted atomic saves of the settings file left beside it: regular files
/// named after the store with a six-letter random suffix ("Folioscope.conf.aRbQxZ"), last
/// changed at least minimumAgeSeconds ago (a younger one may belong to a save that is still
/// running in another program). Nothing else in the folder is touched. Returns how many were
/// removed.
int RemoveLeftoverSaveFiles(int minimumAgeSeconds = 60);
