// SPDX-License-Identifier: GPL-3.0-or-later
// What interrupted saves of the settings file leave beside it is cleared; nothing else is.
#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Sets the last change of path (not of a link's target) to seconds ago.
void MakeOld(const QString& path, int seconds)
{
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

void MakeFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

TEST(SettingsFile, LeftoversOfInterruptedSavesAreRemovedAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString store = dir.filePath(QStringLiteral("Folioscope.conf"));
    SetSettingsFilePath(store);
    MakeFile(store);
    const QString foreign = dir.filePath(QStringLiteral("notes.txt"));
    MakeFile(foreign);

    struct Case
    {
        const char* name;
        bool old;
        bool removed;
    };
    const Case cases[] = {
        {"Folioscope.conf.aB3dE9", true, true}, // what a cut-short save leaves
        {"Folioscope.conf.XRrOaQ", true, true},
        {"Folioscope.conf.zZ9yY8", false, false}, // may be a save running right now
        {"Folioscope.conf.lock", true, false},    // the lock file has its own rules
        {"Folioscope.conf.backup", true, false},  // names people give
        {"Folioscope.conf.Backup", true, false},
        {"Folioscope.conf.BACKUP", true, false},
        {"Folioscope.conf.aB3dE", true, false},
        {"Folioscope.conf.aB3dE9.txt", true, false},
        {"Other.conf.aB3dE9", true, false},
        {"Folioscope.conf.a-3dE9", true, false},
    };
    for (const Case& c : cases) {
        MakeFile(dir.filePath(QString::fromLatin1(c.name)));
        if (c.old)
            MakeOld(dir.filePath(QString::fromLatin1(c.name)), 120);
    }
    // A folder and a link with a leftover's name are not files of a save.
    const QString folder = dir.filePath(QStringLiteral("Folioscope.conf.Dir123"));
    ASSERT_TRUE(QDir().mkdir(folder));
    MakeOld(folder, 120);
    const QString link = dir.filePath(QStringLiteral("Folioscope.conf.Lnk123"));
    ASSERT_TRUE(QFile::link(foreign, link));
    MakeOld(link, 120);
    MakeOld(foreign, 120);

    EXPECT_EQ(RemoveLeftoverSaveFiles(), 2);
    for (const Case& c : cases)
        EXPECT_EQ(QFile::exists(dir.filePath(QString::fromLatin1(c.name))), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFile::exists(foreign));
    EXPECT_TRUE(QFile::exists(store));
    SetSettingsFilePath(QString());
}
