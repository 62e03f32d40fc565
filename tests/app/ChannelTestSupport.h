// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the tests of the single-instance channel: plain socket ends that stand in for
// other programs, and children of this test program (optionally of another user).
#pragma once

#include "LocalSockets.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace test {

/// bytes as the channel frames them: UTF-8 and a terminating NUL.
QByteArray Command(const QString& text);

/// Connects to endpoint, sends bytes and waits for the answer; whether the one-byte
/// acknowledgement came. Blocking: for threads and child processes.
bool SendAndAwaitAnswer(const LocalEndpoint& endpoint, const QByteArray& bytes);

/// SendAndAwaitAnswer on another thread, while this one serves the events of a listener here.
bool Exchange(const LocalEndpoint& endpoint, const QByteArray& bytes);

/// A listening end on a thread of its own, as another program: it records every complete
/// command it receives and acknowledges it, and counts the bytes of every connection.
class RawListener
{
public:
    explicit RawListener(const LocalEndpoint& endpoint);
    ~RawListener();
    RawListener(const RawListener&) = delete;
    RawListener& operator=(const RawListener&) = delete;

    bool IsListening() const { return m_listener >= 0; }
    QStringList Commands() const;
    long long ReceivedBytes() const { return m_bytes.load(); }

private:
    void Serve();

    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_bytes{0};
    mutable std::mutex m_mutex;
    QStringList m_commands;
    std::thread m_thread;
};

/// This test program on the disabled test ChannelChild.DISABLED_name, with endpoint passed in
/// the environment; as user 65534 when asOtherUser is set (needs root). Started, not waited for.
std::unique_ptr<QProcess> StartChild(const char* name, const LocalEndpoint& endpoint,
                                     bool asOtherUser = false);
/// Waits, serving events, until the child has written text (or ended); whether it has.
bool WaitForOutput(QProcess& child, const QByteArray& text);
/// Waits, serving events, until child has ended; its standard output.
QString FinishChild(QProcess& child);

/// The endpoint a child was given.
LocalEndpoint ChildEndpoint();

} // namespace test
