// SPDX-License-Identifier: GPL-3.0-or-later
// The process's one connection to DjVuLibre: its context, the message pump thread, the library
// mutex and the feeding of documents through the library's stream interface.
#pragma once

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

typedef struct ddjvu_context_s ddjvu_context_t;
typedef struct ddjvu_document_s ddjvu_document_t;

/// Owns the DjVuLibre context and its message pump, and serialises the calls that the library
/// does not survive concurrently.
///
/// Rules (each one a crash, a hang or a wrong result of DjVuLibre 3.5.28 when ignored):
/// - One context for the process. Creating it sets the process locale, so Initialize() runs at
///   start-up before any other thread exists; Instance() initialises lazily for tests.
/// - Only the pump thread takes messages off the queue. It feeds requested streams from the
///   files, logs errors and then bumps a generation counter; every other thread waits for a
///   condition with WaitUntil, which re-tests it whenever the generation changes.
/// - Every page creation and every document query runs under Mutex(). Decoding and rendering
///   run outside it, in parallel.
/// - Documents are opened through the stream interface: the pump writes the bundled file, or
///   each component of an indirect document, from disk into the library, which then holds the
///   data in memory and keeps no file open.
///
/// Lock order: a caller's own locks (the open-source registry lock) before Mutex() before the
/// feed lock; the pump's wake-up lock is innermost and is the only lock the library's message
/// callback takes. The pump never takes Mutex(), and no thread waits for the pump while it holds
/// Mutex() or the feed lock.
class DjVuLibrary
{
public:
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
    std::mutex& Mutex() { return m_libraryMutex; }

    /// Blocks until ready() returns true. ready is called with none of our locks held (it may
    /// take Mutex()); it is re-tested after each batch of library messages, and at least every
    /// few milliseconds for changes that arrive without a message.
    void WaitUntil(const std::function<bool()>& ready);

    /// Creates a document for the file at path (full path) and registers it with the pump,
    /// which feeds it from the file (or, for an indirect document, from the component files in
    /// the same folder). Returns none when the library refuses to create one.
    ddjvu_document_t* CreateDocument(const QString& path);
    /// Stops feeding document and releases our reference to it.
    void ReleaseDocument(ddjvu_document_t* document);

private:
    DjVuLibrary();
    ~DjVuLibrary();

    static void MessageCallback(ddjvu_context_t* context, void* closure);
    void PumpLoop();
    void HandleNewStream(ddjvu_document_t* document, int streamId, const char* url);
    void Wake();

    ddjvu_context_t* m_context = nullptr;
    std::mutex m_libraryMutex;

    // The pump: woken by the library's callback; waiters follow the generation counter.
    std::mutex m_wakeLock;
    std::condition_variable m_wakeCondition;
    std::condition_variable m_generationChanged;
    bool m_messagesPending = false;
    bool m_stop = false;
    std::uint64_t m_generation = 0;
    std::thread m_pump;

    // The feed lock guards m_feeds and every write into a document's streams.
    std::mutex m_feedLock;
    std::map<ddjvu_document_t*, QString> m_feeds; // document -> the file it was opened from
};
