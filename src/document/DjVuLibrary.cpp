// SPDX-License-Identifier: GPL-3.0-or-later
// The DjVuLibre context, its message pump, the stream feeding of documents and the bounded
// waits for the library.
#include "DjVuLibrary.h"

#include "DocumentFile.h"
#include "DocumentLog.h"
#include "IffReader.h"
#include "LargeStackThread.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <libdjvu/ddjvuapi.h>
#include <vector>

Q_LOGGING_CATEGORY(lcDocument, "folioscope.document", QtWarningMsg)

namespace {

std::mutex g_instanceLock; // guards creating and destroying the instance

// The count of messages the library posts from inside the query attempt this thread makes.
thread_local int* t_posted = nullptr;
std::atomic<DjVuLibrary*> g_instance{nullptr};

// How long a waiter sleeps at most before it tests its condition again: some job states change
// without a message (a page's decoding status is set after its last message was posted). The
// pump, too, looks at the queue this often, whatever woke it.
constexpr auto kPollInterval = std::chrono::milliseconds(25);

// The size of the pieces in which files are written into the library's streams; the feed lock
// is held for one piece at a time.
constexpr qint64 kFeedChunk = 1 << 20;
// How long the rest of a bundle waits for the library to read its directory at most.
constexpr auto kFeedHold = std::chrono::milliseconds(100);

// The scheme of the URLs documents are created with.
constexpr char kUrlScheme[] = "folioscope";

// The stack of the thread that runs the queries answered with s-expressions. DjVuLibre
// 3.5.28's s-expression reader recurses once per nesting level of an annotation, about 160
// bytes a level: an ordinary 8 MiB stack overflows at about 52,000 levels ("(" x 100,000 in an
// ANTa or ANTz chunk crashed the program), 64 MiB parse 418,000 levels. Annotation chunks are
// checked before they are parsed (LibraryDocument, DocumentChunks): the library's interface
// gives no way to inflate an ANTz chunk, so we inflate it ourselves for the check.
constexpr std::size_t kParserStack = std::size_t(64) << 20;

} // namespace

/// What the pump feeds one document from.
struct DjVuLibrary::Feed
{
    QString path;                             // the document's file
    std::shared_ptr<const DocumentFile> file; // its DjVu data, for stream 0
    std::uint64_t requests = 0;               // pieces of data written and streams closed
    std::uint64_t serial = 0; // tells this document from a later one at the same address
};

DjVuLibrary::DjVuLibrary() : m_parser(std::make_unique<LargeStackThread>(kParserStack))
{
    // Creating the context calls setlocale(LC_ALL, "") and then puts LC_NUMERIC back to "C".
    m_context = ddjvu_context_create("folioscope");
    ddjvu_message_set_callback(m_context, &DjVuLibrary::MessageCallback, this);
    m_pump = std::thread([this] { PumpLoop(); });
}

DjVuLibrary::~DjVuLibrary()
{
    m_parser.reset();
    {
        std::lock_guard lock(m_wakeLock);
        m_stop = true;
    }
    m_wakeCondition.notify_all();
    m_generationChanged.notify_all();
    if (m_pump.joinable())
        m_pump.join();
    ddjvu_message_set_callback(m_context, nullptr, nullptr);
    ddjvu_context_release(m_context);
}

void DjVuLibrary::Initialize()
{
    Instance();
}

DjVuLibrary& DjVuLibrary::Instance()
{
    if (DjVuLibrary* library = g_instance.load(std::memory_order_acquire))
        return *library;
    std::lock_guard lock(g_instanceLock);
    if (!g_instance.load(std::memory_order_relaxed))
        g_instance.store(new DjVuLibrary(), std::memory_order_release);
    return *g_instance.load(std::memory_order_relaxed);
}

void DjVuLibrary::Shutdown()
{
    std::lock_guard lock(g_instanceLock);
    delete g_instance.exchange(nullptr);
}

// Called by the library on the thread that posts a message, with its message lock held: only
// count the message for a query attempt running on this thread, and wake the pump.
void DjVuLibrary::MessageCallback(ddjvu_context_t*, void* closure)
{
    if (t_posted)
        ++*t_posted;
    static_cast<DjVuLibrary*>(closure)->Wake();
}

void DjVuLibrary::Wake()
{
    {
        std::lock_guard lock(m_wakeLock);
        m_messagesPending = true;
    }
    m_wakeCondition.notify_one();
}

