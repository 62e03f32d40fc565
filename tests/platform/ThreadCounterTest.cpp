// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThreadCounter.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Checks that waiting for the thread count lasts until it is back to zero. The count is shared by
// the whole process, so each test must balance its starts and ends to leave zero for the next.
TEST(ThreadCounter, WaitReturnsOnlyAfterTheLastWorkerEnded)
{
    ThreadStarted(); // the application's own count
    std::atomic<int> ended{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        // Counted before the thread exists, so the count can't reach zero while a worker is still
        // to run.
        ThreadStarted();
        workers.emplace_back([&ended, i] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * (i + 1)));
            ended.fetch_add(1);
            ThreadEnded();
        });
    }
    // Gives up the test's own count, leaving the workers', the last of which ends after about 80
    // ms.
    ThreadEnded();
    WaitForThreadsEnded();
    EXPECT_EQ(ended.load(), 4);
    for (std::thread& t : workers)
        t.join();
}

TEST(ThreadCounter, StartsRacingWithEndsNeverLeaveTheEventSetWhileCounted)
{
    ThreadStarted();
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([] {
            // Each pass moves the count up and down above the one still held, so it never reaches
            // zero.
            for (int n = 0; n < 2000; ++n) {
                ThreadStarted();
                ThreadEnded();
            }
        });
    }
    for (std::thread& t : workers)
        t.join();
    // The application's count is still held: a wait now must not return.
    std::atomic<bool> returned{false};
    std::thread waiter([&returned] {
        WaitForThreadsEnded();
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned.load());
    // The last count goes here, which must release the waiter or join would hang.
    ThreadEnded();
    waiter.join();
    EXPECT_TRUE(returned.load());
}

} // namespace
