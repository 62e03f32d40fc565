// SPDX-License-Identifier: GPL-3.0-or-later
// Opening documents, the registries of open sources and settings, decoding and page records.
#include "DjVuSource.h"

#include "DecodedPage.h"
#include "DocumentFile.h"
#include "DocumentLog.h"
#include "DocumentSettings.h"
#include "Event.h"
#include "FreedMemory.h"
#include "IApplication.h"
#include "LibraryDocument.h"
#include "Outline.h"
#include "PageAnnotations.h"
#include "PageText.h"
#include "PathIdentity.h"
#include "ThreadPriority.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <map>

namespace {

// The document key covers the first 256 KiB of the file.
constexpr qint64 kKeyBytes = 262144;

using Digest = std::array<unsigned char, 16>;

// The registry lock guards both registries and the final Release of every source.
std::mutex g_registryLock;
std::map<QString, DjVuSource*> g_openSources;                           // full path -> source
std::map<Digest, std::unique_ptr<DocumentSettings>> g_settingsRegistry; // key -> settings

QString KeyText(const Digest& digest)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest.data()), digest.size()).toHex().toUpper());
}

// Our own faults on the paths that drive the library go to the fatal-error report.
void ReportFault()
{
    qCWarning(lcDocument) << "unexpected fault while reading a document";
    if (IApplication* app = GetApplication())
        app->ReportFatalError();
}

// The text of a page-detail text expression, (page x0 y0 x1 y1 "text").
std::string PageString(const std::optional<SExpr>& e)
{
    if (e) {
        const SExpr* text = e->At(5);
        if (text && text->IsString())
            return text->text;
    }
    return {};
}

} // namespace

DjVuSource* DjVuSource::Open(const QString& path, OpenFailure* failure)
{
    OpenFailure ignored;
    OpenFailure& why = failure ? *failure : ignored;
    why = {};
    if (path.isEmpty()) {
        why.problem = OpenFailure::Problem::Missing;
        return nullptr;
    }
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    std::lock_guard lock(g_registryLock);
    if (const auto it = g_openSources.find(fullPath); it != g_openSources.end()) {
        it->second->AddRef();
        return it->second;
    }
    try {
        // Only a regular file with a DjVu header is read any further, and of it only the DjVu
        // data reaches the library.
        std::optional<DocumentFile> opened = DocumentFile::Open(fullPath, &why);
        if (!opened)
            return nullptr;
        auto file = std::make_shared<const DocumentFile>(std::move(*opened));
        Digest digest{};
        const QByteArray md5 =
            QCryptographicHash::hash(file->ReadAt(0, kKeyBytes), QCryptographicHash::Md5);
        std::copy(md5.begin(), md5.end(), digest.begin());

        std::shared_ptr<LibraryDocument> document = LibraryDocument::Open(fullPath, file);
        if (!document || document->PageCount() <= 0) {
            why.problem = OpenFailure::Problem::NotDjVu;
            return nullptr;
        }

        const QString key = KeyText(digest);
        std::unique_ptr<DocumentSettings>& settings = g_settingsRegistry[digest];
        if (!settings) {
            settings = std::make_unique<DocumentSettings>();
            if (IApplication* app = GetApplication())
                app->LoadDocumentSettings(key, settings.get());
        }
        auto* source = new DjVuSource(fullPath, key, std::move(document), settings.get());
        g_openSources.emplace(fullPath, source);
        return source;
    } catch (...) {
        ReportFault();
        return nullptr;
    }
}

DjVuSource::DjVuSource(const QString& fileName, const QString& key,
                       std::shared_ptr<LibraryDocument> document, DocumentSettings* settings)
    : m_document(std::move(document)), m_fileName(fileName), m_key(key),
      m_pageCount(m_document->PageCount()), m_pages(static_cast<std::size_t>(m_pageCount)),
      m_settings(settings)
{
    if (IApplication* app = GetApplication())
        m_dictionaryInfo.installedDictionary =
            app->FindInstalledDictionary(m_fileName, true) != nullptr;

    const PageRecord first = GetPageInfo(0, false, true);
    if (first.annotations) {
        const PageAnnotations& a = *first.annotations;
        m_dictionaryInfo.SetPageIndex(a.Metadata("page-index"), true);
        m_dictionaryInfo.SetCharMap(a.Metadata("char-map"), true);
        m_dictionaryInfo.SetTitle(a.Metadata("title-localized"), true);
        m_dictionaryInfo.SetSourceLanguage(a.Metadata("language-from"), true);
        m_dictionaryInfo.SetTargetLanguage(a.Metadata("language-to"), true);
    }
}

