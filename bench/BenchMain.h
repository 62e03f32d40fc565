// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmark programs that open windows share around their own registrations.
#pragma once

#include "ThreadCounter.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

namespace bench {

/// Windows of the benchmarks are offscreen unless another platform is asked for. Call before
/// the application object exists.
inline void UseOffscreenUnlessAsked()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

/// Makes name, unless it is there, as a copy of the test document fixture edited by the
/// djvused script that write writes (kept beside it as name.dsed).
inline bool MakeEditedFixture(const QString& name, const QString& fixture,
                              const std::function<void(QTextStream&)>& write)
{
    if (QFileInfo::exists(name))
        return true;
    if (!QFile::copy(QStringLiteral(FOLIOSCOPE_FIXTURE_DIR) + u'/' + fixture, name))
        return false;
    QFile script(name + QStringLiteral(".dsed"));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&script);
    write(out);
    out.flush();
    script.close();
    std::fprintf(stderr, "making %s ...\n", qPrintable(name));
    return QProcess::execute(QStringLiteral("djvused"), {QStringLiteral("-f"), script.fileName(),
                                                         QStringLiteral("-s"), name}) == 0;
}

/// Runs the registered benchmarks, then waits for the workers as the application does at exit.
inline int RunBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    WaitForThreadsEnded();
    return 0;
}

} // namespace bench
