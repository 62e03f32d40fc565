// SPDX-License-Identifier: GPL-3.0-or-later
// The handover of an awaited page's bitmap between a worker thread and the window thread.
#include "PageDeliverySlot.h"

#include <gtest/gtest.h>
#include <atomic>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = PageDeliverySlot::Clock;

std::unique_ptr<CDIB> MakeBitmap()
{
    return CDIB::Create(BitmapInfoHeader::Make(4, 4, 24));
}

/// Delivers a bitmap of page on a thread of its own; the future tells whether the slot took it.
std::future<bool> DeliverLater(PageDeliverySlot& slot, int page)
{
    return std::async(std::launch::async, [&slot, page] {
        std::unique_ptr<CDIB> bitmap = MakeBitmap();
        const bool taken = slot.Deliver(page, bitmap);
        // What the slot took is gone from here; anything else stays with the worker.
        EXPECT_EQ(bitmap == nullptr, taken);
        return taken;
    });
}

} // namespace

TEST(PageDeliverySlot, OnlyTheAwaitedPageIsHandedOver)
{
    PageDeliverySlot slot;
    std::unique_ptr<CDIB> bitmap = MakeBitmap();
    EXPECT_FALSE(slot.Deliver(2, bitmap));
    slot.Await(3);
    EXPECT_FALSE(slot.Deliver(2, bitmap));
    EXPECT_TRUE(bitmap);
    EXPECT_FALSE(slot.StopAwaiting());
}

TEST(PageDeliverySlot, TheWaitTakesTheDeliveryAndReleasesTheWorker)
{
    PageDeliverySlot slot;
    slot.Await(3);
    std::future<bool> worker = DeliverLater(slot, 3);
    std::optional<PageDeliverySlot::Delivery> delivery = slot.WaitForDelivery(Clock::now() + 60s);
    ASSERT_TRUE(delivery);
    EXPECT_EQ(delivery->page, 3);
    EXPECT_TRUE(delivery->bitmap);
    EXPECT_TRUE(worker.get());
    EXPECT_FALSE(slot.StopAwaiting());
}

TEST(PageDeliverySlot, AResultHandedOverAfterTheWaitIsTakenWhenTheWaitingEnds)
{
    PageDeliverySlot slot;
    slot.Await(1);
    EXPECT_FALSE(slot.WaitForDelivery(Clock::now() + 10ms));
    std::future<bool> worker = DeliverLater(slot, 1);
    // The worker waits in the slot until the window thread stops waiting for the page.
    EXPECT_EQ(worker.wait_for(50ms), std::future_status::timeout);
    std::optional<PageDeliverySlot::Delivery> late;
    while (!late)
        late = slot.StopAwaiting();
    EXPECT_EQ(late->page, 1);
    EXPECT_TRUE(worker.get());
}

TEST(PageDeliverySlot, StopEndsEveryWait)
{
    // The window thread's wait.
    {
        PageDeliverySlot slot;
        slot.Await(0);
        std::future<bool> waiter = std::async(std::launch::async, [&slot] {
            return slot.WaitForDelivery(Clock::now() + 600s).has_value();
        });
        EXPECT_EQ(waiter.wait_for(20ms), std::future_status::timeout);
        slot.Stop();
        EXPECT_FALSE(waiter.get());
    }
    // A worker blocked in its delivery: the bitmap goes with the view.
    {
        PageDeliverySlot slot;
        slot.Await(0);
        std::future<bool> worker = DeliverLater(slot, 0);
        EXPECT_EQ(worker.wait_for(20ms), std::future_status::timeout);
        slot.Stop();
        EXPECT_TRUE(worker.get());
        EXPECT_FALSE(slot.StopAwaiting());
        // Nothing is handed over any more.
        slot.Await(0);
        std::unique_ptr<CDIB> bitmap = MakeBitmap();
        EXPECT_FALSE(slot.Deliver(0, bitmap));
    }
}

TEST(PageDeliverySlot, ManyHandoversNeverDeadlock)
{
    PageDeliverySlot slot;
    std::atomic<bool> done{false};
    std::atomic<int> taken{0};
    std::thread worker([&] {
        for (int i = 0; !done; ++i) {
            std::unique_ptr<CDIB> bitmap = MakeBitmap();
            if (slot.Deliver(i % 4, bitmap))
                ++taken;
        }
    });
    int received = 0;
    for (int round = 0; round < 2000; ++round) {
        slot.Await(round % 4);
        if (slot.WaitForDelivery(Clock::now() + 1ms))
            ++received;
        if (slot.StopAwaiting())
            ++received;
    }
    done = true;
    slot.Stop();
    worker.join();
    // Every bitmap the slot took reached the window thread, except one the stop may have
    // caught in the slot.
    EXPECT_GE(received, taken - 1);
    EXPECT_LE(received, taken.load());
}
