// SPDX-License-Identifier: GPL-3.0-or-later
// Where the per-user settings store lives and how it is opened.
#include "SettingsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

std::unique_ptr<QSettings> OpenSettingsFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Create the file private before the first write: the store's atomic save keeps the
    // permissions of the file it replaces.
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.close();
        ProtectSettingsFile(path);
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

void ProtectSettingsFile(const QString& path)
{
    if (QFile::exists(path))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

int RemoveLeftoverSaveFiles(int minimumAgeSeconds)
{
    const QFileInfo store(SettingsFilePath());
    const QDir folder = store.absoluteDir();
    // The atomic save writes a temporary file named after the target with ".XXXXXX" replaced
    // by random letters (and digits in other versions of Qt), and renames it over the target at
    // the end. A name a person gives ("backup", "Backup", "BACKUP") has no capital after the
    // first letter or no small letter: such names are never taken for a leftover (about one
    // random name in twenty is not either, and stays).
    const QRegularExpression leftover(
        QStringLiteral("^%1\\.(?=[A-Za-z0-9]*[a-z])(?=[A-Za-z0-9]+[A-Z])[A-Za-z0-9]{6}$")
            .arg(QRegularExpression::escape(store.fileName())));
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-minimumAgeSeconds);
    int removed = 0;
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!leftover.match(name).hasMatch())
            continue;
        const QFileInfo file(folder.filePath(name));
        if (file.isSymLink() || !file.isFile() || file.lastModified().toUTC() > limit)
            continue;
        if (QFile::remove(file.filePath()))
            ++removed;
    }
    return removed;
}
