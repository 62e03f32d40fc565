// SPDX-License-Identifier: GPL-3.0-or-later
// Local (Unix-domain) stream sockets.
#include "LocalSockets.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

/// The socket address of endpoint and its length; a length of 0 when the name does not fit.
socklen_t MakeAddress(const LocalEndpoint& endpoint, sockaddr_un& address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    const QByteArray name =
        endpoint.abstract ? endpoint.name.toUtf8() : QFile::encodeName(endpoint.name);
    // An abstract name starts with a NUL byte; a path needs room for its terminating one.
    const size_t offset = endpoint.abstract ? 1 : 0;
    if (name.isEmpty() || name.contains('\0') ||
        offset + static_cast<size_t>(name.size()) >= sizeof(address.sun_path))
        return 0;
    std::copy(name.begin(), name.end(), address.sun_path + offset);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                  static_cast<size_t>(name.size()) + (endpoint.abstract ? 0 : 1));
}

int NewSocket(int flags)
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
}

/// Closes socket and returns -1, keeping errno as the failed call left it.
int Fail(int socket)
{
    const int error = errno;
    ::close(socket);
    errno = error;
    return -1;
}

} // namespace

int ConnectLocalSocket(const LocalEndpoint& endpoint, std::chrono::milliseconds timeout)
{
    sockaddr_un address;
    const socklen_t length = MakeAddress(endpoint, address);
    if (length == 0) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int socket = NewSocket(0);
    if (socket < 0)
        return -1;
    // A listener whose queue is full makes a blocking connect wait; the send timeout bounds it.
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    limit.tv_usec = static_cast<suseconds_t>(timeout.count() % 1000 * 1000);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), length) != 0)
        return Fail(socket);
    const timeval none{};
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof(none));
    return socket;
}

int ListenLocalSocket(const LocalEndpoint& endpoint, int backlog)
{
    sockaddr_un address;
    const socklen_t length = MakeAddress(endpoint, address);
    if (length == 0) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int socket = NewSocket(SOCK_NONBLOCK);
    if (socket < 0)
        return -1;
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), length) != 0)
        return Fail(socket);
    if (!endpoint.abstract)
        ::chmod(address.sun_path, 0600);
    if (::listen(socket, backlog) != 0) {
        const int error = errno;
        if (!endpoint.abstract)
            ::unlink(address.sun_path);
        errno = error;
        return Fail(socket);
    }
    return socket;
}

int AcceptLocalSocket(int listener)
{
    return ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
}

void CloseLocalSocket(int socket)
{
    if (socket >= 0)
        ::close(socket);
}

std::optional<uid_t> PeerUserId(int socket)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof(credentials))
        return std::nullopt;
    return credentials.uid;
}

uid_t CurrentUserId()
{
    return ::geteuid();
}
