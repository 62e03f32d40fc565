// SPDX-License-Identifier: GPL-3.0-or-later
// Counts how often a file is written, from the kernel's notices about its folder, and when it
// was last modified.
#pragma once

#include <QString>
#include <cstdint>

namespace test {

/// The file's last modification in nanoseconds since 1970, or -1 when it cannot be read.
std::int64_t ModificationTime(const QString& path);

/// Counts the atomic saves of one file (a temporary file renamed over it) from the moment it is
/// made. Linux only (inotify on the file's folder).
class FileWriteCounter
{
public:
    explicit FileWriteCounter(const QString& path);
    ~FileWriteCounter();
    FileWriteCounter(const FileWriteCounter&) = delete;
    FileWriteCounter& operator=(const FileWriteCounter&) = delete;

    /// The saves noticed so far.
    int Count();

private:
    int m_fd = -1;
    QString m_name;
    int m_count = 0;
};

} // namespace test
