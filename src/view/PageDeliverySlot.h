// SPDX-License-Identifier: GPL-3.0-or-later
// The handover of the one page bitmap a view's window thread is waiting for.
#pragma once

#include "CDIB.h"
#include "DisplaySettings.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

/// While the window thread waits for a page's bitmap (going to a page with a wait), the render
/// worker hands that page's bitmap over here instead of posting it, and waits until the window
/// thread has taken it: the window thread cannot see posted events while it waits, and a
/// blocking call into it would never return. Every other result is posted as usual.
///
/// The window thread's wait is bounded and the worker's ends when the bitmap has been taken,
/// when no page is awaited any more or at Stop, which the view calls before it stops its
/// worker (whose Stop waits for a delivery in progress to end).
///
/// Locks: the slot's own lock is innermost: the worker takes it while it holds its notify lock;
/// nothing else is locked or called while it is held.
class PageDeliverySlot
{
public:
    using Clock = std::chrono::steady_clock;

    /// A page's result: the bitmap, or none when the page could not be made, and how the job
    /// that made it asked for it.
    struct Delivery
    {
        int page = -1;
        std::unique_ptr<CDIB> bitmap;
        int rotate = 0;
        DisplaySettings settings{};
        int displayMode = Color;
    };

    /// Window thread: while it lives, the results for one page are handed over in the slot.
    /// When it ends, a result that was handed over and not taken yet (one that came just after
    /// the wait) goes to its installer, and the worker goes on.
    class Awaiting
    {
    public:
        using Installer = std::function<void(Delivery)>;

        Awaiting(PageDeliverySlot& slot, int page, Installer install);
        ~Awaiting();
        Awaiting(const Awaiting&) = delete;
        Awaiting& operator=(const Awaiting&) = delete;

    private:
        PageDeliverySlot& m_slot;
        Installer m_install;
    };

    PageDeliverySlot() = default;
    PageDeliverySlot(const PageDeliverySlot&) = delete;
    PageDeliverySlot& operator=(const PageDeliverySlot&) = delete;

    /// Window thread: waits until the awaited page's result has been handed over, deadline has
    /// passed or Stop was called, and takes the result (none without one); the worker goes on.
    std::optional<Delivery> WaitForDelivery(Clock::time_point deadline);

    /// Worker thread: when delivery's page is awaited, hands it over and waits until the
    /// window thread has taken it, or until Stop (the bitmap is then deleted), and returns
    /// none. Otherwise returns delivery at once, for the caller to post.
    std::optional<Delivery> Deliver(Delivery delivery);

    /// Any thread: ends every wait, and from now on nothing is handed over.
    void Stop();

    /// Any thread: whether a worker has handed over a result that nobody has taken yet.
    bool HasPendingDelivery() const;

private:
    void Await(int page);
    std::optional<Delivery> StopAwaiting();

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    int m_awaitedPage = -1;
    std::optional<Delivery> m_pending; // handed over, not taken yet
    bool m_stopped = false;
};
