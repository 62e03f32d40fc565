// SPDX-License-Identifier: GPL-3.0-or-later
// The count of running worker threads that the application waits for at exit.
#pragma once

// Render and thumbnail workers count themselves here while they run, and the application
// holds one count of its own from the end of its start-up until its shutdown, so the count
// reaches 0 only once the application has let go and every worker has ended.
//
// Locks: the counter's lock is taken before the zero event's own lock.

#include <chrono>

/// Raises the count by 1. Any thread: a worker calls it first thing on its own thread.
void ThreadStarted();

/// Lowers the count by 1 and signals the zero event when it drops to 0 or below. Any thread:
/// a worker calls it as the last thing it does.
void ThreadEnded();

/// Waits without a time limit until the count is 0 or below (returns at once if it is).
void WaitForThreadsEnded();

/// As WaitForThreadsEnded, for at most timeout; returns whether the count is 0 or below.
bool WaitForThreadsEndedFor(std::chrono::milliseconds timeout);
