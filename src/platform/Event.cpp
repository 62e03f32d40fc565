// SPDX-License-Identifier: GPL-3.0-or-later
// A waitable event with auto-reset or manual-reset behaviour.
#include "Event.h"

// Builds a waitable event from a flag guarded by a mutex: Set raises it and wakes waiters, which
// sleep until it is up and then pass through TakeLocked.
void Event::Set()
{
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    if (m_manual)
        m_cv.notify_all();
    else
        m_cv.notify_one();
}

void Event::Reset()
{
    std::lock_guard lock(m_mutex);
    m_signalled = false;
}

// The caller must hold m_mutex, so that testing and clearing an auto-reset flag is one step.
bool Event::TakeLocked()
{
    if (!m_signalled)
        return false;
    if (!m_manual)
        m_signalled = false;
    return true;
}

void Event::Wait()
{
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_signalled; });
    TakeLocked();
}

bool Event::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    if (!m_cv.wait_for(lock, timeout, [this] { return m_signalled; }))
        return false;
    return TakeLocked();
}

bool Event::IsSet() const
{
    std::lock_guard lock(m_mutex);
    return m_signalled;
}
