// SPDX-License-Identifier: GPL-3.0-or-later
#include "Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Covers both modes of Event and waking a thread: an auto-reset event is used up by the wait that
// succeeds, a manual-reset one stays set until Reset.
TEST(Event, AutoResetLetsOneWaiterThroughPerSet)
{
    Event event(Event::Mode::AutoReset);
    event.Set();
    EXPECT_TRUE(event.WaitFor(0ms));
    EXPECT_FALSE(event.WaitFor(0ms));
    EXPECT_FALSE(event.IsSet());
}

TEST(Event, ManualResetStaysSignalledUntilReset)
{
    Event event(Event::Mode::ManualReset);
    event.Set();
    EXPECT_TRUE(event.WaitFor(0ms));
    EXPECT_TRUE(event.WaitFor(0ms));
    event.Reset();
    EXPECT_FALSE(event.WaitFor(0ms));
}

// Set may run before or after the waiter reaches Wait; the signal must hold in both orders, or
// join would never return.
TEST(Event, WakesAWaitingThread)
{
    Event event;
    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        event.Wait();
        woke = true;
    });
    event.Set();
    waiter.join();
    EXPECT_TRUE(woke);
}

} // namespace
