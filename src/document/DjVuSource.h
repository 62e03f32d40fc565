// SPDX-License-Identifier: GPL-3.0-or-later
// The shared in-memory handle on one open DjVu file: pages, page information, settings.
#pragma once

#include "DictionaryMetadata.h"
#include "Observer.h"
#include "PageRecord.h"
#include "RefCount.h"

#include <QString>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class DecodedPage;
class DocumentSettings;
struct OpenFailure;
class Event;
class LibraryDocument;
struct OutlineItem;

/// One open DjVu document, shared by every window, worker and print job that shows it (each
/// holds a counted reference). One source exists per full path while it is open. It hands out
/// decoded pages (one decoder per page; other callers wait for its result), keeps a record of
/// what is known about each page, and carries the document's settings and dictionary texts.
///
/// Thread-safe except for the Observable part, which belongs to the main thread (the source
/// notifies NOTE_SOURCE_GONE from its destructor, on the thread that releases it last).
///
/// Locks, in the order they nest: the open-source registry lock (process-wide; guards the
/// registry of open sources, the settings registry and the final Release) before a source's
/// pages lock (all page slots) before its event-pool lock; the library mutex
/// (DjVuLibrary::Mutex) comes after all of them and is never held while the pages lock is
/// taken. No decoding and no library query happens under the pages lock.
class DjVuSource : public RefCount, public Observable
{
public:
    /// Opens path, or takes another reference of the source already open for the same full
    /// path. The caller owns one reference (RefPtr<DjVuSource>::Adopt). None when the file
    /// cannot be read (it is not a regular file: a named pipe, a device or a socket is refused
    /// without waiting), is not a document the library accepts, or has no pages; failure, when
    /// given, then says why.
    static DjVuSource* Open(const QString& path, OpenFailure* failure = nullptr);

    /// Releases one reference; the last one removes the source from the registry and then,
    /// with the registry lock released, destroys it (on the calling thread).
    void Release() override;

    int GetPageCount() const { return m_pageCount; }
    /// The full path the source was opened from.
    const QString& GetFileName() const { return m_fileName; }
    /// The document key: MD5 of the file's first 256 KiB as 32 upper-case hexadecimal digits.
    const QString& GetKey() const { return m_key; }
    /// Whether any page has been found to carry hidden text (never cleared).
    bool HasText() const { return m_hasText.load(); }
    /// The document's settings; owned by the settings registry and shared by every source with
    /// the same key.
    DocumentSettings* GetSettings() const { return m_settings; }
    /// The dictionary texts of page 0 and the installed-dictionary flag. Main thread.
    DictionaryMetadata* GetDictionaryInfo() { return &m_dictionaryInfo; }

    /// The decoded page, decoding it on the calling thread unless it is cached or another
    /// thread decodes it already (then this call waits for that result). cacheOwner, if given,
    /// keeps the image cached until it calls DropPageHold; a request answered from the cache
    /// does not become an owner. None when the page cannot be decoded.
    ///
    /// The library decodes at the priority of the thread that asks first, and everyone else
    /// waits for that decode: a priority that the asker had lowered could not be raised for a
    /// more urgent waiter (an ordinary user may not raise one). So every caller keeps the
    /// program's normal priority; background work lowers only its own steps (WorkerCore), and
    /// no priority is lent.
    std::shared_ptr<DecodedPage> GetPage(int page, Observer* cacheOwner);
    /// A copy of the page's record, read from the document (without decoding the image) when
    /// the information, or the text or annotations asked for, are not loaded yet.
    PageRecord GetPageInfo(int page, bool needText, bool needAnnotations);
    /// The page's hidden text as its text layer stores it (UTF-8; empty without one): the
    /// record's when it holds the text, otherwise read from the document without its zones and
    /// kept nowhere (the whole text of a long document costs no zone trees).
    std::string GetPageString(int page);
    /// What the page's file is made of, in the library's message form (DescribePageFile); empty
    /// when its file cannot be read.
    std::string GetPageDescription(int page);
    /// Whether the page's image is cached and observer is one of its owners.
    bool HoldsDecodedPage(int page, const Observer* observer) const;
    /// observer stops holding the page's image; the image is dropped when no owner is left.
    void DropPageHold(int page, Observer* observer);

    /// The page of a component given by its identifier, name or title (UTF-8); -1 when there
    /// is none or it is not a page. A single-page document has no component names.
    int PageFromId(const std::string& id) const;
    /// The file name of the page's component, or the document's own file name for a
    /// single-page document.
    QString PageFileName(int page) const;
    /// The document outline, read on first use; empty when it has none.
    std::shared_ptr<const std::vector<OutlineItem>> GetOutline();

    /// Writes the whole document to path in the bundled single-file form. Refuses the
    /// document's own file. false when the library cannot write it (a missing component of an
    /// indirect document, an unwritable folder).
    bool SaveCopy(const QString& path);

    /// Updates the installed-dictionary flag of every open source from the application's
    /// dictionary list. Does nothing when no application interface is set.
    static void RefreshInstalledFlags();
    /// Every document key seen during the run with its settings, in key order.
    static std::vector<std::pair<QString, DocumentSettings*>> GetAllSettings();

private:
    /// A caller waiting for another thread's decode of the same page.
    struct Request
    {
        Event* event = nullptr;
        std::shared_ptr<DecodedPage> result;
    };

    struct PageSlot
    {
        std::set<Observer*> cacheOwners;
        std::shared_ptr<DecodedPage> image;
        PageRecord info;
        std::optional<int> decoder; // thread id
        std::vector<Request*> waiters;
    };

    DjVuSource(const QString& fileName, const QString& key,
               std::shared_ptr<LibraryDocument> document, DocumentSettings* settings);
    ~DjVuSource() override;

    std::shared_ptr<DecodedPage> Decode(int page);
    PageRecord ReadPageRecord(int page, bool needText, bool needAnnotations);
    PageRecord RecordFromImage(int page, const DecodedPage& image, bool needInfo,
                               bool needAnnotations);
    bool HasTextLayer(int page);
    void ReadText(int page, PageRecord& record);
    void ReadAnnotations(int page, PageRecord& record);
    void MergeRecord(int page, const PageRecord& record);
    Event* TakeEvent();
    void ReturnEvent(Event* event);

    std::deque<std::unique_ptr<Event>> m_eventPool;
    std::mutex m_eventPoolLock;
    std::shared_ptr<LibraryDocument> m_document;
    const QString m_fileName;
    const QString m_key;
    int m_pageCount = 0;
    mutable std::mutex m_pagesLock;
    std::atomic<bool> m_hasText{false};
    std::vector<PageSlot> m_pages;
    DocumentSettings* m_settings;
    DictionaryMetadata m_dictionaryInfo;

    // Component identifier, name and title -> page (-1 for files that are not pages), made on
    // the first lookup.
    mutable std::once_flag m_idMapsOnce;
    mutable std::unordered_map<std::string, int> m_pageById;
    mutable std::unordered_map<std::string, int> m_pageByName;
    mutable std::unordered_map<std::string, int> m_pageByTitle;

    std::mutex m_outlineLock;
    std::shared_ptr<const std::vector<OutlineItem>> m_outline;
};
