// SPDX-License-Identifier: GPL-3.0-or-later
// The channel through which a later start of the program hands a document to the running one.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

/// One running program per user takes open requests from later starts over a local socket in
/// the user's runtime folder. A start first tries to connect: when a running program answers, a
/// start with a file sends it "[open("PATH")]" (terminated by a NUL byte) and waits for the
/// one-byte acknowledgement; otherwise the start listens itself. A lock file keeps two starts
/// from deciding at the same time. Main thread.
class SingleInstanceChannel : public QObject
{
    Q_OBJECT

public:
    /// Commands of this many characters or more are ignored and not acknowledged.
    static constexpr int kMaxCommandLength = 520;

    SingleInstanceChannel();
    ~SingleInstanceChannel() override;
    SingleInstanceChannel(const SingleInstanceChannel&) = delete;
    SingleInstanceChannel& operator=(const SingleInstanceChannel&) = delete;

    /// Whether a running program answers. When none does, the start-up lock stays taken until
    /// Listen, so a start beginning meanwhile waits and then finds this one.
    bool ConnectToRunningInstance();
    /// Sends command to the program that answered and waits for its acknowledgement; false when
    /// the command could not be delivered.
    bool SendCommand(const QString& command);

    /// What a listening program does with an open request: open is called with the path, but
    /// only while canExecute says that no modal dialog is up.
    struct Handlers
    {
        std::function<void(const QString& path)> open;
        std::function<bool()> canExecute;
    };
    /// Starts taking requests (replacing a socket left behind by a program that ended without
    /// removing it) and releases the start-up lock.
    bool Listen(Handlers handlers);

    /// "[open("PATH")]" for path.
    static QString MakeOpenCommand(const QString& path);
    /// The path of an open command; none for any other text.
    static std::optional<QString> ParseOpenCommand(const QString& command);

    /// The socket's full path.
    static QString ServerName();

private:
    // A later start connected (main thread, from the server's notification).
    void OnNewConnection();
    // Bytes arrived from a later start (main thread, from the socket's notification).
    void OnReadyRead(QLocalSocket* socket);
    // Carries out an acknowledged command (main thread, posted by OnReadyRead).
    void Execute(const QString& command);

    std::unique_ptr<QLockFile> m_startLock;
    std::unique_ptr<QLocalSocket> m_client;
    QLocalServer* m_server = nullptr;
    Handlers m_handlers;
};
