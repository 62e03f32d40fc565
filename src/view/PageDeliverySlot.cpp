// SPDX-License-Identifier: GPL-3.0-or-later
// The handover of the one page bitmap a view's window thread is waiting for.
#include "PageDeliverySlot.h"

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
        delivery.swap(m_pending);
    }
    m_changed.notify_all();
    return delivery;
}

std::optional<PageDeliverySlot::Delivery> PageDeliverySlot::WaitForDelivery(
    Clock::time_point deadline)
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

bool PageDeliverySlot::Deliver(int page, std::unique_ptr<CDIB>& bitmap)
{
    std::unique_lock lock(m_lock);
    if (m_stopped || page < 0 || page != m_awaitedPage || m_pending)
        return false;
    m_pending = Delivery{page, std::move(bitmap)};
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_pending || m_stopped; });
    // A result the window thread will never take goes with the view.
    m_pending.reset();
    return true;
}

void PageDeliverySlot::Stop()
{
    {
        std::lock_guard lock(m_lock);
        m_stopped = true;
    }
    m_changed.notify_all();
}
