// SPDX-License-Identifier: GPL-3.0-or-later
// Scheduling priorities of the program's threads.
#pragma once

/// A thread's scheduling priority as Linux expresses it: the idle class, or the normal class
/// with a nice value (lower is more urgent).
struct ThreadPriority
{
    bool idle = false;
    int nice = 0;

    bool operator==(const ThreadPriority&) const = default;

    static ThreadPriority BelowNormal() { return {false, 10}; }
    static ThreadPriority Idle() { return {true, 19}; }
};

/// The kernel's id of the calling thread (usable from other threads).
int CurrentThreadId();

/// The priority of thread tid (a CurrentThreadId value).
ThreadPriority GetThreadPriority(int tid);

/// The calling thread takes the priority (below normal for workers, idle for background
/// work); returns false when the system refuses (an unprivileged process may not make a thread
/// more urgent than its limit allows, which is normally its own priority: a lowered priority
/// stays). Best effort by design: callers carry on either way.
bool SetCurrentThreadPriority(const ThreadPriority& priority);
