// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by every test executable.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sys/stat.h>

namespace test {

QString FixturePath(const QString& name)
{
    return QDir(QStringLiteral(FOLIOSCOPE_FIXTURE_DIR)).absoluteFilePath(name);
}

QString RealDocumentPath(const QString& name)
{
    const QString path = QStringLiteral("/usr/share/doc/libdjvulibre-dev/") + name;
    return QFileInfo::exists(path) ? path : QString();
}

QString TemporaryHome()
{
    return qEnvironmentVariable("HOME");
}

void UseTemporaryHome(const QString& root)
{
    for (const char* sub : {"config", "data", "cache", "runtime", "work", "share"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    ::chmod(QFile::encodeName(root + QStringLiteral("/runtime")).constData(), 0700);
    qputenv("HOME", QFile::encodeName(root));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + QStringLiteral("/runtime")));
    // The first data folder is the one for all users (dictionaries go there); the system's
    // folders stay behind it.
    const QByteArray system = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS",
            QFile::encodeName(root + QStringLiteral("/share")) + ':' +
                (system.isEmpty() ? QByteArray("/usr/local/share:/usr/share") : system));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeout.count())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

} // namespace test
