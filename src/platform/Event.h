// SPDX-License-Identifier: GPL-3.0-or-later
// A waitable event with auto-reset or manual-reset behaviour, for worker threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

/// An event that threads wait on. An auto-reset event lets exactly one waiter through per Set
/// and becomes unsignalled again; a manual-reset event stays signalled until Reset.
class Event
{
public:
    enum class Mode { AutoReset, ManualReset };

    explicit Event(Mode mode = Mode::AutoReset, bool signalled = false)
        : m_manual(mode == Mode::ManualReset), m_signalled(signalled) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    /// Waits until the event is signalled (and resets it when auto-reset).
    void Wait();
    /// As Wait, for at most timeout; returns whether the event was signalled.
    bool WaitFor(std::chrono::milliseconds timeout);
    /// Whether the event is signalled now, without waiting or resetting it.
    bool IsSet() const;

private:
    bool TakeLocked();

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    const bool m_manual;
    bool m_signalled;
};
