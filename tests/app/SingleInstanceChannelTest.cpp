// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstanceChannel.h"

#include "TestSupport.h"

#include <QFile>
#include <QLocalSocket>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

/// A listening channel that records the open requests it carries out.
struct Listener
{
    Listener()
    {
        EXPECT_FALSE(channel.ConnectToRunningInstance());
        EXPECT_TRUE(channel.Listen({
            .open = [this](const QString& path) { opened.append(path); },
            .canExecute = [this] { return canExecute; },
        }));
    }
    SingleInstanceChannel channel;
    QStringList opened;
    bool canExecute = true;
};

/// Sends bytes from another thread, as a second program would, while this thread serves the
/// listener; returns whether the one-byte acknowledgement came back.
bool SendRaw(const QByteArray& bytes)
{
    std::atomic<int> result{-1};
    std::thread sender([&] {
        QLocalSocket socket;
        socket.connectToServer(SingleInstanceChannel::ServerName());
        if (!socket.waitForConnected(5000)) {
            result = 0;
            return;
        }
        socket.write(bytes);
        socket.waitForBytesWritten(5000);
        const bool acknowledged = socket.waitForReadyRead(3000) && socket.read(1) == "\x06";
        result = acknowledged ? 1 : 0;
    });
    test::WaitUntil([&] { return result.load() >= 0; }, 20s);
    sender.join();
    // Commands are carried out just after their acknowledgement.
    test::WaitUntil([] { return false; }, 50ms);
    return result.load() == 1;
}

QByteArray Command(const QString& text)
{
    return text.toUtf8() + QByteArray(1, '\0');
}

TEST(SingleInstanceChannel, CarriesOutAnOpenCommandAfterAcknowledgingIt)
{
    Listener listener;
    const QString path = QStringLiteral("/home/user/书/a b.djvu#3");
    EXPECT_TRUE(SendRaw(Command(SingleInstanceChannel::MakeOpenCommand(path))));
    EXPECT_EQ(listener.opened, QStringList{path});
}

TEST(SingleInstanceChannel, IgnoresCommandsOf520CharactersOrMore)
{
    Listener listener;
    const auto commandOfLength = [](int length) {
        const int pathLength = length - int(SingleInstanceChannel::MakeOpenCommand({}).size());
        return SingleInstanceChannel::MakeOpenCommand(QString(pathLength, QChar(0x4E66)));
    };
    EXPECT_TRUE(SendRaw(Command(commandOfLength(519))));
    EXPECT_EQ(listener.opened.size(), 1);
    EXPECT_FALSE(SendRaw(Command(commandOfLength(520))));
    EXPECT_FALSE(SendRaw(QByteArray(100000, 'x'))); // no end in sight: dropped
    EXPECT_EQ(listener.opened.size(), 1);
}

TEST(SingleInstanceChannel, AcknowledgesButIgnoresAnythingElse)
{
    Listener listener;
    for (const char* text : {"", "[open()]", "[open(\"\")]", "[close(\"/a.djvu\")]",
                             "[open(\"/a.djvu\")][open(\"/b.djvu\")]", "open(\"/a.djvu\")",
                             "[OPEN(\"/a.djvu\")]", "[open(\"/a.djvu\")] "})
        EXPECT_TRUE(SendRaw(Command(QString::fromUtf8(text)))) << text;
    EXPECT_TRUE(listener.opened.isEmpty()) << listener.opened.join(QLatin1Char('|')).toStdString();
}

TEST(SingleInstanceChannel, AcknowledgesButDoesNotOpenWhileADialogIsUp)
{
    Listener listener;
    listener.canExecute = false;
    EXPECT_TRUE(
        SendRaw(Command(SingleInstanceChannel::MakeOpenCommand(QStringLiteral("/a.djvu")))));
    EXPECT_TRUE(listener.opened.isEmpty());
}

TEST(SingleInstanceChannel, ALaterStartFindsTheListeningOneAndDoesNotTakeItsPlace)
{
    Listener listener;
    const QString path = QStringLiteral("/docs/book.djvu");
    std::atomic<bool> sent{false};
    bool answered = false;
    bool delivered = false;
    // The later start runs on a thread of its own here, as it would in a process of its own.
    std::thread sender([&] {
        SingleInstanceChannel later;
        answered = later.ConnectToRunningInstance();
        delivered = answered && later.SendCommand(SingleInstanceChannel::MakeOpenCommand(path));
        sent = true;
    });
    test::WaitUntil([&] { return sent.load() && !listener.opened.isEmpty(); });
    sender.join();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(delivered);
    EXPECT_EQ(listener.opened, QStringList{path});
}

TEST(SingleInstanceChannel, TakesOverASocketLeftBehindByAProgramThatEnded)
{
    const QByteArray name = QFile::encodeName(SingleInstanceChannel::ServerName());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<size_t>(name.size()), sizeof(address.sun_path));
    std::copy(name.begin(), name.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd); // the socket file stays, with nobody behind it
    ASSERT_TRUE(QFile::exists(SingleInstanceChannel::ServerName()));

    Listener listener;
    EXPECT_TRUE(
        SendRaw(Command(SingleInstanceChannel::MakeOpenCommand(QStringLiteral("/x.djvu")))));
    EXPECT_EQ(listener.opened.size(), 1);
}

} // namespace
