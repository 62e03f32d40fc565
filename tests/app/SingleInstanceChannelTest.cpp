// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstanceChannel.h"

#include "ChannelTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using test::Command;
using test::Exchange;

// Run the single instance channel over real local sockets and check what is answered, what is
// opened and where it listens. A Listener listens on the test's own thread, while the starts that
// send to it run on other threads or, where another user or a flood is needed, in a child process
// running one of the DISABLED tests at the end. An answer and an opening are two separate events,
// so tests check the answer first and then wait for the path or call Settle. The listeners compete
// for the same endpoints, so one has to be gone before the next is made.
constexpr uid_t kOtherUser = 65534;

/// A listening channel that records the open requests it carries out.
struct Listener
{
    Listener()
    {
        // Looks for a running program before listening, as a real start does. It has to find none:
        // a channel still listening from elsewhere would fail the test here.
        EXPECT_FALSE(channel.ConnectToRunningInstance());
        // Both callbacks hold this Listener's address, so it must stay where it is while the
        // channel listens.
        EXPECT_TRUE(channel.Listen({
            .open =
                [this](const QString& path) {
                    // The hook runs before the path is recorded, so whoever waits for the path in
                    // opened knows that the hook has finished.
                    if (onOpen)
                        onOpen(path);
                    opened.append(path);
                },
            .canExecute = [this] { return canExecute; },
        }));
    }

    // A channel that is not listening gives an empty endpoint, so a comparison in a test fails
    // instead of an empty optional being read.
    LocalEndpoint Endpoint() const { return channel.ListeningAt().value_or(LocalEndpoint{}); }

    // True means that the command was answered, not that it was opened: commands that are ignored
    // are answered as well.
    bool Send(const QString& command) const { return Exchange(Endpoint(), Command(command)); }

    /// Waits until every command sent before has been carried out: one more is sent and
    /// waited for (commands are carried out in the order they arrive).
    void Settle()
    {
        // The marker has to be opened even when the test plays a dialog being up, so canExecute is
        // raised for it and put back afterwards.
        const bool could = canExecute;
        canExecute = true;
        const QString marker = QStringLiteral("/settled");
        EXPECT_TRUE(Send(*SingleInstanceChannel::MakeOpenCommand(marker)));
        EXPECT_TRUE(test::WaitUntil([&] { return opened.contains(marker); }));
        // Takes the marker out again, so that tests can compare opened with their own paths alone.
        opened.removeAll(marker);
        canExecute = could;
    }

    SingleInstanceChannel channel;
    QStringList opened;
    // Asked through the callback when a command comes in; false plays a program with a dialog up.
    bool canExecute = true;
    // Optional hook of a test, called with the path while the open request is being carried out.
    std::function<void(const QString&)> onOpen;
};

/// A later start on a thread of its own, as it would be in a process of its own: whether it
/// found the running program and delivered command to it.
bool SendAsLaterStart(const QString& command)
{
    // Stays -1 until the sender is done, then becomes 0 or 1; atomic because one thread writes it
    // while the other polls it.
    std::atomic<int> result{-1};
    std::thread sender([&] {
        SingleInstanceChannel later;
        // The command is sent only if a running program was found; failing at either step gives 0.
        result = later.ConnectToRunningInstance() && later.SendCommand(command);
    });
    // Waiting comes before the join so that this thread, on which the listening channel was made,
    // is not stuck in join while the sender waits for its answer. A sender that takes longer than
    // 30 s is still joined and its late result counts.
    test::WaitUntil([&] { return result.load() >= 0; }, 30s);
    sender.join();
    return result.load() == 1;
}

bool DeliverAsLaterStart(const QString& path)
{
    // MakeOpenCommand gives nothing for a path with a double quote or one that is too long, so
    // path must be one that has a command.
    return SendAsLaterStart(*SingleInstanceChannel::MakeOpenCommand(path));
}

