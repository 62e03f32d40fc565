// SPDX-License-Identifier: GPL-3.0-or-later
// Change notification: observers and the objects they watch.
#pragma once

#include "Notification.h"

#include <vector>

class Observable;

/// Receives notifications. source is the notifying object, or none when a worker thread calls
/// the observer directly; such an observer only forwards the message to its own thread.
class Observer
{
public:
    virtual ~Observer() = default;
    virtual void OnNotification(Observable* source, const Message* message) = 0;
};

/// Holds the observers registered with an object, each at most once, in registration order.
/// Not synchronised: observers are added, removed and notified on the main thread (the one
/// exception, NOTE_SOURCE_GONE, is sent by a source's destructor on the releasing thread).
class Observable
{
public:
    void AddObserver(Observer* observer);
    void RemoveObserver(Observer* observer);
    void RemoveAllObservers() { m_observers.clear(); }
    bool HasObserver(const Observer* observer) const;
    /// Calls OnNotification(this, message) on each registered observer once.
    void Notify(const Message& message);

private:
    std::vector<Observer*> m_observers;
};
