// SPDX-License-Identifier: GPL-3.0-or-later
// The DjVuLibre context, its message pump and the stream feeding of documents.
#include "DjVuLibrary.h"

#include "DocumentLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <libdjvu/ddjvuapi.h>
#include <vector>

Q_LOGGING_CATEGORY(lcDocument, "folioscope.document", QtWarningMsg)

namespace {

std::mutex g_instanceLock; // guards creating and destroying the instance
std::atomic<DjVuLibrary*> g_instance{nullptr};

// How long a waiter sleeps at most before it tests its condition again: some job states change
// without a message (a page's decoding status is set after its last message was posted).
constexpr auto kPollInterval = std::chrono::milliseconds(25);

// The size of the pieces in which files are written into the library's streams.
constexpr qint64 kFeedChunk = 1 << 20;

// The component a stream asks for, when it lies in the folder of the document's file.
QString ComponentPath(const QString& documentPath, const char* url)
{
    const QString local = QUrl::fromEncoded(QByteArray(url)).toLocalFile();
    if (local.isEmpty())
        return {};
    const QString folder = QFileInfo(documentPath).absolutePath();
    const QString path = QDir::cleanPath(local);
    if (!path.startsWith(folder + QLatin1Char('/')))
        return {};
    return path;
}

} // namespace

DjVuLibrary::DjVuLibrary()
{
    // Creating the context calls setlocale(LC_ALL, "") and then puts LC_NUMERIC back to "C".
    m_context = ddjvu_context_create("folioscope");
    ddjvu_message_set_callback(m_context, &DjVuLibrary::MessageCallback, this);
    m_pump = std::thread([this] { PumpLoop(); });
}

DjVuLibrary::~DjVuLibrary()
{
    {
        std::lock_guard lock(m_wakeLock);
        m_stop = true;
    }
    m_wakeCondition.notify_all();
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

// Called by the library on its own threads, with its message lock held: only wake the pump.
void DjVuLibrary::MessageCallback(ddjvu_context_t*, void* closure)
{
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
        {
            std::unique_lock lock(m_wakeLock);
            m_wakeCondition.wait(lock, [this] { return m_messagesPending || m_stop; });
            if (m_stop)
                return;
            m_messagesPending = false;
        }
        while (const ddjvu_message_t* message = ddjvu_message_peek(m_context)) {
            switch (message->m_any.tag) {
            case DDJVU_NEWSTREAM:
                HandleNewStream(message->m_any.document, message->m_newstream.streamid,
                                message->m_newstream.url);
                break;
            case DDJVU_ERROR:
                qCDebug(lcDocument) << "library error:" << message->m_error.message << "document"
                                    << message->m_any.document << "page" << message->m_any.page;
                break;
            default:
                break;
            }
            ddjvu_message_pop(m_context);
        }
        {
            std::lock_guard lock(m_wakeLock);
            ++m_generation;
        }
        m_generationChanged.notify_all();
    }
}

void DjVuLibrary::HandleNewStream(ddjvu_document_t* document, int streamId, const char* url)
{
    std::lock_guard lock(m_feedLock);
    const auto it = m_feeds.find(document);
    if (it == m_feeds.end())
        return; // the document is being released
    const QString path = streamId == 0 ? it->second : ComponentPath(it->second, url);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCDebug(lcDocument) << "no data for stream" << streamId << url;
        // An empty stream: the library reports the component as broken.
        ddjvu_stream_close(document, streamId, 0);
        return;
    }
    const qint64 chunk = std::clamp<qint64>(file.size(), 1, kFeedChunk);
    std::vector<char> buffer(static_cast<std::size_t>(chunk));
    while (true) {
        const qint64 n = file.read(buffer.data(), static_cast<qint64>(buffer.size()));
        if (n <= 0)
            break;
        ddjvu_stream_write(document, streamId, buffer.data(), static_cast<unsigned long>(n));
    }
    ddjvu_stream_close(document, streamId, 0);
}

void DjVuLibrary::WaitUntil(const std::function<bool()>& ready)
{
    while (true) {
        std::uint64_t generation;
        {
            std::lock_guard lock(m_wakeLock);
            generation = m_generation;
        }
        if (ready())
            return;
        std::unique_lock lock(m_wakeLock);
        m_generationChanged.wait_for(lock, kPollInterval,
                                     [&] { return m_generation != generation || m_stop; });
    }
}

ddjvu_document_t* DjVuLibrary::CreateDocument(const QString& path)
{
    const QByteArray url = QUrl::fromLocalFile(path).toEncoded();
    std::lock_guard library(m_libraryMutex);
    // The feed is registered before the pump can see the document's first stream request.
    std::lock_guard feeds(m_feedLock);
    ddjvu_document_t* document = ddjvu_document_create(m_context, url.constData(), 0);
    if (document)
        m_feeds.emplace(document, path);
    return document;
}

void DjVuLibrary::ReleaseDocument(ddjvu_document_t* document)
{
    if (!document)
        return;
    std::lock_guard library(m_libraryMutex);
    {
        std::lock_guard feeds(m_feedLock);
        m_feeds.erase(document);
    }
    ddjvu_document_release(document);
}
