// SPDX-License-Identifier: GPL-3.0-or-later
// The process's one connection to DjVuLibre: its context, the message pump thread, the library
// mutex, the feeding of documents through the library's stream interface and the bounded waits
// for the library.
#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

typedef struct ddjvu_context_s ddjvu_context_t;
typedef struct ddjvu_document_s ddjvu_document_t;
class DocumentFile;
class LargeStackThread;

/// Owns the DjVuLibre context and its message pump, and serialises the calls that the library
/// does not survive concurrently.
///
/// Rules (each one a crash, a hang or a wrong result of DjVuLibre 3.5.28 when ignored):
/// - One context for the process. Creating it sets the process locale, so Initialize() runs at
///   start-up before any other thread exists; Instance() initialises lazily for tests.
/// - Only the pump thread takes messages off the queue. It feeds requested streams from the
///   files, hands errors to the jobs they name and then bumps a generation counter; every other
///   thread waits with WaitForJob or Query, which re-test their condition whenever the
///   generation changes.
/// - Every page creation and every document query runs under Mutex(). Decoding and rendering
///   run outside it, in parallel.
/// - Documents are opened through the stream interface: the pump writes the DjVu data of the
///   bundled file, or of each component of an indirect document, from disk into the library,
///   which then holds the data in memory and keeps no file open.
/// - No wait is without an end. On damaged documents the library answers some queries with
///   "not yet" for ever (an included file whose chunks are broken), and reports errors instead
///   of ending a job; so a query ends as failed once its attempts get no answer, ask for no
///   more data and report errors themselves, a job ends as failed once the library reports an
///   error for it, and every wait ends at its deadline (kWaitLimit).
/// - Queries whose answer is an s-expression run on a thread with a large stack: the library's
///   reader recurses once per nesting level of the data (see kParserStack).
///
/// Lock order: a caller's own locks (the open-source registry lock) before Mutex() before the
/// feed lock; the pump's wake-up lock is innermost and is the only lock the library's message
/// callback takes. The pump holds Mutex() and the feed lock only while it writes one piece of
/// data, so no thread waits long for them, and no thread waits for the pump while it holds
/// Mutex().
class DjVuLibrary
{
public:
    using Clock = std::chrono::steady_clock;

    /// How long a caller waits for the library at most: for a document to open, a page to
    /// decode, its information, text or annotations. Far longer than any real decode takes
    /// here (the largest test pages decode in well under a second).
    static constexpr std::chrono::seconds kWaitLimit{10};
    /// The usual deadline: kWaitLimit from now.
    static Clock::time_point Deadline() { return Clock::now() + kWaitLimit; }

    enum class WaitResult
    {
        Ready,
        Failed,  // the library reported an error, or can no longer give an answer
        TimedOut // the deadline passed
    };

    DjVuLibrary(const DjVuLibrary&) = delete;
    DjVuLibrary& operator=(const DjVuLibrary&) = delete;

    /// Creates the context and starts the pump. Called once on the main thread at start-up,
    /// before any other thread is started; later calls do nothing.
    static void Initialize();
    /// The library connection, initialised on first use if Initialize() was not called.
    static DjVuLibrary& Instance();
    /// Stops the pump at exit, after every document has been released. Later use of the
    /// library is not allowed.
    static void Shutdown();

    ddjvu_context_t* Context() const { return m_context; }
    /// The library mutex: held around page creation, document queries and s-expression release.
    std::timed_mutex& Mutex() { return m_libraryMutex; }

    /// Waits for a job the library carries out on its own (a document's initialisation, a
    /// page's decoding, a save): until done() holds; until the library has reported an error
    /// for job and done() still does not hold after that; or until the library has said
    /// nothing about job for kWaitLimit. done() is called with none of our locks held.
    WaitResult WaitForJob(const void* job, const std::function<bool()>& done);

    /// A query of document: attempt() makes the library call under Mutex() and returns whether
    /// the library answered. It is repeated while the library waits for data or works on it,
    /// and ends as failed once attempts in a row get no answer, ask for no data and report
    /// errors of their own; at the latest at deadline.
    WaitResult Query(ddjvu_document_t* document, const std::function<bool()>& attempt,
                     Clock::time_point deadline);
    /// An attempt that runs on the large-stack thread. It owns what it uses, as it may still
    /// run after its query has given up; once it holds Mutex() it tests abandoned and, when
    /// that is set, returns false without calling the library (the document may be gone).
    using DetachedAttempt = std::function<bool(const std::atomic<bool>& abandoned)>;
    /// Query, with each attempt made on the large-stack thread.
    WaitResult QueryOnLargeStack(ddjvu_document_t* document, const DetachedAttempt& attempt,
                                 Clock::time_point deadline);

