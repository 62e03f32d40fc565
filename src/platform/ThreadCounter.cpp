// SPDX-License-Identifier: GPL-3.0-or-later
// The count of running worker threads that the application waits for at exit.
#include "ThreadCounter.h"

#include "Event.h"

#include <mutex>

namespace {

struct Counter
{
    std::mutex lock; // taken before the event's lock
    int count = 0;
    // Signalled while the count is 0 or below; a manual event so that every waiter sees it.
    Event zero{Event::Mode::ManualReset, true};
};

Counter& TheCounter()
{
    static Counter counter;
    return counter;
}

} // namespace

void ThreadStarted()
{
    Counter& c = TheCounter();
    std::lock_guard guard(c.lock);
    // The event follows the count under the counter's lock, so a start racing with the last
    // end cannot leave it signalled while a worker runs.
    if (++c.count > 0)
        c.zero.Reset();
}

void ThreadEnded()
{
    Counter& c = TheCounter();
    std::lock_guard guard(c.lock);
    if (--c.count <= 0)
        c.zero.Set();
}

// The last worker signals the zero event while it still holds the counter's lock and is still
// inside Event::Set. Taking that lock once after the event lets the waiter go on only when the
// worker has let go of the counter: at exit the counter is destroyed right after the wait.
void WaitForThreadsEnded()
{
    Counter& c = TheCounter();
    c.zero.Wait();
    std::lock_guard guard(c.lock);
}

bool WaitForThreadsEndedFor(std::chrono::milliseconds timeout)
{
    Counter& c = TheCounter();
    if (!c.zero.WaitFor(timeout))
        return false;
    std::lock_guard guard(c.lock);
    return true;
}
