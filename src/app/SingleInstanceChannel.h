// SPDX-License-Identifier: GPL-3.0-or-later
// The channel through which a later start of the program hands a document to the running one.
#pragma once

#include "LocalSockets.h"

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLocalSocket;
class QLockFile;
class QSocketNotifier;

/// One running program per user takes open requests from later starts over a local socket.
/// The socket is in a folder only the user can enter (the session's runtime folder, else one
/// the program makes in the temporary folder), else in the abstract namespace under a name of
/// the user and the settings store; each place has a few alternative names for when a name is
/// blocked. Both ends check that the other is a process of the same user and ignore anyone
/// else. A start first tries to connect: when a running program answers, a start with a file
/// sends it "[open("PATH")]" (terminated by a NUL byte) and waits for the one-byte
/// acknowledgement; otherwise the start listens itself. A lock file keeps two starts from
/// deciding at the same time. Main thread.
class SingleInstanceChannel : public QObject
{
    Q_OBJECT

public:
    /// Commands of this many characters or more are ignored and not acknowledged.
    static constexpr int kMaxCommandLength = 520;
    /// At most this many later starts are connected at a time; a new one drops the oldest.
    static constexpr int kMaxPeers = 32;

    SingleInstanceChannel();
    ~SingleInstanceChannel() override;
    SingleInstanceChannel(const SingleInstanceChannel&) = delete;
    SingleInstanceChannel& operator=(const SingleInstanceChannel&) = delete;

    /// Whether a running program of this user answers at one of the endpoints. When none does,
    /// the start-up lock stays taken until Listen, so a start beginning meanwhile waits and then
    /// finds this one.
    bool ConnectToRunningInstance();
    /// Sends command to the program that answered and waits for its acknowledgement; false when
    /// the command was not delivered (the program closed the connection without answering).
    bool SendCommand(const QString& command);

    /// What a listening program does with an open request: open is called with the path, but
    /// only while canExecute says that no modal dialog is up.
    struct Handlers
    {
        std::function<void(const QString& path)> open;
        std::function<bool()> canExecute;
    };
    /// Starts taking requests at the first endpoint where that is possible (replacing a socket
    /// left behind by a program that ended, or an empty folder of the user's in its place) and
    /// releases the start-up lock. False, with a warning logged, when no endpoint can be used.
    bool Listen(Handlers handlers);
    /// Where this program takes requests; none when it does not.
    std::optional<LocalEndpoint> ListeningAt() const;

    /// "[open("PATH")]" for path; none when the command cannot carry it: a double quote would
    /// end the path early, and a command of kMaxCommandLength characters or more is ignored.
    static std::optional<QString> MakeOpenCommand(const QString& path);
    /// The path of an open command; none for any other text.
    static std::optional<QString> ParseOpenCommand(const QString& command);

    /// The places a running program may listen at, in the order they are tried. Makes the
    /// program's own private folder in the temporary folder when the runtime folder is unusable.
    static std::vector<LocalEndpoint> Endpoints();

private:
    // Listens at the first endpoint that can be used and is not blocked.
    bool ListenAnywhere();
    // Listens at endpoint, clearing a leftover socket or an empty folder of ours out of its way.
    bool ListenAt(const LocalEndpoint& endpoint);
    // Closes the listening socket (and removes its file).
    void StopListening();
    // Listens again after the listening socket failed.
    void Relisten();
    // Later starts are waiting to connect (main thread, from the socket notifier).
    void OnConnectionsWaiting();
    // Takes one accepted connection; anyone but the user's own processes is turned away.
    void AddPeer(int socket);
    // Makes room for a new peer (or a descriptor): serves the oldest peer's command if it has
    // sent one, else drops it.
    void DropOldestPeer();
    void RemovePeer(QLocalSocket* socket);
    // Bytes arrived from a later start (main thread, from the socket's notification).
    void OnReadyRead(QLocalSocket* socket);
    // Carries out an acknowledged command (main thread, posted by OnReadyRead).
    void Execute(const QString& command);

    std::vector<LocalEndpoint> m_endpoints;
    std::vector<LocalEndpoint> m_blocked; // answered by someone else, or busy
    std::unique_ptr<QLockFile> m_startLock;
    std::unique_ptr<QLocalSocket> m_client;
    int m_listener = -1;
    std::optional<LocalEndpoint> m_listeningAt;
    QSocketNotifier* m_notifier = nullptr;
    std::deque<QLocalSocket*> m_peers; // the oldest first
    Handlers m_handlers;
};
