// SPDX-License-Identifier: GPL-3.0-or-later
// The list of the most recently opened documents.
#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

/// The paths of the most recently opened documents, most recent first, without two entries for
/// the same file. The settings store keeps it (in the section "Recent File List" as "File1",
/// "File2" and so on) and writes it with the other settings. Main thread.
class RecentFileList
{
public:
    explicit RecentFileList(int size);

    /// Replaces the list by the one stored in store.
    void Load(SettingsStore& store);

    /// Puts path at the top, removing an earlier entry for the same file and dropping the
    /// oldest beyond the list's size.
    void Add(const QString& path);
    void Remove(int index);
    /// Takes the entry for path's file out of the list, if there is one.
    void Remove(const QString& path);

    const QStringList& GetFiles() const { return m_files; }
    int GetSize() const { return m_size; }

private:
    int m_size;
    QStringList m_files;
};
