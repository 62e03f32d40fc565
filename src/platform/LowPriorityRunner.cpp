// SPDX-License-Identifier: GPL-3.0-or-later
// A thread of lower scheduling priority that carries out one task at a time for its owner.
#include "LowPriorityRunner.h"

#include <utility>

// Passes a pointer to the caller's task to one worker thread and blocks the caller until the
// worker sets that pointer back to null. One mutex guards the pointer, the error and the stop
// flag, and one condition variable signals in both directions.
LowPriorityRunner::LowPriorityRunner(const ThreadPriority& priority)
    : m_thread(&LowPriorityRunner::Loop, this, priority)
{
}

LowPriorityRunner::~LowPriorityRunner()
{
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void LowPriorityRunner::Run(const std::function<void()>& task)
{
    std::unique_lock lock(m_lock);
    // Storing the address is enough: this call cannot return, and so end the task's lifetime,
    // before Loop has cleared it.
    m_task = &task;
    m_error = nullptr;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_task == nullptr; });
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
}

// The runner's thread.
void LowPriorityRunner::Loop(ThreadPriority priority)
{
    SetCurrentThreadPriority(priority);
    std::unique_lock lock(m_lock);
    while (true) {
        m_changed.wait(lock, [this] { return m_task != nullptr || m_stop; });
        if (m_stop)
            return;
        const std::function<void()>* task = m_task;
        lock.unlock();
        std::exception_ptr error;
        // An exception leaving a thread's function would terminate the program, so it is kept for
        // Run to rethrow.
        try {
            (*task)();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        m_error = error;
        m_task = nullptr;
        m_changed.notify_all();
    }
}
