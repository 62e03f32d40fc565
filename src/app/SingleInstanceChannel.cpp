// SPDX-License-Identifier: GPL-3.0-or-later
// The channel through which a later start of the program hands a document to the running one.
#include "SingleInstanceChannel.h"

#include "AppLog.h"
#include "PrivateFolder.h"
#include "SettingsFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr char kAcknowledgement = '\x06';
constexpr char kTerminator = '\0';
// A command's UTF-8 form can be at most four bytes per character.
constexpr qsizetype kMaxCommandBytes = 4 * SingleInstanceChannel::kMaxCommandLength;
constexpr auto kConnectTimeout = 1000ms;
constexpr int kStartLockTimeoutMs = 10000;
constexpr int kWriteTimeoutMs = 5000;
constexpr int kAcknowledgementTimeoutMs = 10000;
// A peer that sends nothing complete for this long is dropped.
constexpr int kPeerTimeoutMs = 10000;
// Out of descriptors with no peer to give back: the next try is this much later.
constexpr int kAcceptRetryMs = 100;
// Starts waiting to be accepted hold no descriptor of ours; a file manager may start the
// program once for each of many chosen files.
constexpr int kBacklog = 128;
// Each place has its name and this many alternatives ("NAME.1", "NAME.2", ...).
constexpr int kAlternativeNames = 2;

const QString kOpenPrefix = QStringLiteral("[open(\"");
const QString kOpenSuffix = QStringLiteral("\")]");
const QString kSocketName = QStringLiteral("folioscope-instance");

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

/// The folder for the socket: the session's runtime folder when only the user can enter it,
/// else the program's own private folder in the temporary folder; empty when neither can be
/// used. A shared folder is never used: anyone could listen there and receive the paths.
QString SocketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        if (IsPrivateFolder(runtime))
            return runtime;
        qCWarning(lcApp) << "the runtime folder" << runtime << "is not private to the user";
    }
    const QString own = QDir::tempPath() + QStringLiteral("/folioscope-%1").arg(CurrentUserId());
    if (MakePrivateFolder(own))
        return own;
    qCWarning(lcApp) << own << "is not a private folder of the user";
    return QString();
}

/// The abstract name of this user and settings store: programs of different stores (another
/// home) are different programs.
QString AbstractName()
{
    const QByteArray store = QFile::encodeName(SettingsFilePath());
    const QByteArray hash = QCryptographicHash::hash(store, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("folioscope-%1-%2")
        .arg(CurrentUserId())
        .arg(QString::fromLatin1(hash.left(16)));
}

void AddNames(std::vector<LocalEndpoint>& endpoints, const QString& name, bool abstract)
{
    endpoints.push_back({name, abstract});
    for (int i = 1; i <= kAlternativeNames; ++i)
        endpoints.push_back({name + QStringLiteral(".%1").arg(i), abstract});
}

bool IsOwnPeer(int socket)
{
    return PeerUserId(socket) == CurrentUserId();
}

/// Clears path for a socket of ours: a socket nobody answers at is a leftover of a program that
/// ended, and an empty folder of the user's is removed; anything else stays where it is.
bool ClearSocketPath(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {
    };
    if (::lstat(name.constData(), &status) != 0)
        return errno == ENOENT;
    if (S_ISSOCK(status.st_mode)) {
        const int probe = ConnectLocalSocket({path, false}, kConnectTimeout);
        if (probe >= 0 || errno != ECONNREFUSED) {
            CloseLocalSocket(probe);
            return false; // somebody is listening there
        }
        return ::unlink(name.constData()) == 0;
    }
    if (S_ISDIR(status.st_mode) && status.st_uid == CurrentUserId()) {
        if (::rmdir(name.constData()) == 0)
            return true;
        qCWarning(lcApp) << "a folder that is not empty is in the way of" << path;
        return false;
    }
    qCWarning(lcApp) << "something else than a socket is in the way of" << path;
    return false;
}

} // namespace

SingleInstanceChannel::SingleInstanceChannel() : m_endpoints(Endpoints()) {}

SingleInstanceChannel::~SingleInstanceChannel()
{
    StopListening();
}

std::vector<LocalEndpoint> SingleInstanceChannel::Endpoints()
{
    std::vector<LocalEndpoint> endpoints;
    const QString folder = SocketFolder();
    if (!folder.isEmpty())
        AddNames(endpoints, folder + QLatin1Char('/') + kSocketName, false);
    AddNames(endpoints, AbstractName(), true);
    return endpoints;
}

