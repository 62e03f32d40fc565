// SPDX-License-Identifier: GPL-3.0-or-later
// Writes changed values into the settings file on a thread of its own.
#pragma once

#include <QString>
#include <QVariant>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

/// One write of the settings file: the sections to empty first, then the values to set.
struct SettingsBatch
{
    std::vector<QString> removedGroups;               // store paths of sections
    std::vector<std::pair<QString, QVariant>> values; // store path -> value

    bool IsEmpty() const { return removedGroups.empty() && values.empty(); }
};

/// Carries out batches on its own thread (started with the first one), one after the other, each
/// with one atomic write of the file (a full rewrite of a large store takes tens of milliseconds
/// and syncs the disk, too long for the window thread). The thread has its own handle on the file.
/// Batches are queued and their results collected on one thread, the owner's; a result is collected
/// once.
///
/// Lock: m_lock guards the queue and the results; nothing else is held while the file is
/// written.
class SettingsWriter
{
public:
    /// Writes the settings file at path.
    explicit SettingsWriter(QString path);
    /// Writes what is still queued, then ends the thread.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    /// Queues batch; returns its number (1, 2, ...).
    unsigned Queue(SettingsBatch batch);
    /// Waits until batch number has been carried out; returns whether it was written.
    bool Wait(unsigned number);
    /// Whether batch number has been carried out; written is then whether it was written.
    bool IsDone(unsigned number, bool& written);

private:
    void Run();

    const QString m_path;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::pair<unsigned, SettingsBatch>> m_queue;
    unsigned m_queued = 0;                            // number of the last batch queued
    unsigned m_finished = 0;                          // number of the last batch carried out
    std::vector<std::pair<unsigned, bool>> m_results; // carried out, not yet collected
    bool m_stop = false;
    std::thread m_thread; // started by the first batch
};
