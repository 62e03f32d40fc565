// SPDX-License-Identifier: GPL-3.0-or-later
// Where the per-user settings store lives and how it is opened.
#include "SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <mutex>

namespace {

std::mutex g_pathLock;
QString g_overridePath;

} // namespace

QString SettingsFilePath()
{
    {
        std::lock_guard lock(g_pathLock);
        if (!g_overridePath.isEmpty())
            return g_overridePath;
    }
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/Brannock/Folioscope.conf");
}

void SetSettingsFilePath(const QString& path)
{
    std::lock_guard lock(g_pathLock);
    g_overridePath = path;
}

std::unique_ptr<QSettings> OpenSettingsFile()
{
    const QString path = SettingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Create the file private before the first write: the store's atomic save keeps the
    // permissions of the file it replaces.
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.close();
        ProtectSettingsFile();
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

void ProtectSettingsFile()
{
    const QString path = SettingsFilePath();
    if (QFile::exists(path))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
