// SPDX-License-Identifier: GPL-3.0-or-later
// The large-stack thread: deep recursion fits, and a caller that gives up leaves a running call
// alone and a queued one unrun.
#include "LargeStackThread.h"

#include "Event.h"

#include <gtest/gtest.h>

namespace {

using Clock = LargeStackThread::Clock;

// Recurses depth times with a buffer of its own in each frame, read after the inner call so
// that the compiler keeps every frame; returns depth.
int Recurse(int depth)
{
    volatile char frame[2048];
    frame[depth % 2048] = 1;
    if (depth == 0)
        return 0;
    const int below = Recurse(depth - 1);
    return below + frame[depth % 2048];
}

TEST(LargeStackThread, HoldsARecursionAnOrdinaryStackDoesNot)
{
    // Over 2 KiB a level: 32 MiB, far beyond an ordinary thread's 8 MiB (few levels, as the
    // thread sanitizer keeps a call stack of its own of limited depth).
    LargeStackThread thread(std::size_t(64) << 20);
    int result = -1;
    ASSERT_TRUE(thread.Run([&](const std::atomic<bool>&) { result = Recurse(16000); },
                           Clock::now() + std::chrono::minutes(1)));
    EXPECT_EQ(result, 16000);
}

TEST(LargeStackThread, ACallerThatGivesUpLeavesTheCallAlone)
{
    LargeStackThread thread(std::size_t(1) << 20);
    Event release(Event::Mode::ManualReset, false);
    auto started = std::make_shared<std::atomic<bool>>(false);
    auto sawAbandoned = std::make_shared<std::atomic<bool>>(false);
    auto queuedRan = std::make_shared<std::atomic<bool>>(false);

    // A call stuck until released: its caller's deadline passes. (Under load the thread may
    // not have started it by then, and then it is dropped: it is asked again until it starts.)
    while (!started->load()) {
        EXPECT_FALSE(thread.Run(
            [&release, started, sawAbandoned](const std::atomic<bool>& abandoned) {
                *started = true;
                release.Wait();
                *sawAbandoned = abandoned.load();
            },
            Clock::now() + std::chrono::milliseconds(20)));
    }
    // A call queued behind it whose caller gives up before it starts never runs.
    EXPECT_FALSE(thread.Run([queuedRan](const std::atomic<bool>&) { *queuedRan = true; },
                            Clock::now() + std::chrono::milliseconds(20)));

    release.Set();
    // Later calls run as usual, after the stuck one has ended.
    bool ran = false;
    EXPECT_TRUE(thread.Run([&](const std::atomic<bool>&) { ran = true; },
                           Clock::now() + std::chrono::minutes(1)));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(sawAbandoned->load());
    EXPECT_FALSE(queuedRan->load());
}

} // namespace