TEST(SingleInstanceChannel, AnswersAtOnceAndHandsThePathOnUntouched)
{
    // A FIFO without a writer blocks whoever opens it, /dev/zero never ends: the channel only
    // passes the names on, and the start has its answer before the open path gets them.
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("pipe.djvu"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The first path has a space, a character outside ASCII and a "#3" at its end, all of which
    // must arrive unchanged. Each path gets a Listener of its own, so opened holds nothing from
    // the round before.
    for (const QString& path :
         {QStringLiteral("/home/user/书/a b.djvu#3"), fifo, QStringLiteral("/dev/zero")}) {
        Listener listener;
        std::atomic<int> answered{-1};
        bool answeredBeforeOpening = false;
        // Holds the open request up until the sender has its answer. If the channel answered only
        // after opening, this wait would run out after 5 s and leave the flag false.
        listener.onOpen = [&](const QString&) {
            answeredBeforeOpening = test::WaitUntil([&] { return answered.load() >= 0; }, 5s);
        };
        std::thread sender([&] {
            answered = test::SendAndAwaitAnswer(
                listener.Endpoint(), Command(*SingleInstanceChannel::MakeOpenCommand(path)));
        });
        // Both events are needed before the checks: the answer reaches the sender's thread, the
        // path reaches the listener.
        test::WaitUntil([&] { return answered.load() >= 0 && !listener.opened.isEmpty(); });
        sender.join();
        EXPECT_EQ(answered.load(), 1) << path.toStdString();
        EXPECT_TRUE(answeredBeforeOpening) << path.toStdString();
        // Comparing the whole list also shows that the path was opened just once.
        EXPECT_EQ(listener.opened, QStringList{path});
    }
}

TEST(SingleInstanceChannel, IgnoresCommandsOf520CharactersOrMore)
{
    Listener listener;
    // Pads the path so that the whole command has the given length. The frame [open("")] takes 10
    // characters, so 519 gives a path of 509. The filling character takes three bytes in UTF-8,
    // which tells a limit in characters from one in bytes.
    const auto commandOfLength = [](int length) {
        const QString path(length - int(QStringLiteral("[open(\"\")]").size()), QChar(0x4E66));
        return QStringLiteral("[open(\"%1\")]").arg(path);
    };
    // 519 characters is the longest command taken; one more and the sender gets no
    // acknowledgement.
    EXPECT_TRUE(listener.Send(commandOfLength(519)));
    EXPECT_FALSE(listener.Send(commandOfLength(520)));
    EXPECT_FALSE(Exchange(listener.Endpoint(), QByteArray(100000, 'x'))); // no end in sight
    // A start whose command is dropped knows it, and opens the file itself.
    EXPECT_FALSE(SendAsLaterStart(commandOfLength(600)));
    listener.Settle();
    // Of the four sends, the one of 519 characters alone was opened; Settle has removed its own
    // marker.
    EXPECT_EQ(listener.opened.size(), 1);
    // The limit holds on the sending side too: a path of 600 characters yields no command at all.
    EXPECT_FALSE(SingleInstanceChannel::MakeOpenCommand(QString(600, QLatin1Char('n'))));
}

TEST(SingleInstanceChannel, AcknowledgesButIgnoresAnythingElse)
{
    Listener listener;
    // Each text misses the exact form [open("path")] in some way: no path, an empty one, another
    // verb, two commands in a row, no brackets, capitals, a space at the end, a quote inside the
    // path. A looser match would open one of them.
    for (const char* text :
         {"", "[open()]", "[open(\"\")]", "[close(\"/a.djvu\")]",
          "[open(\"/a.djvu\")][open(\"/b.djvu\")]", "open(\"/a.djvu\")", "[OPEN(\"/a.djvu\")]",
          "[open(\"/a.djvu\")] ", "[open(\"/q\"u.djvu\")]"})
        EXPECT_TRUE(listener.Send(QString::fromUtf8(text))) << text;
    // The marker sent here is opened, which shows that the odd texts have not stopped the channel
    // from carrying out proper commands.
    listener.Settle();
    EXPECT_TRUE(listener.opened.isEmpty()) << listener.opened.join(QLatin1Char('|')).toStdString();
    // A path with a double quote in it has no command at all.
    EXPECT_FALSE(SingleInstanceChannel::MakeOpenCommand(QStringLiteral("/q\"u.djvu")));
}

TEST(SingleInstanceChannel, AcknowledgesButDoesNotOpenWhileADialogIsUp)
{
    Listener listener;
    listener.canExecute = false;
    EXPECT_TRUE(listener.Send(*SingleInstanceChannel::MakeOpenCommand(QStringLiteral("/a.djvu"))));
    // Settle raises canExecute for its marker, and the earlier path is still not opened: a command
    // that comes in while a dialog is up is dropped, not kept for later.
    listener.Settle();
    EXPECT_TRUE(listener.opened.isEmpty());
}

TEST(SingleInstanceChannel, ALaterStartFindsTheListeningOneAndDoesNotTakeItsPlace)
{
    Listener listener;
    const QString path = QStringLiteral("/docs/book.djvu");
    EXPECT_TRUE(DeliverAsLaterStart(path));
    // Delivery was confirmed above, but the opening may follow a little later, so it is waited
    // for.
    EXPECT_TRUE(test::WaitUntil([&] { return !listener.opened.isEmpty(); }));
    EXPECT_EQ(listener.opened, QStringList{path});
    // The later start has come and gone, and the first listener still holds the preferred
    // endpoint.
    EXPECT_EQ(listener.Endpoint(), SingleInstanceChannel::Endpoints().front());
}

TEST(SingleInstanceChannel, TakesOverASocketLeftBehindByAProgramThatEnded)
{
    const LocalEndpoint first = SingleInstanceChannel::Endpoints().front();
    // Only a socket in the file system leaves a file behind; an abstract name disappears with its
    // last socket.
    ASSERT_FALSE(first.abstract);
    const int left = ListenLocalSocket(first, 1);
    ASSERT_GE(left, 0);
    CloseLocalSocket(left); // the socket file stays, with nobody behind it
    // Makes sure that the leftover is really there, or the takeover below would prove nothing.
    ASSERT_TRUE(QFileInfo::exists(first.name));

    Listener listener;
    // The listener takes the same endpoint again instead of moving on to the next one.
    EXPECT_EQ(listener.Endpoint(), first);
    EXPECT_TRUE(DeliverAsLaterStart(QStringLiteral("/x.djvu")));
    EXPECT_TRUE(test::WaitUntil([&] { return listener.opened.size() == 1; }));
}

TEST(SingleInstanceChannel, ListensInSpiteOfWhatIsInTheWayOfTheSocket)
{
    const LocalEndpoint first = SingleInstanceChannel::Endpoints().front();
    ASSERT_FALSE(first.abstract);
    // The place to fall back to when the first is blocked; the test relies on there being at least
    // two endpoints.
    const LocalEndpoint second = SingleInstanceChannel::Endpoints()[1];
    struct Case
    {
        const char* what;
        std::function<void(const QString& path)> make;
        LocalEndpoint expected; // an empty folder of ours is removed; other things stay
    };
    const std::vector<Case> cases = {
        {"an empty folder", [](const QString& path) { QDir().mkdir(path); }, first},
        {"a folder with a file in it",
         [](const QString& path) {
             QDir().mkdir(path);
             QFile file(path + QStringLiteral("/kept"));
             // A failing ASSERT leaves just this lambda; the failure is recorded and the loop goes
             // on.
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         second},
        {"a file",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The obstacle has to be there before the Listener is made, because its constructor
        // already picks the endpoint.
        c.make(first.name);
        {
            // The inner block ends the listener before the obstacle is looked at and cleared away.
            Listener listener;
            EXPECT_EQ(listener.Endpoint(), c.expected);
            EXPECT_TRUE(DeliverAsLaterStart(QStringLiteral("/y.djvu")));
            EXPECT_TRUE(test::WaitUntil([&] { return listener.opened.size() == 1; }));
        }
        if (c.expected == second) {
            EXPECT_TRUE(QFileInfo::exists(first.name)); // left as it was
        }
        // The name may belong to a folder, a file or a socket: the first call clears a folder, the
        // second the others. The next case needs the name free.
        QDir(first.name).removeRecursively();
        QFile::remove(first.name);
    }
}

/// Endpoint tests change where the channel looks: the runtime and temporary folders.
class ChannelPlaces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        // Both values are saved before they are changed, for TearDown to put back.
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        m_tmp = qgetenv("TMPDIR");
        // Every test starts without a runtime folder, so the temporary folder decides until a case
        // sets one.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        // A null value means that TMPDIR was not set, so it is removed again instead of being set
        // to nothing.
        if (m_tmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_tmp);
    }
    QString Temp() const { return m_temp.path(); }
    /// The folder the program makes for itself in the temporary folder.
    QString OwnFolder() const
    {
        // The effective user id is part of the name: user 1000 gets folioscope-1000. It must be
        // the very name the channel uses, since tests put obstacles there in advance.
        return m_temp.path() + QStringLiteral("/folioscope-%1").arg(::geteuid());
    }

private:
    QTemporaryDir m_temp;
    QByteArray m_runtime;
    QByteArray m_tmp;
};

// Type and permission bits together, or 0 when nothing is there. lstat does not follow a link, so
// a link shows as a link and not as what it points to.
mode_t ModeOf(const QString& path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

// The mode is set by chmod because mkdir's own mode is cut by the umask: with 022, a wanted 0777
// would come out as 0755. False when the folder already exists.
bool MakeFolder(const QString& path, mode_t mode)
{
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

TEST_F(ChannelPlaces, TheSocketIsOnlyEverInAFolderPrivateToTheUser)
{
    const QString socketName = QStringLiteral("/folioscope-instance");
    struct Case
    {
        const char* what;
        std::function<void()> make;
        QString folder; // where the socket goes; empty: only the abstract namespace is left
        // Set for a case that has to give a folder to another user, which takes root.
        bool needsRoot = false;
    };
    const QString runtime = Temp() + QStringLiteral("/runtime");
    const QString own = OwnFolder();
    const std::vector<Case> cases = {
        {"a private runtime folder",
         [&] {
             MakeFolder(runtime, 0700);
             qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
         },
         runtime},
        {"a runtime folder others can enter",
         [&] {
             MakeFolder(runtime, 0755);
             qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
         },
         own},
        {"no runtime folder: the program's own folder is made", [] {}, own},
        {"the own folder open to others is closed", [&] { MakeFolder(own, 0777); }, own},
        {"the own folder is a link to a private folder",
         [&] {
             // The folder behind the link is private, yet the link is refused: what counts is the
             // entry itself, not its target.
             MakeFolder(runtime, 0700);
             QFile::link(runtime, own);
         },
         QString()},
        {"the own folder is a file",
         [&] {
             QFile file(own);
             file.open(QIODevice::WriteOnly);
         },
         QString()},
        {"the own folder belongs to another user",
         [&] {
             MakeFolder(own, 0700);
             ASSERT_EQ(::chown(QFile::encodeName(own).constData(), kOtherUser, kOtherUser), 0);
         },
         QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Skips this case alone, so that the others still run without root.
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "skipped \"" << c.what << "\": needs root to make another user's folder\n";
            continue;
        }
        // A case before may have set the runtime folder; each case starts without one.
        qunsetenv("XDG_RUNTIME_DIR");
        c.make();
        // This call by itself makes the program's folder or closes it to others: the mode is
        // checked below before any Listener exists.
        const std::vector<LocalEndpoint> endpoints = SingleInstanceChannel::Endpoints();
        ASSERT_FALSE(endpoints.empty());
        if (c.folder.isEmpty()) {
            EXPECT_TRUE(endpoints.front().abstract) << endpoints.front().name.toStdString();
        } else {
            EXPECT_EQ(endpoints.front(), (LocalEndpoint{c.folder + socketName, false}));
            // Type and permissions are compared together, so the folder made with 0777 must now be
            // a real folder with exactly 0700.
            EXPECT_EQ(ModeOf(c.folder), mode_t(S_IFDIR | 0700));
            Listener listener;
            EXPECT_EQ(listener.Endpoint(), endpoints.front());
            // Checked while the listener still listens: the socket file too is open to its owner
            // alone.
            EXPECT_EQ(ModeOf(endpoints.front().name), mode_t(S_IFSOCK | 0600));
        }
        // Every endpoint is in the chosen folder or abstract, never in a shared folder.
        for (const LocalEndpoint& endpoint : endpoints)
            EXPECT_TRUE(endpoint.abstract || endpoint.name.startsWith(c.folder + QLatin1Char('/')))
                << endpoint.name.toStdString();
        QDir(runtime).removeRecursively();
        // Removes a file or a link at that name, and the link itself rather than its target; a
        // real folder is left to the next call.
        QFile::remove(own);
        QDir(own).removeRecursively();
        ::rmdir(QFile::encodeName(own).constData());
    }
}

TEST_F(ChannelPlaces, APeerOfAnotherUserIsIgnoredOnBothSides)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a child process as another user";
    // With the temporary folder's own folder taken by a file, only the abstract namespace is
    // left, which any user can reach.
    {
        // The file is made by opening it and stays after the block has closed it, so the program's
        // own folder cannot be made under that name.
        QFile blocker(OwnFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const LocalEndpoint first = SingleInstanceChannel::Endpoints().front();
    ASSERT_TRUE(first.abstract);

    {
        // Another user's start sends a command: turned away unanswered, nothing is opened.
        Listener listener;
        ASSERT_EQ(listener.Endpoint(), first);
        // The child sends to the same endpoint as the other user and prints the answer it got: 0
        // means it was turned away.
        const auto child = test::StartChild("SendOpenCommand", first, true);
        const QString output = test::FinishChild(*child);
        EXPECT_TRUE(output.contains(QStringLiteral("answered 0"))) << output.toStdString();
        // The marker is served, so turning the stranger away has not stopped the channel from
        // serving its own user.
        listener.Settle();
        EXPECT_TRUE(listener.opened.isEmpty());
    }
    {
        // Another user listens where this user's program would be: a start does not take it
        // for a running program, tells it nothing and listens elsewhere.
        const auto child = test::StartChild("ListenAndCount", first, true);
        // The child must hold the endpoint before the start looks for it; otherwise the start
        // could take it first and the case would not arise.
        ASSERT_TRUE(test::WaitForOutput(*child, "listening\n"));
        SingleInstanceChannel start;
        EXPECT_FALSE(start.ConnectToRunningInstance());
        ASSERT_TRUE(
            start.Listen({.open = [](const QString&) {}, .canExecute = [] { return true; }}));
        // The name is taken by a stranger, so the start has to settle on another endpoint.
        EXPECT_NE(start.ListeningAt(), first);
        const QString output = test::FinishChild(*child);
        EXPECT_TRUE(output.contains(QStringLiteral("received 0 bytes"))) << output.toStdString();
    }
}

TEST(SingleInstanceChannel, ManyStartsAtOnceAreAllServed)
{
    // A file manager starts the program once for each of the files chosen: far more starts
    // than peers are kept, all sending at once.
    Listener listener;
    // Three times the peers the channel keeps at once, so most of the starts exceed that number if
    // they come together.
    constexpr int kStarts = 3 * SingleInstanceChannel::kMaxPeers;
    std::atomic<int> answered{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> starts;
    for (int i = 0; i < kStarts; ++i)
        starts.emplace_back([&, i] {
            // A path of its own for each start; i is captured by value because the loop goes on
            // changing it while the threads run.
            const QString path = QStringLiteral("/many/%1.djvu").arg(i);
            answered += test::SendAndAwaitAnswer(
                listener.Endpoint(), Command(*SingleInstanceChannel::MakeOpenCommand(path)));
            // Counted after the answer has been added, so once finished reaches kStarts, answered
            // is complete.
            ++finished;
        });
    test::WaitUntil([&] { return finished.load() == kStarts && listener.opened.size() == kStarts; },
                    60s);
    for (std::thread& start : starts)
        start.join();
    EXPECT_EQ(answered.load(), kStarts);
    // Each start sent one path, so the exact count rules out lost commands as well as ones opened
    // twice.
    EXPECT_EQ(listener.opened.size(), kStarts);
}

// Counts the entries of /proc/self/fd. Reading that folder takes a descriptor too, so the number
// is good for comparing with another such count, not as an exact figure.
int OpenDescriptors()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd"))
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                                .size());
}

TEST(SingleInstanceChannel, AFloodOfIdleConnectionsLeavesTheChannelAnswering)
{
    // A user's usual descriptor limit; the second case leaves the channel almost none, so that
    // accepting fails and the channel has to give back the oldest peers.
    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
    for (const bool starved : {false, true}) {
        SCOPED_TRACE(starved ? "out of descriptors" : "1024 descriptors");
        Listener listener;
        const auto child = test::StartChild("Flood", listener.Endpoint());
        ASSERT_TRUE(test::WaitForOutput(*child, "ready\n"));
        // Taken once the child is running, so the descriptors for talking to it are in the
        // baseline and not put down to the channel.
        const int baseline = OpenDescriptors();
        rlimit lowered = original;
        // Only the soft limit is lowered, so it can be raised again below. With a baseline of 20,
        // the starved case allows 24 descriptors in all.
        lowered.rlim_cur =
            starved ? rlim_t(baseline + 4) : std::min<rlim_t>(1024, original.rlim_max);
        // Lowered only after the child has reported ready: starting it needs descriptors here, and
        // it would inherit the lower limit.
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
        // The child waits for this line, so the flood starts with the limit in place.
        child->write("go\n");
        int most = baseline;
        test::WaitUntil(
            [&] {
                // Counting opens a descriptor itself, which the starved case can hardly spare.
                if (!starved)
                    most = std::max(most, OpenDescriptors());
                return child->state() == QProcess::NotRunning;
            },
            120s);
        // The limit goes back before the checks, since the later start below needs descriptors
        // again.
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &original), 0);
        const QString output = test::FinishChild(*child);
        EXPECT_TRUE(output.contains(QStringLiteral("connected 2000"))) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("answered 1"))) << output.toStdString();
        EXPECT_TRUE(test::WaitUntil([&] { return listener.opened.size() == 1; }));
        EXPECT_EQ(listener.opened, QStringList{QStringLiteral("/after/the/flood.djvu")});
        if (!starved) {
            // However many connections come in, the channel holds at most kMaxPeers of them; the 4
            // leaves room for descriptors open for a moment.
            EXPECT_LE(most, baseline + SingleInstanceChannel::kMaxPeers + 4);
        }
        // The channel has to recover as well: a start after the flood is served as usual.
        EXPECT_TRUE(DeliverAsLaterStart(QStringLiteral("/later.djvu")));
    }
}