    /// Creates a document for file, opened from path (full path), and registers it with the
    /// pump, which feeds it the file's DjVu data (or, for an indirect document, that of each
    /// component file in the same folder). Returns none when the library refuses to create one.
    ddjvu_document_t* CreateDocument(const QString& path, std::shared_ptr<const DocumentFile> file);
    /// Stops feeding document (a feed in progress ends after its current piece) and releases
    /// our reference to it; with abandon, only stops feeding: the library's thread is stuck
    /// with the document, and it is left to itself.
    void ReleaseDocument(ddjvu_document_t* document, bool abandon = false);

private:
    struct Feed;
    /// A waiter's count of the messages the library posted about the job it waits for.
    struct JobWatch
    {
        int messages = 0;
        int errors = 0;
    };

    DjVuLibrary();
    ~DjVuLibrary();

    static void MessageCallback(ddjvu_context_t* context, void* closure);
    void PumpLoop();
    /// One stream being fed, a piece per turn of the pump; pump thread only.
    struct PendingFeed
    {
        ddjvu_document_t* document = nullptr;
        int streamId = 0;
        std::shared_ptr<const DocumentFile> file; // none: the stream is closed as broken
        std::uint64_t serial = 0;                 // of the document's Feed
        qint64 offset = 0;
        qint64 heldFrom = -1; // from here on, fed only once the document has its structure
        Clock::time_point heldSince{};
    };

    void HandleNewStream(ddjvu_document_t* document, int streamId, const char* url);
    /// Writes the next piece of each pending feed that is not held, closes the finished ones;
    /// whether a feed is left that may be fed at once.
    bool FeedPending();
    /// Writes one piece of feed (or closes its stream); whether the stream is still open.
    bool FeedPiece(PendingFeed& feed);
    /// Whether the library has read document's structure, or given up on it.
    bool StructureRead(ddjvu_document_t* document);
    void Wake();
    /// The library mutex for writing one piece of data into a stream.
    std::unique_lock<std::timed_mutex> LockForFeeding();
    /// One attempt of a query: whether the library answered, and how many messages it posted
    /// from inside the attempt.
    struct Attempt
    {
        bool answered = false;
        int posted = 0;
    };
    /// The loop of Query: attempt() makes one, or gives none when it could not be made in time.
    WaitResult RepeatQuery(ddjvu_document_t* document,
                           const std::function<std::optional<Attempt>()>& attempt,
                           Clock::time_point deadline);
    /// Runs call on this thread, counting in posted the messages the library posts meanwhile.
    static bool CountingPosts(int& posted, const std::function<bool()>& call);
    /// Waits until the pump has handled every message posted so far; false at deadline.
    bool WaitForPump(Clock::time_point deadline);
    /// Waits until the generation differs from generation, at most one poll interval.
    void WaitForGeneration(std::uint64_t generation, Clock::time_point deadline);
    std::uint64_t Generation();
    /// How many requests for data of document the pump has answered.
    std::uint64_t FeedRequests(ddjvu_document_t* document);

    ddjvu_context_t* m_context = nullptr;
    std::timed_mutex m_libraryMutex;

    // The pump: woken by the library's callback and by waiters; waiters follow the generation.
    std::mutex m_wakeLock;
    std::condition_variable m_wakeCondition;
    std::condition_variable m_generationChanged;
    bool m_messagesPending = false;
    bool m_stop = false;
    std::uint64_t m_generation = 0;  // batches of messages handled
    std::uint64_t m_drainsAsked = 0; // tickets of waiters that need a batch begun after them
    std::uint64_t m_drainsDone = 0;  // the highest ticket whose batch has ended
    std::multimap<const void*, JobWatch*> m_watches; // job -> the waiters for it
    int m_waiting = 0; // threads in WaitForGeneration; the pump polls only while someone waits
    std::thread m_pump;

    // The feed lock guards m_feeds and every write into a document's streams.
    std::mutex m_feedLock;
    std::map<ddjvu_document_t*, std::unique_ptr<Feed>> m_feeds;
    std::uint64_t m_feedSerial = 0;
    std::vector<PendingFeed> m_pendingFeeds; // pump thread only
    bool m_feedReady = false;                // a pending feed can write now; pump thread only
    std::vector<char> m_feedBuffer;          // pump thread only

    std::unique_ptr<LargeStackThread> m_parser;
};
