// SPDX-License-Identifier: GPL-3.0-or-later
// A file's last-write time in the stored form, and the trash.
#include "FileOperations.h"

#include <QFile>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Seconds from 1 January 1601 to 1 January 1970.
constexpr std::uint64_t kEpochDifference = 11644473600ULL;

} // namespace

std::optional<std::uint64_t> GetFileWriteTime(const QString& path)
{
    // The time of a file that can be read, as the dictionaries' scan wants: one that cannot be
    // opened is no dictionary. Opened without blocking, so that a FIFO cannot hold the scan.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info
    {
    };
    const bool known = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (!known)
        return std::nullopt;
    return (static_cast<std::uint64_t>(info.st_mtim.tv_sec) + kEpochDifference) * 10000000ULL +
           static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 100;
}

bool DeleteToRecycleBin(const QString& path)
{
    if (path.isEmpty() || QFile::encodeName(path).size() >= PATH_MAX)
        return false;
    return QFile::moveToTrash(path);
}
