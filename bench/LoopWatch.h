// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window thread's event loop was kept from running, for the benchmarks that
// measure stalls.
#pragma once

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <time.h>

namespace bench {

/// The longest time between two ticks of a 1 ms timer while it lives, on the clock and in the
/// window thread's own processor time (on a loaded machine the thread also waits for a
/// processor, which the clock counts and the thread's time does not).
class LoopWatch
{
public:
    using Clock = std::chrono::steady_clock;

    LoopWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            const Clock::duration busy = ThreadTime();
            m_longest = std::max(m_longest, now - m_last);
            m_longestBusy = std::max(m_longestBusy, busy - m_lastBusy);
            m_last = now;
            m_lastBusy = busy;
        });
        m_last = Clock::now();
        m_lastBusy = ThreadTime();
        m_timer.start();
    }
    double LongestMilliseconds() const { return Milliseconds(m_longest); }
    double LongestBusyMilliseconds() const { return Milliseconds(m_longestBusy); }

    /// The calling thread's processor time so far.
    static Clock::duration ThreadTime()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(now.tv_sec) +
                                                           std::chrono::nanoseconds(now.tv_nsec));
    }

private:
    static double Milliseconds(Clock::duration duration)
    {
        return std::chrono::duration<double, std::milli>(duration).count();
    }

    QTimer m_timer;
    Clock::time_point m_last;
    Clock::duration m_lastBusy{};
    Clock::duration m_longest{};
    Clock::duration m_longestBusy{};
};

} // namespace bench
