// SPDX-License-Identifier: GPL-3.0-or-later
// The list of the most recently opened documents.
#include "RecentFileList.h"

#include "PathIdentity.h"
#include "SettingsFile.h"

#include <QSettings>

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString EntryKey(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

RecentFileList::RecentFileList(int size) : m_size(size) {}

void RecentFileList::Load()
{
    m_files.clear();
    const auto store = OpenSettingsFile();
    store->beginGroup(kSection);
    for (int i = 0; i < m_size; ++i) {
        const QString path = store->value(EntryKey(i)).toString();
        if (!path.isEmpty())
            m_files.append(path);
    }
    m_stored = m_files;
}

void RecentFileList::Save()
{
    if (m_stored == m_files)
        return;
    const auto store = OpenSettingsFile();
    store->remove(kSection);
    store->beginGroup(kSection);
    for (int i = 0; i < m_files.size(); ++i)
        store->setValue(EntryKey(i), m_files[i]);
    store->endGroup();
    store->sync();
    ProtectSettingsFile();
    if (store->status() == QSettings::NoError)
        m_stored = m_files;
}

void RecentFileList::Add(const QString& path)
{
    for (qsizetype i = 0; i < m_files.size(); ++i) {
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
    if (index >= 0 && index < m_files.size())
        m_files.removeAt(index);
}
