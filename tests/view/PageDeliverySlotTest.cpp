// SPDX-License-Identifier: GPL-3.0-or-later
// The handover of an awaited page's bitmap between a worker thread and the window thread.
#include "PageDeliverySlot.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = PageDeliverySlot::Clock;
using Delivery = PageDeliverySlot::Delivery;

std::unique_ptr<CDIB> MakeBitmap()
{
    return CDIB::Create(BitmapInfoHeader::Make(4, 4, 24));
}

/// Delivers a bitmap of page on a thread of its own; the future tells whether the slot took it.
std::future<bool> DeliverLater(PageDeliverySlot& slot, int page)
{
    return std::async(std::launch::async, [&slot, page] {
        const std::optional<Delivery> undelivered = slot.Deliver({page, MakeBitmap()});
        // What the slot did not take comes back whole.
        if (undelivered) {
            EXPECT_TRUE(undelivered->bitmap);
        }
        return !undelivered;
    });
}

/// Waits until a worker has handed its result over in the slot.
void WaitUntilHandedOver(const PageDeliverySlot& slot)
{
    const Clock::time_point deadline = Clock::now() + 60s;
    while (!slot.HasPendingDelivery() && Clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(slot.HasPendingDelivery());
}

/// Counts what the end of an awaiting hands over late.
struct LateCount
{
    int deliveries = 0;
    int page = -1;
    PageDeliverySlot::Awaiting::Installer Installer()
    {
        return [this](Delivery delivery) {
            ++deliveries;
            page = delivery.page;
        };
    }
};

} // namespace

TEST(PageDeliverySlot, OnlyTheAwaitedPageIsHandedOver)
{
    PageDeliverySlot slot;
    std::optional<Delivery> back = slot.Deliver({2, MakeBitmap()});
    ASSERT_TRUE(back);
    LateCount late;
    {
        PageDeliverySlot::Awaiting awaiting(slot, 3, late.Installer());
        back = slot.Deliver(std::move(*back));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->page, 2);
        EXPECT_TRUE(back->bitmap);
    }
    EXPECT_EQ(late.deliveries, 0);
}

TEST(PageDeliverySlot, TheWaitTakesTheDeliveryAndReleasesTheWorker)
{
    PageDeliverySlot slot;
    LateCount late;
    {
        PageDeliverySlot::Awaiting awaiting(slot, 3, late.Installer());
        std::future<bool> worker = DeliverLater(slot, 3);
        std::optional<Delivery> delivery = slot.WaitForDelivery(Clock::now() + 60s);
        ASSERT_TRUE(delivery);
        EXPECT_EQ(delivery->page, 3);
        EXPECT_TRUE(delivery->bitmap);
        EXPECT_TRUE(worker.get());
    }
    EXPECT_EQ(late.deliveries, 0);
}

TEST(PageDeliverySlot, AResultHandedOverAfterTheWaitIsInstalledWhenTheWaitingEnds)
{
    PageDeliverySlot slot;
    LateCount late;
    std::future<bool> worker;
    {
        PageDeliverySlot::Awaiting awaiting(slot, 1, late.Installer());
        EXPECT_FALSE(slot.WaitForDelivery(Clock::now() + 10ms));
        worker = DeliverLater(slot, 1);
        // The worker hands its result over and waits in the slot until the window thread stops
        // waiting for the page.
        WaitUntilHandedOver(slot);
        EXPECT_EQ(worker.wait_for(20ms), std::future_status::timeout);
    }
    EXPECT_TRUE(worker.get());
    EXPECT_EQ(late.deliveries, 1);
    EXPECT_EQ(late.page, 1);
}

TEST(PageDeliverySlot, StopEndsEveryWait)
{
    // The window thread's wait.
    {
        PageDeliverySlot slot;
        PageDeliverySlot::Awaiting awaiting(slot, 0, [](Delivery) {});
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
        LateCount late;
        {
            PageDeliverySlot::Awaiting awaiting(slot, 0, late.Installer());
            std::future<bool> worker = DeliverLater(slot, 0);
            WaitUntilHandedOver(slot);
            slot.Stop();
            EXPECT_TRUE(worker.get());
        }
        EXPECT_EQ(late.deliveries, 0);
        // Nothing is handed over any more.
        PageDeliverySlot::Awaiting again(slot, 0, late.Installer());
        EXPECT_TRUE(slot.Deliver({0, MakeBitmap()}));
    }
}

TEST(PageDeliverySlot, ManyHandoversNeverDeadlock)
{
    PageDeliverySlot slot;
    std::atomic<bool> done{false};
    std::atomic<int> taken{0};
    std::thread worker([&] {
        for (int i = 0; !done; ++i) {
            if (!slot.Deliver({i % 4, MakeBitmap()}))
                ++taken;
        }
    });
    int received = 0;
    for (int round = 0; round < 2000; ++round) {
        PageDeliverySlot::Awaiting awaiting(slot, round % 4, [&received](Delivery) { ++received; });
        if (slot.WaitForDelivery(Clock::now() + 1ms))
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