DjVuSource::~DjVuSource()
{
    m_eventPool.clear();
    // The stream-fed document holds its data in memory and no file open, so the file is free
    // for others as soon as the source is gone; pages still held elsewhere keep the library's
    // document alive.
    m_document.reset();
    Notify(Message(NOTE_SOURCE_GONE));
}

void DjVuSource::Release()
{
    {
        std::lock_guard lock(g_registryLock);
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) > 1)
            return;
        if (const auto it = g_openSources.find(m_fileName);
            it != g_openSources.end() && it->second == this)
            g_openSources.erase(it);
    }
    // Out of the registry, nobody can reach the source any more; it goes after the lock is
    // released, since its observers hear NOTE_SOURCE_GONE and may ask the registry again.
    delete this;
    // Its decoded pages and the library's copy of the file are freed now.
    GiveFreedMemoryBack();
}

Event* DjVuSource::TakeEvent()
{
    std::lock_guard lock(m_eventPoolLock);
    if (m_eventPool.empty())
        return new Event(Event::Mode::AutoReset, false);
    Event* event = m_eventPool.front().release();
    m_eventPool.pop_front();
    event->Reset();
    return event;
}

void DjVuSource::ReturnEvent(Event* event)
{
    std::lock_guard lock(m_eventPoolLock);
    m_eventPool.emplace_back(event);
}

std::shared_ptr<DecodedPage> DjVuSource::GetPage(int page, Observer* cacheOwner)
{
    Q_ASSERT(page >= 0 && page < m_pageCount);
    std::unique_lock lock(m_pagesLock);
    PageSlot& slot = m_pages[static_cast<std::size_t>(page)];
    if (slot.image)
        return slot.image;

    if (slot.decoder) {
        Request request;
        request.event = TakeEvent();
        slot.waiters.push_back(&request);
        if (cacheOwner)
            slot.cacheOwners.insert(cacheOwner);
        lock.unlock();
        request.event->Wait();
        std::shared_ptr<DecodedPage> result = std::move(request.result);
        ReturnEvent(request.event);
        return result;
    }

    slot.decoder = CurrentThreadId();
    lock.unlock();

    std::shared_ptr<DecodedPage> image = Decode(page);

    lock.lock();
    for (Request* request : slot.waiters) {
        request->result = image;
        request->event->Set();
    }
    slot.decoder.reset();
    slot.waiters.clear();
    if (!image)
        return image;
    if (cacheOwner || !slot.cacheOwners.empty()) {
        slot.image = image;
        if (cacheOwner)
            slot.cacheOwners.insert(cacheOwner);
    }
    const bool needInfo = !slot.info.infoLoaded;
    const bool needAnnotations = !slot.info.annotationsLoaded;
    lock.unlock();

    // The record is completed outside the lock: the library is asked about the page's chunks.
    if (needInfo || needAnnotations)
        MergeRecord(page, RecordFromImage(page, *image, needInfo, needAnnotations));
    return image;
}

std::shared_ptr<DecodedPage> DjVuSource::Decode(int page)
{
    qCDebug(lcDocument) << "decoding page" << page << "of" << m_fileName;
    try {
        std::shared_ptr<DecodedPage> image = m_document->DecodePage(page);
        if (!image)
            qCDebug(lcDocument) << "page" << page << "of" << m_fileName << "failed to decode";
        return image;
    } catch (...) {
        ReportFault();
        return {};
    }
}

