// SPDX-License-Identifier: GPL-3.0-or-later
// A thread of lower scheduling priority that carries out one task at a time for its owner.
#pragma once

#include "ThreadPriority.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

/// Runs its owner's tasks on a thread of its own at a lower priority, one at a time, while the
/// owner waits. A thread cannot make itself more urgent again once it has lowered its priority
/// (an ordinary user may not), so a thread that must stay at its own priority hands the work
/// that is to run lower to a runner. Tasks should take no lock that threads of higher priority
/// wait for: under load a thread of low priority may wait long for the processor while it holds
/// one. Owned by one thread, and used by one thread at a time.
class LowPriorityRunner
{
public:
    /// Starts the thread, which takes priority itself (lowering is always allowed).
    explicit LowPriorityRunner(const ThreadPriority& priority);
    /// Ends the thread.
    ~LowPriorityRunner();
    LowPriorityRunner(const LowPriorityRunner&) = delete;
    LowPriorityRunner& operator=(const LowPriorityRunner&) = delete;

    /// Carries out task on the runner's thread and returns when it is done; an exception it
    /// throws is thrown here.
    void Run(const std::function<void()>& task);

private:
    void Loop(ThreadPriority priority);

    std::mutex m_lock;
    std::condition_variable m_changed;
    const std::function<void()>* m_task = nullptr; // the task to carry out, until it is done
    std::exception_ptr m_error;                    // what the last task threw
    bool m_stop = false;
    std::thread m_thread;
};
