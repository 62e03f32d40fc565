// SPDX-License-Identifier: GPL-3.0-or-later
// The channel through which a later start of the program hands a document to the running one.
#include "SingleInstanceChannel.h"

#include "AppLog.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

namespace {

constexpr char kAcknowledgement = '\x06';
constexpr char kTerminator = '\0';
// A command's UTF-8 form can be at most four bytes per character.
constexpr qsizetype kMaxCommandBytes = 4 * SingleInstanceChannel::kMaxCommandLength;
constexpr int kConnectTimeoutMs = 1000;
constexpr int kStartLockTimeoutMs = 10000;
constexpr int kWriteTimeoutMs = 5000;
constexpr int kAcknowledgementTimeoutMs = 10000;
// A peer that sends nothing complete for this long is dropped.
constexpr int kPeerTimeoutMs = 10000;

const QString kOpenPrefix = QStringLiteral("[open(\"");
const QString kOpenSuffix = QStringLiteral("\")]");

QString RuntimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

} // namespace

SingleInstanceChannel::SingleInstanceChannel() = default;

SingleInstanceChannel::~SingleInstanceChannel()
{
    if (m_server)
        m_server->close();
}

QString SingleInstanceChannel::ServerName()
{
    return RuntimeFolder() + QStringLiteral("/folioscope-instance");
}

bool SingleInstanceChannel::ConnectToRunningInstance()
{
    m_startLock = std::make_unique<QLockFile>(ServerName() + QStringLiteral(".lock"));
    if (!m_startLock->tryLock(kStartLockTimeoutMs)) {
        qCDebug(lcApp) << "start-up lock not taken:" << m_startLock->error();
        m_startLock.reset();
    }
    m_client = std::make_unique<QLocalSocket>();
    m_client->connectToServer(ServerName());
    if (m_client->waitForConnected(kConnectTimeoutMs)) {
        m_startLock.reset();
        return true;
    }
    m_client.reset();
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
    // busy to answer in time still has the command and will act on it.
    if (m_client->waitForReadyRead(kAcknowledgementTimeoutMs)) {
        if (m_client->read(1) != QByteArray(1, kAcknowledgement))
            qCDebug(lcApp) << "command not acknowledged";
    }
    m_client->disconnectFromServer();
    return true;
}

bool SingleInstanceChannel::Listen(Handlers handlers)
{
    m_handlers = std::move(handlers);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceChannel::OnNewConnection);
    bool listening = m_server->listen(ServerName());
    if (!listening && m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Nobody answered on the name, so the socket is a leftover of a program that ended.
        QLocalServer::removeServer(ServerName());
        listening = m_server->listen(ServerName());
    }
    if (!listening)
        qCDebug(lcApp) << "not listening:" << m_server->errorString();
    m_startLock.reset();
    return listening;
}

void SingleInstanceChannel::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        QTimer::singleShot(kPeerTimeoutMs, socket, [socket] { socket->abort(); });
    }
}

void SingleInstanceChannel::OnReadyRead(QLocalSocket* socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf(kTerminator);
    if (end < 0) {
        if (buffer.size() > kMaxCommandBytes)
            socket->abort();
        else
            socket->setProperty("buffer", buffer);
        return;
    }
    buffer.truncate(end);
    socket->setProperty("buffer", QVariant());
    const QString command = QString::fromUtf8(buffer);
    if (command.size() >= kMaxCommandLength) {
        qCDebug(lcApp) << "command of" << command.size() << "characters ignored";
        socket->abort();
        return;
    }
    socket->write(&kAcknowledgement, 1);
    socket->flush();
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

QString SingleInstanceChannel::MakeOpenCommand(const QString& path)
{
    return kOpenPrefix + path + kOpenSuffix;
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
