// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the settings shortly after they changed, so that a program that dies loses little.
#include "SettingsAutoSave.h"

#include "DocumentSettings.h"

#include <algorithm>

SettingsAutoSave::SettingsAutoSave(std::function<bool()> save) : m_save(std::move(save))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SettingsAutoSave::OnTimer);
}

SettingsAutoSave::~SettingsAutoSave() = default;

void SettingsAutoSave::Arm()
{
    const Clock::time_point now = Clock::now();
    m_lastChange = now;
    // Arming is on the path of every event: the running timer is left alone and looks at the
    // time of the last change when it fires.
    if (!m_timer.isActive()) {
        m_firstChange = now;
        StartTimer(now);
    }
}

void SettingsAutoSave::Cancel()
{
    m_timer.stop();
}

void SettingsAutoSave::Watch(DocumentSettings* settings)
{
    if (settings && !settings->HasObserver(this))
        settings->AddObserver(this);
}

void SettingsAutoSave::Unwatch(DocumentSettings* settings)
{
    if (settings)
        settings->RemoveObserver(this);
}

void SettingsAutoSave::OnNotification(Observable*, const Message*)
{
    Arm();
}

void SettingsAutoSave::StartTimer(Clock::time_point now)
{
    const Clock::time_point due = std::min(m_lastChange + kQuietTime, m_firstChange + kLongestWait);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now);
    m_timer.start(std::max(wait, std::chrono::milliseconds(1)));
}

void SettingsAutoSave::OnTimer()
{
    const Clock::time_point now = Clock::now();
    if (now < m_lastChange + kQuietTime && now < m_firstChange + kLongestWait) {
        StartTimer(now);
        return;
    }
    if (!m_save()) {
        // The last save is still being written: what changed since goes into the next one.
        m_firstChange = m_lastChange = now;
        StartTimer(now);
    }
}