bool SingleInstanceChannel::ConnectToRunningInstance()
{
    const auto inFolder =
        std::find_if(m_endpoints.begin(), m_endpoints.end(), [](auto& e) { return !e.abstract; });
    if (inFolder != m_endpoints.end()) {
        m_startLock = std::make_unique<QLockFile>(inFolder->name + QStringLiteral(".lock"));
        if (!m_startLock->tryLock(kStartLockTimeoutMs)) {
            qCDebug(lcApp) << "start-up lock not taken:" << m_startLock->error();
            m_startLock.reset();
        }
    }
    m_blocked.clear();
    for (const LocalEndpoint& endpoint : m_endpoints) {
        const int socket = ConnectLocalSocket(endpoint, kConnectTimeout);
        if (socket < 0) {
            // Nobody there, or something that is no socket: the place may be cleared later.
            if (errno != ENOENT && errno != ECONNREFUSED)
                m_blocked.push_back(endpoint);
            continue;
        }
        if (!IsOwnPeer(socket)) {
            qCWarning(lcApp) << "a process of another user listens at" << endpoint.name;
            CloseLocalSocket(socket);
            m_blocked.push_back(endpoint);
            continue;
        }
        m_client = std::make_unique<QLocalSocket>();
        if (!m_client->setSocketDescriptor(socket)) {
            m_client.reset();
            CloseLocalSocket(socket);
            continue;
        }
        m_startLock.reset();
        return true;
    }
    return false;
}

bool SingleInstanceChannel::SendCommand(const QString& command)
{
    if (!m_client || m_client->state() != QLocalSocket::ConnectedState)
        return false;
    QByteArray bytes = command.toUtf8();
    bytes.append(kTerminator);
    m_client->write(bytes);
    if (!m_client->waitForBytesWritten(kWriteTimeoutMs))
        return false;
    // The running program acknowledges before it carries the command out; a program too
    // busy to answer in time still has the command and will act on it. One that closed the
    // connection without an answer dropped it.
    const bool delivered = m_client->waitForReadyRead(kAcknowledgementTimeoutMs)
                               ? m_client->read(1) == QByteArray(1, kAcknowledgement)
                               : m_client->state() == QLocalSocket::ConnectedState;
    if (!delivered)
        qCDebug(lcApp) << "command not acknowledged";
    m_client->abort();
    return delivered;
}

bool SingleInstanceChannel::Listen(Handlers handlers)
{
    m_handlers = std::move(handlers);
    const bool listening = ListenAnywhere();
    if (!listening)
        qCWarning(lcApp) << "not listening for later starts: no usable place";
    m_startLock.reset();
    return listening;
}

bool SingleInstanceChannel::ListenAnywhere()
{
    for (const LocalEndpoint& endpoint : m_endpoints) {
        if (std::find(m_blocked.begin(), m_blocked.end(), endpoint) == m_blocked.end() &&
            ListenAt(endpoint))
            return true;
    }
    return false;
}

std::optional<LocalEndpoint> SingleInstanceChannel::ListeningAt() const
{
    return m_listeningAt;
}

bool SingleInstanceChannel::ListenAt(const LocalEndpoint& endpoint)
{
    int listener = ListenLocalSocket(endpoint, kBacklog);
    int error = errno;
    if (listener < 0 && error == EADDRINUSE && !endpoint.abstract &&
        ClearSocketPath(endpoint.name)) {
        listener = ListenLocalSocket(endpoint, kBacklog);
        error = errno;
    }
    if (listener < 0) {
        qCWarning(lcApp) << "cannot listen at" << endpoint.name << ErrorText(error);
        return false;
    }
    m_listener = listener;
    m_listeningAt = endpoint;
    m_notifier = new QSocketNotifier(listener, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this,
            &SingleInstanceChannel::OnConnectionsWaiting);
    return true;
}

void SingleInstanceChannel::StopListening()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_listener < 0)
        return;
    // The file goes first: a start that comes meanwhile finds nothing and listens itself,
    // rather than finding a socket that nobody serves.
    if (m_listeningAt && !m_listeningAt->abstract)
        QFile::remove(m_listeningAt->name);
    CloseLocalSocket(m_listener);
    m_listener = -1;
    m_listeningAt.reset();
}

void SingleInstanceChannel::Relisten()
{
    StopListening();
    if (!ListenAnywhere())
        qCWarning(lcApp) << "not listening for later starts any more";
}

