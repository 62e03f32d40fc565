// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by every test executable.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cctype>
#include <sys/stat.h>
#include <unistd.h>

namespace test {

// Finds test documents, sets up the environment of a run, starts single tests in child processes
// and waits while events are pumped. Both public child runners go through RunChild, which starts
// this same executable with a filter and judges it by its exit and its output. UseTemporaryHome
// works through environment variables, which the child inherits.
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
    // mkpath leaves the folders' modes to the umask, so the runtime folder needs the chmod below
    // to be closed to other users.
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
    // An unset variable means the two standard folders, which must be spelled out once it is set:
    // an empty value becomes ROOT/share:/usr/local/share:/usr/share.
    qputenv("XDG_DATA_DIRS",
            QFile::encodeName(root + QStringLiteral("/share")) + ':' +
                (system.isEmpty() ? QByteArray("/usr/local/share:/usr/share") : system));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool IsSuperUser()
{
    return ::geteuid() == 0;
}

namespace {

::testing::AssertionResult RunChild(const QString& name,
                                    const std::vector<std::pair<QString, QString>>& environment,
                                    bool asOrdinaryUser)
{
    // The program's own path comes first, because setpriv expects the command to run after its
    // options.
    QStringList arguments{QCoreApplication::applicationFilePath(),
                          QStringLiteral("--gtest_also_run_disabled_tests"),
                          QStringLiteral("--gtest_filter=") + name};
    const bool otherUser = asOrdinaryUser && IsSuperUser();
    if (otherUser)
        arguments = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups")} +
                    arguments;
    // Under setpriv the path stays among the arguments; otherwise it is taken off the list and
    // becomes the program itself.
    const QString program = otherUser ? QStringLiteral("setpriv") : arguments.takeFirst();
    QProcessEnvironment added = QProcessEnvironment::systemEnvironment();
    for (const auto& [variable, value] : environment)
        added.insert(variable, value);
    QProcess child;
    child.setProcessEnvironment(added);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, arguments);
    // Five minutes. The wait also returns false when the program could not be started, so that
    // case ends in the same failure.
    if (!child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished();
        return ::testing::AssertionFailure() << "the child process did not finish";
    }
    const QString output = QString::fromUtf8(child.readAll());
    // Exit code 0 is not enough: a filter that matches nothing also exits with 0, and a skipped
    // test is not counted as passed. The summary line proves that one test ran and passed.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
        !output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        return ::testing::AssertionFailure() << output.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult RunChildTest(const QString& name,
                                        const std::vector<std::pair<QString, QString>>& environment)
{
    return RunChild(name, environment, false);
}

::testing::AssertionResult RunAsOrdinaryUser(const QString& name)
{
    // A folder every user may write to, for the child's temporary home.
    return RunChild(name, {{QStringLiteral("TMPDIR"), QStringLiteral("/tmp")}}, true);
}

std::string ParamName(std::string name)
{
    // Works byte by byte, so a letter of several UTF-8 bytes gives several underscores. The cast
    // matters because isalnum is undefined for negative values.
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before any event is processed, so one that already holds returns at
    // once. After the timeout it gets one last test, since the latest round of events may have
    // fulfilled it.
    while (!condition()) {
        if (timer.elapsed() > timeout.count())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns early when nothing is pending; the pause keeps the loop from
        // spinning.
        QThread::msleep(1);
    }
    return true;
}

} // namespace test
