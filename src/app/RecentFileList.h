// SPDX-License-Identifier: GPL-3.0-or-later
// The list of the most recently opened documents.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

/// The paths of the most recently opened documents, most recent first, without two entries for
/// the same file. Kept in the settings file's "Recent File List" section as "File1", "File2"
/// and so on. Main thread.
class RecentFileList
{
public:
    explicit RecentFileList(int size);

    /// Replaces the list by the stored one.
    void Load();
    /// Writes the list, replacing what was stored, when it differs from what was last loaded
    /// or saved: another program's list is not replaced by an unchanged one.
    void Save();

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
    std::optional<QStringList> m_stored; // as last loaded or saved
};