void SingleInstanceChannel::OnConnectionsWaiting()
{
    // Bounded, so that a flood of connections cannot keep the program from its other work.
    for (int accepted = 0; accepted < kMaxPeers; ++accepted) {
        const int socket = AcceptLocalSocket(m_listener);
        if (socket >= 0) {
            AddPeer(socket);
            continue;
        }
        switch (errno) {
        case EAGAIN:
            return;
        case EINTR:
        case ECONNABORTED:
        case EPROTO:
            continue;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            // Out of descriptors or memory: the oldest peer gives its descriptor back, and
            // when there is none the waiting start is taken a little later.
            if (!m_peers.empty()) {
                DropOldestPeer();
                continue;
            }
            m_notifier->setEnabled(false);
            QTimer::singleShot(kAcceptRetryMs, m_notifier,
                               [notifier = m_notifier] { notifier->setEnabled(true); });
            return;
        default:
            qCWarning(lcApp) << "the channel for later starts failed:" << ErrorText(errno);
            Relisten();
            return;
        }
    }
}

void SingleInstanceChannel::AddPeer(int socket)
{
    if (!IsOwnPeer(socket)) {
        qCWarning(lcApp) << "a connection of another user was turned away";
        CloseLocalSocket(socket);
        return;
    }
    auto* peer = new QLocalSocket(this);
    if (!peer->setSocketDescriptor(socket)) {
        delete peer;
        CloseLocalSocket(socket);
        return;
    }
    if (m_peers.size() >= static_cast<size_t>(kMaxPeers))
        DropOldestPeer();
    m_peers.push_back(peer);
    connect(peer, &QLocalSocket::disconnected, this, [this, peer] { RemovePeer(peer); });
    connect(peer, &QLocalSocket::readyRead, this, [this, peer] { OnReadyRead(peer); });
    QTimer::singleShot(kPeerTimeoutMs, peer, [this, peer] { RemovePeer(peer); });
}

void SingleInstanceChannel::DropOldestPeer()
{
    // A start sends its command as soon as it is connected, so what the oldest peer has sent
    // is read first: a command that is complete is served, and only an idle peer is dropped.
    QLocalSocket* oldest = m_peers.front();
    oldest->waitForReadyRead(0);
    if (!m_peers.empty() && m_peers.front() == oldest)
        RemovePeer(oldest);
}

void SingleInstanceChannel::RemovePeer(QLocalSocket* socket)
{
    const auto found = std::find(m_peers.begin(), m_peers.end(), socket);
    if (found == m_peers.end())
        return;
    m_peers.erase(found);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void SingleInstanceChannel::OnReadyRead(QLocalSocket* socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf(kTerminator);
    if (end < 0) {
        if (buffer.size() > kMaxCommandBytes)
            RemovePeer(socket);
        else
            socket->setProperty("buffer", buffer);
        return;
    }
    buffer.truncate(end);
    const QString command = QString::fromUtf8(buffer);
    if (command.size() >= kMaxCommandLength) {
        qCDebug(lcApp) << "command of" << command.size() << "characters ignored";
        RemovePeer(socket);
        return;
    }
    // The answer goes at once: what the command names is not touched here, so neither a
    // file that blocks whoever opens it nor a busy program delays the start that sent it.
    m_peers.erase(std::find(m_peers.begin(), m_peers.end(), socket));
    socket->disconnect(this);
    socket->write(&kAcknowledgement, 1);
    socket->flush();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromServer();
    // Carried out once the socket's notification has returned: opening may show messages.
    QTimer::singleShot(0, this, [this, command] { Execute(command); });
}

void SingleInstanceChannel::Execute(const QString& command)
{
    if (m_handlers.canExecute && !m_handlers.canExecute())
        return;
    const std::optional<QString> path = ParseOpenCommand(command);
    if (!path) {
        qCDebug(lcApp) << "command not understood";
        return;
    }
    if (m_handlers.open)
        m_handlers.open(*path);
}

std::optional<QString> SingleInstanceChannel::MakeOpenCommand(const QString& path)
{
    if (path.contains(QLatin1Char('"')))
        return std::nullopt;
    QString command = kOpenPrefix + path + kOpenSuffix;
    if (command.size() >= kMaxCommandLength)
        return std::nullopt;
    return command;
}

std::optional<QString> SingleInstanceChannel::ParseOpenCommand(const QString& command)
{
    if (!command.startsWith(kOpenPrefix) || !command.endsWith(kOpenSuffix))
        return std::nullopt;
    const qsizetype length = command.size() - kOpenPrefix.size() - kOpenSuffix.size();
    if (length <= 0)
        return std::nullopt;
    // One quoted path: a quote inside it would end the argument, so the text is no command.
    const QString path = command.mid(kOpenPrefix.size(), length);
    if (path.contains(QLatin1Char('"')))
        return std::nullopt;
    return path;
}
