// SPDX-License-Identifier: GPL-3.0-or-later
// Change notification: the observer set of an observable object.
#include "Observer.h"

#include <algorithm>

void Observable::AddObserver(Observer* observer)
{
    if (!HasObserver(observer))
        m_observers.push_back(observer);
}

void Observable::RemoveObserver(Observer* observer)
{
    std::erase(m_observers, observer);
}

bool Observable::HasObserver(const Observer* observer) const
{
    return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

void Observable::Notify(const Message& message)
{
    // Work on a copy so that an observer may remove itself (or others) while it is notified;
    // an observer removed during this round is not called any more.
    const std::vector<Observer*> observers = m_observers;
    for (Observer* observer : observers) {
        if (HasObserver(observer))
            observer->OnNotification(this, &message);
    }
}
