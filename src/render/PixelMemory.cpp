// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel storage of a bitmap: ordinary memory, or a file-backed mapping when that cannot be had.
#include "PixelMemory.h"

#include "RenderLog.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

PixelMemory::~PixelMemory()
{
    Free();
}

PixelMemory::PixelMemory(PixelMemory&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_fd(std::exchange(other.m_fd, -1))
{
}

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept
{
    if (this != &other) {
        Free();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void PixelMemory::Free()
{
    if (m_fd >= 0) {
        // The mapping goes first; closing the last descriptor then frees the unlinked file.
        if (m_data)
            ::munmap(m_data, m_size);
        ::close(m_fd);
    } else {
        std::free(m_data);
    }
    m_data = nullptr;
    m_size = 0;
    m_fd = -1;
}

PixelMemory PixelMemory::Allocate(std::size_t bytes)
{
    if (bytes == 0)
        return {};
    // calloc: large blocks come zeroed from the system at no extra cost.
    if (void* data = std::calloc(bytes, 1)) {
        PixelMemory memory;
        memory.m_data = static_cast<std::uint8_t*>(data);
        memory.m_size = bytes;
        return memory;
    }
    qCDebug(lcRender) << "no ordinary memory for" << bytes << "bytes of pixels, using a file";
    return MapTemporaryFile(bytes);
}

PixelMemory PixelMemory::MapTemporaryFile(std::size_t bytes)
{
    QString folder = QDir::tempPath();
    QByteArray name = QFile::encodeName(folder);
    if (folder.isEmpty() || name.size() >= PATH_MAX - 16)
        name = ".";
    name += "/DJVXXXXXX";

    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        qCDebug(lcRender) << "cannot create a temporary pixel file in" << folder;
        return {};
    }
    ::unlink(name.constData());

    PixelMemory memory;
    memory.m_fd = fd;
    // Reserve the blocks now: a sparse file on a full disk would fault on the first write.
    if (::posix_fallocate(fd, 0, static_cast<off_t>(bytes)) != 0)
        return {};
    void* data = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED)
        return {};
    memory.m_data = static_cast<std::uint8_t*>(data);
    memory.m_size = bytes;
    return memory;
}
