// SPDX-License-Identifier: GPL-3.0-or-later
// A thread with a stack of a chosen size that runs calls for other threads, one at a time.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

class QThread;

/// Runs calls on a thread of its own whose stack is as large as asked for: for work inside a
/// library that recurses as deep as its input nests (a parser we cannot change), which would
/// overflow an ordinary thread's stack. Callers wait for their call with a deadline; a call
/// whose caller gave up before it started is dropped, one that already runs goes on alone.
/// Thread-safe.
class LargeStackThread
{
public:
    using Clock = std::chrono::steady_clock;
    /// A call. It owns what it uses (it may outlive its caller's wait); abandoned is set once
    /// the caller has stopped waiting for it.
    using Call = std::function<void(const std::atomic<bool>& abandoned)>;

    explicit LargeStackThread(std::size_t stackBytes);
    /// Ends the thread after the call it runs. A call that does not end within a second is
    /// left running, and the thread with it.
    ~LargeStackThread();
    LargeStackThread(const LargeStackThread&) = delete;
    LargeStackThread& operator=(const LargeStackThread&) = delete;

    /// Runs call on the thread and waits for its end until deadline; whether it ended in time.
    bool Run(Call call, Clock::time_point deadline);

private:
    struct State;
    std::shared_ptr<State> m_state;
    QThread* m_thread;
};