void DjVuLibrary::PumpLoop()
{
    while (true) {
        std::uint64_t ticket;
        {
            std::unique_lock lock(m_wakeLock);
            // While nobody waits for the library, the pump sleeps until the library posts a
            // message or a waiter comes, so an idle program is not woken.
            // A feed with data to write goes on at once.
            while (!m_messagesPending && !m_stop && !m_feedReady) {
                if (m_waiting == 0 && m_watches.empty() && m_pendingFeeds.empty())
                    m_wakeCondition.wait(lock);
                else if (m_wakeCondition.wait_for(lock, kPollInterval) == std::cv_status::timeout)
                    break;
            }
            if (m_stop)
                return;
            m_messagesPending = false;
            ticket = m_drainsAsked;
        }
        bool handled = false;
        while (const ddjvu_message_t* message = ddjvu_message_peek(m_context)) {
            handled = true;
            const ddjvu_message_any_t& any = message->m_any;
            if (any.tag == DDJVU_NEWSTREAM) {
                HandleNewStream(any.document, message->m_newstream.streamid,
                                message->m_newstream.url);
            } else if (any.tag == DDJVU_ERROR) {
                qCDebug(lcDocument) << "library error:" << message->m_error.message << "document"
                                    << any.document << "page" << any.page;
            }
            // Each message of a job counts for its waiters (a document, page or save job names
            // itself as the message's job); errors end their waits.
            if (any.job) {
                std::lock_guard lock(m_wakeLock);
                const auto [first, last] = m_watches.equal_range(any.job);
                for (auto it = first; it != last; ++it) {
                    ++it->second->messages;
                    if (any.tag == DDJVU_ERROR)
                        ++it->second->errors;
                }
            }
            ddjvu_message_pop(m_context);
        }
        // What was asked for is fed (a piece of each stream) before the waiters look again.
        handled = FeedPending() || handled;
        {
            std::lock_guard lock(m_wakeLock);
            if (!handled && m_drainsDone == ticket)
                continue; // nothing happened: waiters need not look again
            m_drainsDone = ticket;
            ++m_generation;
        }
        m_generationChanged.notify_all();
    }
}

void DjVuLibrary::HandleNewStream(ddjvu_document_t* document, int streamId, const char* url)
{
    PendingFeed feed;
    feed.document = document;
    feed.streamId = streamId;
    QString documentPath;
    {
        std::lock_guard lock(m_feedLock);
        const auto it = m_feeds.find(document);
        if (it == m_feeds.end())
            return; // the document is being released
        feed.serial = it->second->serial;
        if (streamId == 0)
            feed.file = it->second->file;
        else
            documentPath = it->second->path;
    }
    if (streamId != 0) {
        // A component of an indirect document: read only from the folder of the index file,
        // and only if it is a regular file with a DjVu header.
        const QString path = ComponentPath(documentPath, QUrl::fromEncoded(QByteArray(url)).path());
        std::optional<DocumentFile> component;
        if (!path.isEmpty())
            component = DocumentFile::Open(path);
        if (component)
            feed.file = std::make_shared<const DocumentFile>(std::move(*component));
        else
            qCDebug(lcDocument) << "no data for stream" << streamId << url;
    } else if (feed.file) {
        // The library reads the directory of a bundle while the data still comes in; fed on
        // at once, the rest slows that reading down (72 ms instead of 29 for 15,000 pages), so
        // it follows once the library has the document's structure. Only a document that opens
        // with a directory waits: an older form may need all of its data first.
        DocumentFileDevice device(*feed.file);
        if (const std::optional<qint64> directoryEnd = DirectoryChunkEnd(device))
            feed.heldFrom = std::max(kFeedChunk, *directoryEnd);
    }
    m_pendingFeeds.push_back(std::move(feed));
}

bool DjVuLibrary::FeedPending()
{
    bool fed = false;
    m_feedReady = false;
    for (auto it = m_pendingFeeds.begin(); it != m_pendingFeeds.end();) {
        PendingFeed& feed = *it;
        if (feed.heldFrom >= 0 && feed.offset >= feed.heldFrom) {
            // Held until the library has the structure, and no longer than kFeedHold once (a
            // document whose reading needs more of its data gets all of it then).
            const Clock::time_point now = Clock::now();
            if (feed.heldSince == Clock::time_point{})
                feed.heldSince = now;
            if (!StructureRead(feed.document) && now - feed.heldSince < kFeedHold) {
                ++it;
                continue;
            }
            feed.heldFrom = -1;
        }
        fed = true;
        if (FeedPiece(feed)) {
            m_feedReady = m_feedReady || feed.heldFrom < 0 || feed.offset < feed.heldFrom;
            ++it;
        } else {
            it = m_pendingFeeds.erase(it);
        }
    }
    return fed;
}

bool DjVuLibrary::StructureRead(ddjvu_document_t* document)
{
    std::lock_guard lock(m_libraryMutex);
    return ddjvu_document_decoding_done(document);
}

