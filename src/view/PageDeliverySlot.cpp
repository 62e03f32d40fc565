// SPDX-License-Identifier: GPL-3.0-or-later
// The handover of the one page bitmap a view's window thread is waiting for.
#include "PageDeliverySlot.h"

#include <utility>

// Passes one page result at a time between two threads through m_pending, using one mutex and one
// condition variable for both directions. Awaiting's constructor names the page, Deliver fills the
// slot and sleeps, and WaitForDelivery or Awaiting's destructor empties it and wakes the worker.
// Stop ends both waits for good, as m_stopped is not cleared again here.
PageDeliverySlot::Awaiting::Awaiting(PageDeliverySlot& slot, int page, Installer install)
    : m_slot(slot), m_install(std::move(install))
{
    m_slot.Await(page);
}

PageDeliverySlot::Awaiting::~Awaiting()
{
    if (std::optional<Delivery> late = m_slot.StopAwaiting())
        m_install(std::move(*late));
}

void PageDeliverySlot::Await(int page)
{
    std::lock_guard lock(m_lock);
    m_awaitedPage = page;
}

std::optional<PageDeliverySlot::Delivery> PageDeliverySlot::StopAwaiting()
{
    std::optional<Delivery> delivery;
    {
        std::lock_guard lock(m_lock);
        m_awaitedPage = -1;
        // Swapping with an empty optional leaves m_pending disengaged, which the worker's wait
        // tests; a moved-from optional would still count as holding a value.
        delivery.swap(m_pending);
    }
    m_changed.notify_all();
    return delivery;
}

std::optional<PageDeliverySlot::Delivery>
PageDeliverySlot::WaitForDelivery(Clock::time_point deadline)
{
    std::optional<Delivery> delivery;
    {
        std::unique_lock lock(m_lock);
        m_changed.wait_until(lock, deadline, [this] { return m_pending || m_stopped; });
        delivery.swap(m_pending);
    }
    if (delivery)
        m_changed.notify_all();
    return delivery;
}

std::optional<PageDeliverySlot::Delivery> PageDeliverySlot::Deliver(Delivery delivery)
{
    std::unique_lock lock(m_lock);
    // m_awaitedPage is -1 while nothing is awaited, so a delivery with page -1 would match it
    // without the test for negative pages.
    if (m_stopped || delivery.page < 0 || delivery.page != m_awaitedPage || m_pending)
        return delivery;
    m_pending = std::move(delivery);
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_pending || m_stopped; });
    // A result the window thread will never take goes with the view.
    m_pending.reset();
    return std::nullopt;
}

void PageDeliverySlot::Stop()
{
    {
        std::lock_guard lock(m_lock);
        m_stopped = true;
    }
    m_changed.notify_all();
}

bool PageDeliverySlot::HasPendingDelivery() const
{
    std::lock_guard lock(m_lock);
    return m_pending.has_value();
}
