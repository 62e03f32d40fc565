// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the settings shortly after they changed, so that a program that dies loses little.
#pragma once

#include "Observer.h"

#include <QTimer>
#include <chrono>
#include <functional>

class DocumentSettings;

/// Runs a save of what changed once things have been quiet for a moment after a possible
/// change: kQuietTime after the last one, or kLongestWait after the first when changes never
/// stop, and never more often than every kQuietTime. Possible changes are input and posted
/// events (the application reports them) and every notification of the document settings it
/// watches (highlights and bookmarks added or removed). The save itself only writes what
/// differs from the store. Main thread.
class SettingsAutoSave : public QObject, public Observer
{
public:
    static constexpr std::chrono::milliseconds kQuietTime{2000};
    static constexpr std::chrono::milliseconds kLongestWait{10000};

    /// save writes what changed and returns true, or returns false when it cannot start now
    /// (a save is still being written); it is then tried again after kQuietTime.
    explicit SettingsAutoSave(std::function<bool()> save);
    ~SettingsAutoSave() override;

    /// Something may have changed: a save follows.
    void Arm();
    /// Everything was saved otherwise: no save is due.
    void Cancel();
    /// Whether a save is due.
    bool IsPending() const { return m_timer.isActive(); }

    /// Arms on every notification of settings, until Unwatch.
    void Watch(DocumentSettings* settings);
    void Unwatch(DocumentSettings* settings);

    // A notification of a watched document's settings (main thread).
    void OnNotification(Observable* source, const Message* message) override;

private:
    using Clock = std::chrono::steady_clock;

    // The timer: saves when the quiet time or the longest wait is over, else waits on.
    void OnTimer();
    void StartTimer(Clock::time_point now);

    std::function<bool()> m_save;
    QTimer m_timer;
    Clock::time_point m_firstChange; // of the changes not saved yet
    Clock::time_point m_lastChange;
};
