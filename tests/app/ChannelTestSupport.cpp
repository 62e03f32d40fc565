// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the tests of the single-instance channel.
#include "ChannelTestSupport.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <poll.h>
#include <sys/socket.h>

namespace test {

namespace {

using namespace std::chrono_literals;

// RawListener::Serve sends this byte after a complete command, and SendAndAwaitAnswer accepts no
// other as success.
constexpr char kAcknowledgement = '\x06';
// StartChild writes these two variables and ChildEndpoint reads them in the child process, so both
// sides share the names.
constexpr const char* kEndpointVariable = "FOLIOSCOPE_TEST_ENDPOINT";
constexpr const char* kAbstractVariable = "FOLIOSCOPE_TEST_ABSTRACT";

// False means a timeout or a failed poll. True may also mean that the other side has closed, so
// callers still check what recv or accept returns.
bool WaitReadable(int socket, int timeoutMs)
{
    pollfd waiting{socket, POLLIN, 0};
    return ::poll(&waiting, 1, timeoutMs) == 1;
}

} // namespace

// The zero byte marks the end of a command, so "ab" becomes three bytes. Serve reads until it
// finds that byte.
QByteArray Command(const QString& text)
{
    return text.toUtf8() + QByteArray(1, '\0');
}

bool SendAndAwaitAnswer(const LocalEndpoint& endpoint, const QByteArray& bytes)
{
    const int socket = ConnectLocalSocket(endpoint, 5s);
    if (socket < 0)
        return false;
    bool acknowledged = false;
    // The bytes must all be taken by a single send. MSG_NOSIGNAL turns a closed connection into an
    // error, where otherwise a signal could end the test program.
    if (::send(socket, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL) ==
        bytes.size()) {
        char answer = 0;
        // A timeout, a closed connection and a different byte all count as not acknowledged.
        acknowledged = WaitReadable(socket, 5000) && ::recv(socket, &answer, 1, 0) == 1 &&
                       answer == kAcknowledgement;
    }
    CloseLocalSocket(socket);
    return acknowledged;
}

bool Exchange(const LocalEndpoint& endpoint, const QByteArray& bytes)
{
    // -1 means still running, 0 failed and 1 acknowledged.
    std::atomic<int> result{-1};
    // Sending blocks until the answer comes, so it has a thread of its own while the calling
    // thread stays in WaitUntil.
    std::thread sender([&] { result = SendAndAwaitAnswer(endpoint, bytes) ? 1 : 0; });
    WaitUntil([&] { return result.load() >= 0; }, 20s);
    // The thread uses local variables of this function, so it has to end before they go, even when
    // the wait above has timed out.
    sender.join();
    return result.load() == 1;
}

RawListener::RawListener(const LocalEndpoint& endpoint)
    : m_listener(ListenLocalSocket(endpoint, 16))
{
    // Without a listening socket no thread is started, which is why the destructor asks whether
    // there is one to join.
    if (m_listener >= 0)
        m_thread = std::thread([this] { Serve(); });
}

RawListener::~RawListener()
{
    // The order matters: the flag ends the loop, join waits for it, and only then is the socket
    // closed that the loop was polling.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    CloseLocalSocket(m_listener);
}

QStringList RawListener::Commands() const
{
    // The serving thread appends to the list, so the copy is made under the lock.
    const std::lock_guard lock(m_mutex);
    return m_commands;
}

void RawListener::Serve()
{
    while (!m_stop) {
        // The short wait makes the loop look at m_stop about every 20 ms while no client comes.
        if (!WaitReadable(m_listener, 20))
            continue;
        const int socket = AcceptLocalSocket(m_listener);
        if (socket < 0)
            continue;
        QByteArray received;
        char buffer[4096];
        // Reading ends at the zero byte, after two seconds of silence, or when the client closes.
        while (!received.contains('\0') && WaitReadable(socket, 2000)) {
            const ssize_t count = ::recv(socket, buffer, sizeof(buffer), 0);
            if (count <= 0)
                break;
            received.append(buffer, count);
            // Counts every byte received, including those of commands that were never completed.
            m_bytes += count;
        }
        // An unfinished command is neither recorded nor acknowledged.
        if (received.contains('\0')) {
            {
                // The command is stored before the acknowledgement goes out, so a client that has
                // its answer can rely on finding it in Commands. The lock is released before
                // sending.
                const std::lock_guard lock(m_mutex);
                m_commands.append(QString::fromUtf8(received.left(received.indexOf('\0'))));
            }
            ::send(socket, &kAcknowledgement, 1, MSG_NOSIGNAL);
        }
        CloseLocalSocket(socket);
    }
}

std::unique_ptr<QProcess> StartChild(const char* name, const LocalEndpoint& endpoint,
                                     bool asOtherUser)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kEndpointVariable), endpoint.name);
    environment.insert(QString::fromLatin1(kAbstractVariable),
                       endpoint.abstract ? QStringLiteral("1") : QStringLiteral("0"));
    // The child makes its own temporary home, in a folder every user can write to.
    environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    child->setProcessEnvironment(environment);
    // The child is this same test program, limited by the filter to the one disabled test that
    // plays its part.
    QStringList arguments{
        QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_also_run_disabled_tests"),
        QStringLiteral("--gtest_filter=ChannelChild.DISABLED_") + QString::fromLatin1(name)};
    if (asOtherUser)
        arguments = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups")} +
                    arguments;
    // Without setpriv, the program path is taken out of the arguments. With it, the path stays
    // there as the command that setpriv runs under the other user.
    const QString program = asOtherUser ? QStringLiteral("setpriv") : arguments.takeFirst();
    child->start(program, arguments);
    child->waitForStarted();
    return child;
}

bool WaitForOutput(QProcess& child, const QByteArray& text)
{
    // Peeked, not read: FinishChild gives the whole output.
    const auto written = [&] { return child.peek(child.bytesAvailable()).contains(text); };
    // The wait also ends when the child exits, so a child that fails early does not cost the full
    // minute. The output is then checked once more.
    WaitUntil([&] { return written() || child.state() == QProcess::NotRunning; }, 60s);
    return written();
}

QString FinishChild(QProcess& child)
{
    // Closing its input lets a child that waits for more of it see the end and finish. One still
    // running after two minutes is killed, so that no process is left behind.
    child.closeWriteChannel();
    WaitUntil([&] { return child.state() == QProcess::NotRunning; }, 120s);
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
    }
    return QString::fromUtf8(child.readAllStandardOutput());
}

LocalEndpoint ChildEndpoint()
{
    return {qEnvironmentVariable(kEndpointVariable),
            qEnvironmentVariable(kAbstractVariable) == QStringLiteral("1")};
}

} // namespace test
