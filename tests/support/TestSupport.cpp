// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by every test executable.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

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