PageRecord DjVuSource::RecordFromImage(int page, const DecodedPage& image, bool needInfo,
                                       bool needAnnotations)
{
    PageRecord record;
    try {
        if (needInfo) {
            record.infoLoaded = true;
            record.orientation = image.Orientation();
            record.width = image.Width();
            record.height = image.Height();
            if (record.orientation % 2 != 0)
                std::swap(record.width, record.height);
            record.dpi = image.Resolution();
            if (record.width < 1 || record.height < 1)
                record.width = record.height = record.dpi = 100;
            record.hasText = HasTextLayer(page);
        }
        if (needAnnotations)
            ReadAnnotations(page, record);
    } catch (...) {
        ReportFault();
    }
    return record;
}

PageRecord DjVuSource::GetPageInfo(int page, bool needText, bool needAnnotations)
{
    Q_ASSERT(page >= 0 && page < m_pageCount);
    {
        std::lock_guard lock(m_pagesLock);
        const PageRecord& info = m_pages[static_cast<std::size_t>(page)].info;
        if (info.infoLoaded && (info.textLoaded || !needText) &&
            (info.annotationsLoaded || !needAnnotations))
            return info;
    }
    PageRecord fresh = ReadPageRecord(page, needText, needAnnotations);
    MergeRecord(page, fresh);
    return fresh;
}

void DjVuSource::MergeRecord(int page, const PageRecord& record)
{
    std::lock_guard lock(m_pagesLock);
    PageRecord& info = m_pages[static_cast<std::size_t>(page)].info;
    info.Merge(record);
    if (info.hasText)
        m_hasText = true;
}

PageRecord DjVuSource::ReadPageRecord(int page, bool needText, bool needAnnotations)
{
    // A page the library cannot read is laid out as 100 x 100 pixels at 100 dpi.
    PageRecord record;
    record.infoLoaded = true;
    try {
        const std::optional<LibraryDocument::PageGeometry> geometry = m_document->PageInfo(page);
        if (!geometry) {
            record.infoFailed = true;
            return record;
        }
        record.width = geometry->width;
        record.height = geometry->height;
        record.dpi = geometry->dpi;
        record.orientation = geometry->orientation;
        if (needText)
            ReadText(page, record);
        else
            record.hasText = geometry->hasText ? *geometry->hasText : HasTextLayer(page);
        if (needAnnotations)
            ReadAnnotations(page, record);
    } catch (...) {
        ReportFault();
    }
    return record;
}

// The page's own chunk headers tell without decoding anything. (The library's chunk listing,
// ddjvu_document_get_pagedump, loops for ever in DjVuLibre 3.5.28 on a chunk with an illegal
// id, such as zero bytes after a single-page file.) When the headers cannot be read, the text
// itself answers, at the cost of one decompression.
bool DjVuSource::HasTextLayer(int page)
{
    if (const std::optional<bool> chunk = m_document->HasTextChunk(page))
        return *chunk;
    const std::optional<SExpr> text = m_document->PageText(page, true);
    return text && !text->IsNil();
}

void DjVuSource::ReadText(int page, PageRecord& record)
{
    const std::optional<SExpr> stored = m_document->PageText(page, true);
    if (!stored || stored->IsNil())
        return;
    record.hasText = true;
    const std::optional<SExpr> zones = m_document->PageText(page, false);
    std::optional<PageText> text = zones ? ParsePageText(*zones, PageString(stored)) : std::nullopt;
    // A text chunk without any zones: the page has an empty text layer.
    record.text = std::make_shared<const PageText>(text ? std::move(*text) : PageText{});
    record.textLoaded = true;
}

void DjVuSource::ReadAnnotations(int page, PageRecord& record)
{
    const std::optional<SExpr> expressions = m_document->PageAnnotations(page);
    if (!expressions || expressions->IsNil())
        return;
    auto annotations = std::make_shared<const PageAnnotations>(ParsePageAnnotations(*expressions));
    record.links = MakeLinks(*annotations);
    record.annotations = std::move(annotations);
    record.annotationsLoaded = true;
}

