// SPDX-License-Identifier: GPL-3.0-or-later
// Counts how often a file is written, from the kernel's notices about its folder, and when it
// was last modified.
#include "FileWriteCounter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test {

// Reads a file's modification time and counts renames onto its name. The constructor puts an
// inotify watch on the folder, the kernel queues the events, and Count() drains them into a
// running total.
std::int64_t ModificationTime(const QString& path)
{
    struct stat info
    {
    };
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // 5 s and 20 ns give 5000000020.
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

FileWriteCounter::FileWriteCounter(const QString& path) : m_name(QFileInfo(path).fileName())
{
    const QString folder = QFileInfo(path).absolutePath();
    // The folder must exist before a watch can be put on it.
    QDir().mkpath(folder);
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0)
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO);
}

FileWriteCounter::~FileWriteCounter()
{
    if (m_fd >= 0)
        close(m_fd);
}

int FileWriteCounter::Count()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        // The descriptor does not block, so an emptied queue gives -1 and ends the loop.
        const ssize_t size = m_fd >= 0 ? read(m_fd, buffer, sizeof buffer) : -1;
        if (size <= 0)
            break;
        for (ssize_t offset = 0; offset < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->len > 0 && QFile::decodeName(event->name) == m_name)
                ++m_count;
            // Records vary in length: len bytes of padded name follow the fixed part.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return m_count;
}

} // namespace test