// The children of the tests above: this program started again on one of them.
TEST(ChannelChild, DISABLED_SendOpenCommand)
{
    // The result is printed as 0 or 1, and the parent looks for that text in the output.
    const bool answered = test::SendAndAwaitAnswer(
        test::ChildEndpoint(), Command(QStringLiteral("[open(\"/etc/other.djvu\")]")));
    std::cout << "answered " << answered << std::endl;
}

TEST(ChannelChild, DISABLED_ListenAndCount)
{
    test::RawListener listener(test::ChildEndpoint());
    ASSERT_TRUE(listener.IsListening());
    // endl flushes; output to a pipe is buffered, and the parent would wait for this line in vain.
    std::cout << "listening" << std::endl;
    std::string line;
    // Stays listening until the input ends, so the count covers what arrives up to then.
    while (std::getline(std::cin, line)) {
    }
    std::cout << "received " << listener.ReceivedBytes() << " bytes" << std::endl;
}

TEST(ChannelChild, DISABLED_Flood)
{
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // Raises the soft limit as far as the hard one allows, up to 4096, because 2000 sockets are
    // held open at once.
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 4096);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    std::cout << "ready" << std::endl;
    std::string line;
    // Waits for the parent, which measures its descriptors and lowers its limit first.
    std::getline(std::cin, line);
    const LocalEndpoint endpoint = test::ChildEndpoint();
    std::vector<int> idle;
    for (int i = 0; i < 2000; ++i) {
        // A connection that fails is left out, so the parent sees "connected 2000" only if every
        // one succeeded.
        const int socket = ConnectLocalSocket(endpoint, 10s);
        if (socket >= 0)
            idle.push_back(socket);
    }
    std::cout << "connected " << idle.size() << std::endl;
    // Sent while the idle connections are still open: the channel must answer in the midst of the
    // flood, not after it.
    const bool answered = test::SendAndAwaitAnswer(
        endpoint, Command(QStringLiteral("[open(\"/after/the/flood.djvu\")]")));
    std::cout << "answered " << answered << std::endl;
    for (const int socket : idle)
        CloseLocalSocket(socket);
}

} // namespace