// Writes the DjVu data of the feed's file (none: nothing, and the library reports the
// component as broken) into the stream, one piece at a time. The file is read outside the feed
// lock, and each piece is written only while the document is still registered, so releasing a
// document ends its feed after the current piece instead of waiting for all of it.
bool DjVuLibrary::FeedPiece(PendingFeed& feed)
{
    const qint64 length = feed.file ? feed.file->DataLength() : 0;
    if (feed.offset < length) {
        const qint64 size = std::min(length - feed.offset, kFeedChunk);
        m_feedBuffer.resize(static_cast<std::size_t>(size));
        const qint64 n = feed.file->Read(feed.offset, m_feedBuffer.data(), size);
        if (n > 0) {
            const std::unique_lock library = LockForFeeding();
            std::lock_guard lock(m_feedLock);
            const auto it = m_feeds.find(feed.document);
            if (it == m_feeds.end() || it->second->serial != feed.serial)
                return false;
            ddjvu_stream_write(feed.document, feed.streamId, m_feedBuffer.data(),
                               static_cast<unsigned long>(n));
            ++it->second->requests;
            feed.offset += n;
            if (feed.offset < length)
                return true;
        }
    }
    const std::unique_lock library = LockForFeeding();
    std::lock_guard lock(m_feedLock);
    if (const auto it = m_feeds.find(feed.document);
        it != m_feeds.end() && it->second->serial == feed.serial) {
        ddjvu_stream_close(feed.document, feed.streamId, 0);
        ++it->second->requests;
    }
    return false;
}

// Writing data into a stream runs the library's handlers of that data on this thread (a page
// file processes its include chunks and opens the files they name once its data is there). Done
// while a query of the same files runs, this left DjVuLibre 3.5.28 answering "not yet" for ever
// (an indirect document with a file that includes itself, in 1 to 2 of 100 openings); so data
// is written under the library mutex, like every query. A query never waits inside the library
// for data that is still to come (the library answers "not yet" instead), but should one do so
// while it holds the mutex, the pump writes without it after a second rather than wait for it
// for ever.
std::unique_lock<std::timed_mutex> DjVuLibrary::LockForFeeding()
{
    // Against the system clock: the steady-clock wait (pthread_mutex_clocklock) is not seen by
    // ThreadSanitizer, which then reports the unlock as one of an unlocked mutex.
    std::unique_lock lock(m_libraryMutex,
                          std::chrono::system_clock::now() + std::chrono::seconds(1));
    if (!lock.owns_lock())
        qCWarning(lcDocument) << "fed without the library mutex: a query holds it";
    return lock;
}

std::uint64_t DjVuLibrary::Generation()
{
    std::lock_guard lock(m_wakeLock);
    return m_generation;
}

void DjVuLibrary::WaitForGeneration(std::uint64_t generation, Clock::time_point deadline)
{
    std::unique_lock lock(m_wakeLock);
    // The first waiter sets a sleeping pump polling again.
    if (m_waiting++ == 0)
        m_wakeCondition.notify_one();
    m_generationChanged.wait_until(lock, std::min(deadline, Clock::now() + kPollInterval),
                                   [&] { return m_generation != generation || m_stop; });
    --m_waiting;
}

bool DjVuLibrary::WaitForPump(Clock::time_point deadline)
{
    std::unique_lock lock(m_wakeLock);
    const std::uint64_t ticket = ++m_drainsAsked;
    m_messagesPending = true;
    m_wakeCondition.notify_one();
    return m_generationChanged.wait_until(lock, deadline, [&] {
        return m_drainsDone >= ticket || m_stop;
    }) && !m_stop;
}

std::uint64_t DjVuLibrary::FeedRequests(ddjvu_document_t* document)
{
    std::lock_guard lock(m_feedLock);
    const auto it = m_feeds.find(document);
    return it == m_feeds.end() ? 0 : it->second->requests;
}

DjVuLibrary::WaitResult DjVuLibrary::WaitForJob(const void* job, const std::function<bool()>& done)
{
    JobWatch watch;
    std::multimap<const void*, JobWatch*>::iterator entry;
    {
        std::lock_guard lock(m_wakeLock);
        entry = m_watches.emplace(job, &watch);
    }
    m_wakeCondition.notify_one();
    WaitResult result = WaitResult::TimedOut;
    int messagesSeen = 0;
    bool errorSeen = false;
    // A job that keeps posting messages is at work; one that says nothing for kWaitLimit is
    // taken to be stuck.
    Clock::time_point quietUntil = Deadline();
    while (true) {
        const std::uint64_t generation = Generation();
        if (done()) {
            result = WaitResult::Ready;
            break;
        }
        // The library reported an error and the job has still not ended: it has failed (the
        // library marks a failed page or document a moment after the error, or never).
        if (errorSeen) {
            result = WaitResult::Failed;
            break;
        }
        if (Clock::now() >= quietUntil)
            break;
        WaitForGeneration(generation, quietUntil);
        std::lock_guard lock(m_wakeLock);
        errorSeen = watch.errors > 0;
        if (watch.messages != messagesSeen) {
            messagesSeen = watch.messages;
            quietUntil = Deadline();
        }
    }
    std::lock_guard lock(m_wakeLock);
    m_watches.erase(entry);
    return result;
}

