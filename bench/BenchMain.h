// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmark programs that open windows share around their own registrations.
#pragma once

#include "ThreadCounter.h"

#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace bench {

/// Windows of the benchmarks are offscreen unless another platform is asked for. Call before
/// the application object exists.
inline void UseOffscreenUnlessAsked()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