std::string DjVuSource::GetPageString(int page)
{
    Q_ASSERT(page >= 0 && page < m_pageCount);
    {
        std::lock_guard lock(m_pagesLock);
        const PageRecord& info = m_pages[static_cast<std::size_t>(page)].info;
        if (info.textLoaded)
            return info.text ? info.text->text : std::string();
    }
    try {
        return PageString(m_document->PageText(page, true));
    } catch (...) {
        ReportFault();
    }
    return {};
}

std::string DjVuSource::GetPageDescription(int page)
{
    Q_ASSERT(page >= 0 && page < m_pageCount);
    try {
        return m_document->PageDescription(page);
    } catch (...) {
        ReportFault();
    }
    return {};
}

bool DjVuSource::HoldsDecodedPage(int page, const Observer* observer) const
{
    Q_ASSERT(page >= 0 && page < m_pageCount);
    std::lock_guard lock(m_pagesLock);
    const PageSlot& slot = m_pages[static_cast<std::size_t>(page)];
    return slot.image && slot.cacheOwners.count(const_cast<Observer*>(observer)) != 0;
}

void DjVuSource::DropPageHold(int page, Observer* observer)
{
    Q_ASSERT(page >= 0 && page < m_pageCount);
    std::shared_ptr<DecodedPage> dropped;
    {
        std::lock_guard lock(m_pagesLock);
        PageSlot& slot = m_pages[static_cast<std::size_t>(page)];
        slot.cacheOwners.erase(observer);
        if (slot.cacheOwners.empty())
            dropped = std::move(slot.image);
    }
    // The image is released here, outside the pages lock.
}

int DjVuSource::PageFromId(const std::string& id) const
{
    // The maps are made on the first lookup: opening a long book does not pay for them.
    std::call_once(m_idMapsOnce, [this] {
        const std::vector<LibraryDocument::Component>& components = m_document->Components();
        for (auto* map : {&m_pageById, &m_pageByName, &m_pageByTitle})
            map->reserve(components.size());
        for (const LibraryDocument::Component& c : components) {
            m_pageById.emplace(c.id, c.page);
            m_pageByName.emplace(c.name, c.page);
            m_pageByTitle.emplace(c.title, c.page);
        }
    });
    // The directory lookup follows the library's order: identifier, then name, then title.
    for (const auto* map : {&m_pageById, &m_pageByName, &m_pageByTitle}) {
        if (const auto it = map->find(id); it != map->end())
            return it->second;
    }
    return -1;
}

QString DjVuSource::PageFileName(int page) const
{
    if (m_document->Components().empty())
        return QFileInfo(m_fileName).fileName();
    const LibraryDocument::Component* component = m_document->PageComponent(page);
    return component ? QString::fromUtf8(component->id) : QString();
}

std::shared_ptr<const std::vector<OutlineItem>> DjVuSource::GetOutline()
{
    std::lock_guard lock(m_outlineLock);
    if (!m_outline) {
        std::vector<OutlineItem> items;
        try {
            if (const std::optional<SExpr> e = m_document->Outline())
                items = ParseOutline(*e);
        } catch (...) {
            ReportFault();
        }
        m_outline = std::make_shared<const std::vector<OutlineItem>>(std::move(items));
    }
    return m_outline;
}

bool DjVuSource::SaveCopy(const QString& path)
{
    // Writing over the document's own file would destroy it while it is read.
    if (path.isEmpty() || IsSameFile(path, m_fileName))
        return false;
    try {
        return m_document->SaveBundled(path);
    } catch (...) {
        ReportFault();
        return false;
    }
}

void DjVuSource::RefreshInstalledFlags()
{
    IApplication* app = GetApplication();
    if (!app)
        return;
    std::lock_guard lock(g_registryLock);
    for (const auto& [path, source] : g_openSources)
        source->m_dictionaryInfo.installedDictionary =
            app->FindInstalledDictionary(path, true) != nullptr;
}

std::vector<std::pair<QString, DocumentSettings*>> DjVuSource::GetAllSettings()
{
    std::lock_guard lock(g_registryLock);
    std::vector<std::pair<QString, DocumentSettings*>> result;
    result.reserve(g_settingsRegistry.size());
    for (const auto& [digest, settings] : g_settingsRegistry)
        result.emplace_back(KeyText(digest), settings.get());
    return result;
}
