// SPDX-License-Identifier: GPL-3.0-or-later
// Local (Unix-domain) stream sockets: connecting, listening, and who is at the other end.
#pragma once

#include <QString>
#include <chrono>
#include <optional>
#include <sys/types.h>

/// A place where local sockets meet: a path in the file system, or a name in Linux's abstract
/// namespace (no file; the name is free again once its last socket is closed).
struct LocalEndpoint
{
    QString name;
    bool abstract = false;

    friend bool operator==(const LocalEndpoint&, const LocalEndpoint&) = default;
};

/// A connected stream socket to endpoint (blocking, close-on-exec), or -1 with errno set:
/// ENOENT or ECONNREFUSED when nobody listens there (also for a file or folder that is no
/// socket), EAGAIN when the listener did not take the connection within timeout.
int ConnectLocalSocket(const LocalEndpoint& endpoint, std::chrono::milliseconds timeout);

/// A listening socket at endpoint (non-blocking, close-on-exec; a socket file is made 0600),
/// or -1 with errno set (EADDRINUSE when anything is at the path or the name is taken).
int ListenLocalSocket(const LocalEndpoint& endpoint, int backlog);

/// The next waiting connection of listener (non-blocking, close-on-exec), or -1 with errno set
/// (EAGAIN when none is waiting, EMFILE when this process has no descriptor left).
int AcceptLocalSocket(int listener);

/// Closes a socket these functions returned.
void CloseLocalSocket(int socket);

/// The effective user id of the process at the other end of a connected local socket, as it
/// was when the connection was made; none when it cannot be told.
std::optional<uid_t> PeerUserId(int socket);

/// The effective user id of this process.
uid_t CurrentUserId();
