// SPDX-License-Identifier: GPL-3.0-or-later
// The list of the most recently opened documents.
#include "RecentFileList.h"

#include "PathIdentity.h"
#include "SettingsStore.h"

// Keeps paths newest first by taking out a file's earlier entry before putting its path in front,
// then trimming the end to m_size.
RecentFileList::RecentFileList(int size) : m_size(size) {}

void RecentFileList::Load(SettingsStore& store)
{
    m_files = store.LoadRecentFiles(m_size);
}

void RecentFileList::Add(const QString& path)
{
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        // Equal text settles the match before IsSameFile is asked.
        if (m_files[i] == path || IsSameFile(m_files[i], path)) {
            m_files.removeAt(i);
            break;
        }
    }
    m_files.prepend(path);
    while (m_files.size() > m_size)
        m_files.removeLast();
}

void RecentFileList::Remove(const QString& path)
{
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        if (m_files[i] == path || IsSameFile(m_files[i], path)) {
            m_files.removeAt(i);
            return;
        }
    }
}

void RecentFileList::Remove(int index)
{
    // An index outside the list is ignored, so an outdated one does no harm.
    if (index >= 0 && index < m_files.size())
        m_files.removeAt(index);
}
