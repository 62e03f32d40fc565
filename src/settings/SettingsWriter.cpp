// SPDX-License-Identifier: GPL-3.0-or-later
// Writes changed values into the settings file on a thread of its own.
#include "SettingsWriter.h"

#include "SettingsFile.h"

#include <QSettings>
#include <algorithm>

SettingsWriter::SettingsWriter(QString path) : m_path(std::move(path)) {}

SettingsWriter::~SettingsWriter()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

unsigned SettingsWriter::Queue(SettingsBatch batch)
{
    unsigned number = 0;
    {
        std::lock_guard lock(m_lock);
        number = ++m_queued;
        m_queue.emplace_back(number, std::move(batch));
    }
    // A store that is only read from starts no thread.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Run(); });
    m_changed.notify_all();
    return number;
}

bool SettingsWriter::Wait(unsigned number)
{
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return m_finished >= number; });
    const auto it = std::find_if(m_results.begin(), m_results.end(),
                                 [&](const auto& result) { return result.first == number; });
    const bool written = it != m_results.end() && it->second;
    if (it != m_results.end())
        m_results.erase(it);
    return written;
}

bool SettingsWriter::IsDone(unsigned number, bool& written)
{
    {
        std::lock_guard lock(m_lock);
        if (m_finished < number)
            return false;
    }
    written = Wait(number);
    return true;
}

void SettingsWriter::Run()
{
    // The thread's own handle: QSettings objects may not be shared between threads. Handles on
    // one file within the process share its contents, so the owner reads what was written here.
    const auto settings = OpenSettingsFile(m_path);
    std::unique_lock lock(m_lock);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty())
            return; // stopping, and everything queued is written
        auto [number, batch] = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();

        for (const QString& group : batch.removedGroups)
            settings->remove(group);
        for (const auto& [path, value] : batch.values)
            settings->setValue(path, value);
        settings->sync();
        ProtectSettingsFile(m_path);
        const bool written = settings->status() == QSettings::NoError;

        lock.lock();
        m_finished = number;
        m_results.emplace_back(number, written);
        m_changed.notify_all();
    }
}