DjVuLibrary::WaitResult DjVuLibrary::Query(ddjvu_document_t* document,
                                           const std::function<bool()>& attempt,
                                           Clock::time_point deadline)
{
    return RepeatQuery(
        document,
        [&]() -> std::optional<Attempt> {
            Attempt result;
            result.answered = CountingPosts(result.posted, attempt);
            return result;
        },
        deadline);
}

DjVuLibrary::WaitResult DjVuLibrary::QueryOnLargeStack(ddjvu_document_t* document,
                                                       const DetachedAttempt& attempt,
                                                       Clock::time_point deadline)
{
    return RepeatQuery(
        document,
        [&]() -> std::optional<Attempt> {
            auto result = std::make_shared<Attempt>();
            const bool ran = m_parser->Run(
                [attempt, result](const std::atomic<bool>& abandoned) {
                    result->answered =
                        CountingPosts(result->posted, [&] { return attempt(abandoned); });
                },
                deadline);
            if (!ran)
                return std::nullopt;
            return *result;
        },
        deadline);
}

bool DjVuLibrary::CountingPosts(int& posted, const std::function<bool()>& call)
{
    t_posted = &posted;
    const bool result = call();
    t_posted = nullptr;
    return result;
}

// The library answers a query it cannot answer yet with "not yet" and asks for the data it
// lacks (a component of an indirect document); after data arrives it may still work on it for
// a while on its own threads. On some damaged documents it answers "not yet" for ever without
// asking for anything, and reports an error from inside every attempt (a bundle whose shared
// dictionary has a broken chunk length). So after each unanswered attempt the pump first
// handles everything posted so far, feeding what was asked for; two attempts in a row that
// asked for nothing new but posted messages of their own end the query as failed, and an
// attempt that posted nothing is made again until the deadline.
DjVuLibrary::WaitResult
DjVuLibrary::RepeatQuery(ddjvu_document_t* document,
                         const std::function<std::optional<Attempt>()>& attempt,
                         Clock::time_point deadline)
{
    int reportedInARow = 0;
    while (true) {
        const std::uint64_t requests = FeedRequests(document);
        const std::uint64_t generation = Generation();
        const std::optional<Attempt> result = attempt();
        if (!result)
            return WaitResult::TimedOut;
        if (result->answered)
            return WaitResult::Ready;
        if (!WaitForPump(deadline))
            return WaitResult::TimedOut;
        if (FeedRequests(document) != requests) {
            reportedInARow = 0;
            continue;
        }
        reportedInARow = result->posted > 0 ? reportedInARow + 1 : 0;
        if (reportedInARow >= 2)
            return WaitResult::Failed;
        WaitForGeneration(generation, deadline);
        if (Clock::now() >= deadline)
            return WaitResult::TimedOut;
    }
}

ddjvu_document_t* DjVuLibrary::CreateDocument(const QString& path,
                                              std::shared_ptr<const DocumentFile> file)
{
    auto feed = std::make_unique<Feed>();
    feed->path = path;
    feed->file = std::move(file);
    // A URL of our own scheme: DjVuLibre 3.5.28 reads the components of an indirect document
    // given by a file URL straight from the disk, past our feed and its checks; for any other
    // scheme it asks for each one with a stream request, relative to this URL.
    // (Written out: the library wants the "//" that QUrl leaves out without a host.)
    const QByteArray url =
        QByteArray(kUrlScheme) + "://" + QUrl::fromLocalFile(path).toEncoded(QUrl::RemoveScheme);
    std::lock_guard library(m_libraryMutex);
    // The feed is registered before the pump can see the document's first stream request.
    std::lock_guard feeds(m_feedLock);
    feed->serial = ++m_feedSerial;
    ddjvu_document_t* document = ddjvu_document_create(m_context, url.constData(), 0);
    if (document)
        m_feeds.emplace(document, std::move(feed));
    return document;
}

void DjVuLibrary::ReleaseDocument(ddjvu_document_t* document, bool abandon)
{
    if (!document)
        return;
    std::lock_guard library(m_libraryMutex);
    {
        std::lock_guard feeds(m_feedLock);
        m_feeds.erase(document);
    }
    if (!abandon)
        ddjvu_document_release(document);
}
