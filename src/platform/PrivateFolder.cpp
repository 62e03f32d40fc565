// SPDX-License-Identifier: GPL-3.0-or-later
// Folders that only the current user can enter.
#include "PrivateFolder.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kPrivateMode = 0700;

/// The folder at path opened without following a link at its end, or -1.
int OpenFolder(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(),
                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

/// Whether the open folder belongs to the current user; its status goes to status.
bool IsOwnFolder(int folder, struct stat& status)
{
    return ::fstat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

} // namespace

bool IsPrivateFolder(const QString& path)
{
    const int folder = OpenFolder(path);
    if (folder < 0)
        return false;
    struct stat status
    {
    };
    const bool isPrivate = IsOwnFolder(folder, status) && (status.st_mode & 077) == 0;
    ::close(folder);
    return isPrivate;
}

bool MakePrivateFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A folder that exists already is checked like a new one: it may be anybody's.
    ::mkdir(QFile::encodeName(path).constData(), kPrivateMode);
    const int folder = OpenFolder(path);
    if (folder < 0)
        return false;
    struct stat status
    {
    };
    // The mode is set through the open folder, so it cannot be swapped for a link meanwhile.
    bool isPrivate = IsOwnFolder(folder, status);
    if (isPrivate && (status.st_mode & 0777) != kPrivateMode)
        isPrivate = ::fchmod(folder, kPrivateMode) == 0;
    ::close(folder);
    return isPrivate;
}
