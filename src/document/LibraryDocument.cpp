// SPDX-License-Identifier: GPL-3.0-or-later
// Queries of one stream-fed DjVuLibre document, each turned into our own values at once.
#include "LibraryDocument.h"

#include "DecodedPage.h"
#include "DjVuLibrary.h"
#include "DocumentDirectory.h"
#include "DocumentFile.h"
#include "DocumentLog.h"

#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <libdjvu/ddjvuapi.h>
#include <libdjvu/miniexp.h>
#include <unistd.h>

namespace {

// Deeper s-expressions than this are cut off: no document makes us recurse without bound.
constexpr int kMaxDepth = 500;

// The most opening parentheses an annotation chunk may hold before the library is asked to
// parse it: a quarter of the nesting the parser's large stack survives (418,000 levels), and
// far more than the map areas of any real page need.
constexpr int kMaxAnnotationOpenings = 100000;

SExpr ToSExpr(miniexp_t e, int depth = 0)
{
    if (miniexp_stringp(e)) {
        const char* bytes = nullptr;
        const std::size_t length = miniexp_to_lstr(e, &bytes);
        return SExpr::String(std::string(bytes ? bytes : "", bytes ? length : 0));
    }
    if (miniexp_symbolp(e))
        return SExpr::Symbol(miniexp_to_name(e));
    if (miniexp_numberp(e))
        return SExpr::Number(miniexp_to_int(e));
    if (miniexp_doublep(e))
        return SExpr::Number(miniexp_to_double(e));
    SExpr list = SExpr::List();
    if (depth >= kMaxDepth)
        return list;
    for (miniexp_t p = e; miniexp_consp(p); p = miniexp_cdr(p))
        list.items.push_back(ToSExpr(miniexp_car(p), depth + 1));
    return list;
}

// Asks call (which returns a job status, below DDJVU_JOB_OK while the library lacks data)
// under the library mutex until the library answers; how the wait ended, and the last status.
template <class Call>
std::pair<DjVuLibrary::WaitResult, ddjvu_status_t>
QueryStatus(ddjvu_document_t* document, Call call, DjVuLibrary::Clock::time_point deadline)
{
    DjVuLibrary& library = DjVuLibrary::Instance();
    ddjvu_status_t status = DDJVU_JOB_NOTSTARTED;
    const DjVuLibrary::WaitResult wait = library.Query(
        document,
        [&] {
            std::lock_guard lock(library.Mutex());
            status = call();
            return status >= DDJVU_JOB_OK;
        },
        deadline);
    return {wait, status};
}

// The library answers a query that failed with the symbol failed (or stopped).
bool IsFailure(miniexp_t e)
{
    return e == miniexp_symbol("failed") || e == miniexp_symbol("stopped");
}

} // namespace

LibraryDocument::LibraryDocument(ddjvu_document_t* document, const QString& path)
    : m_document(document), m_path(path)
{
}

LibraryDocument::~LibraryDocument()
{
    // DjVuLibre 3.5.28 releases a document by stopping the decoding of each file and,
    // recursively, of the files it includes: a file that includes itself, directly or through
    // others, overflows the stack there once its decoding has failed. Such a document is left
    // to the library unreleased; the memory it holds is lost, the program is not.
    const bool cycle = !m_abandoned && m_chunks && m_chunks->HasIncludeCycle();
    DjVuLibrary::Instance().ReleaseDocument(m_document, m_abandoned || cycle);
}

std::shared_ptr<LibraryDocument> LibraryDocument::Open(const QString& path,
                                                       std::shared_ptr<const DocumentFile> file)
{
    DjVuLibrary& library = DjVuLibrary::Instance();
    ddjvu_document_t* handle = library.CreateDocument(path, file);
    if (!handle)
        return {};
    std::shared_ptr<LibraryDocument> document(new LibraryDocument(handle, path));
    // Our own reading of the directory runs while the library reads its own.
    std::optional<std::vector<Component>> directory;
    if (file) {
        DocumentFileDevice device(*file);
        directory = ReadDocumentDirectory(device);
    }
    const DjVuLibrary::WaitResult wait =
        library.WaitForJob(handle, [handle] { return ddjvu_document_decoding_done(handle); });
    if (wait == DjVuLibrary::WaitResult::TimedOut)
        document->m_abandoned = true;
    // A failed document still reports one page: its status decides.
    if (wait != DjVuLibrary::WaitResult::Ready ||
        ddjvu_document_decoding_status(handle) != DDJVU_JOB_OK)
        return {};
    {
        std::lock_guard lock(library.Mutex());
        document->m_pageCount = ddjvu_document_get_pagenum(handle);
        document->m_type = ddjvu_document_get_type(handle);
    }
    document->m_gaveUp.assign(static_cast<std::size_t>(std::max(0, document->m_pageCount)) + 1, 0);
    DocumentChunks::Layout layout = DocumentChunks::Layout::Other;
    if (document->m_type == DDJVU_DOCTYPE_SINGLEPAGE)
        layout = DocumentChunks::Layout::SinglePage;
    else if (document->m_type == DDJVU_DOCTYPE_BUNDLED)
        layout = DocumentChunks::Layout::Bundled;
    else if (document->m_type == DDJVU_DOCTYPE_INDIRECT)
        layout = DocumentChunks::Layout::Indirect;
    document->m_chunks = std::make_unique<const DocumentChunks>(
        path, std::move(file), layout, document->ReadComponents(std::move(directory)));
    return document;
}

std::vector<LibraryDocument::Component>
LibraryDocument::ReadComponents(std::optional<std::vector<Component>> own)
{
    std::vector<Component> components;
    DjVuLibrary& library = DjVuLibrary::Instance();
    // A single-page file has no component names (the library would answer page 0 for any
    // name).
    if (m_type != DDJVU_DOCTYPE_BUNDLED && m_type != DDJVU_DOCTYPE_INDIRECT)
        return components;
    int count = 0;
    {
        std::lock_guard lock(library.Mutex());
        count = ddjvu_document_get_filenum(m_document);
    }
    // The directory as we read it ourselves, in one pass, when it lists what the library has;
    // asking the library for each entry costs time quadratic in the number of pages (DjVuLibre
    // 3.5.28 finds every entry from the start of its list: 0.4 s for 15,000 pages).
    const auto pages = [](const std::vector<Component>& list) {
        return std::count_if(list.begin(), list.end(),
                             [](const Component& c) { return c.type == 'P'; });
    };
    if (own && static_cast<int>(own->size()) == count && pages(*own) == m_pageCount)
        return std::move(*own);
    // One deadline for the whole directory, so that a damaged one costs one wait at most.
    const DjVuLibrary::Clock::time_point deadline = DjVuLibrary::Deadline();
    for (int i = 0; i < count; ++i) {
        ddjvu_fileinfo_t info{};
        const auto [wait, status] = QueryStatus(
            m_document, [&] { return ddjvu_document_get_fileinfo(m_document, i, &info); },
            deadline);
        if (wait == DjVuLibrary::WaitResult::TimedOut)
            break;
        if (wait != DjVuLibrary::WaitResult::Ready || status != DDJVU_JOB_OK)
            continue;
        components.push_back({static_cast<char>(info.type), info.type == 'P' ? info.pageno : -1, i,
                              info.id ? info.id : "", info.name ? info.name : "",
                              info.title ? info.title : ""});
    }
    return components;
}

bool LibraryDocument::GaveUp(int page, Question question) const
{
    std::lock_guard lock(m_gaveUpLock);
    const std::size_t index = page < 0 ? m_gaveUp.size() - 1 : static_cast<std::size_t>(page);
    return index < m_gaveUp.size() && (m_gaveUp[index] & question) != 0;
}

void LibraryDocument::GiveUp(int page, Question question)
{
    qCDebug(lcDocument) << "gave up question" << question << "of page" << page << "of" << m_path;
    std::lock_guard lock(m_gaveUpLock);
    const std::size_t index = page < 0 ? m_gaveUp.size() - 1 : static_cast<std::size_t>(page);
    if (index < m_gaveUp.size())
        m_gaveUp[index] |= question;
}

// The library's first page query of a stream-fed bundle sets a trigger for every component,
// finding each from the start of its list: 0.35 s for 15,000 pages, under the library mutex.
// The INFO chunk read ourselves gives the same values at once.
std::optional<LibraryDocument::PageGeometry> LibraryDocument::PageInfo(int page)
{
    if (const std::optional<DocumentChunks::PageHeader> header = m_chunks->ReadPageHeader(page)) {
        const InfoChunk& info = header->info;
        const bool sideways = info.orientation % 2 != 0;
        return PageGeometry{sideways ? info.height : info.width,
                            sideways ? info.width : info.height, info.dpi, info.orientation,
                            header->hasText};
    }
    if (GaveUp(page, kInfo))
        return std::nullopt;
    ddjvu_pageinfo_t info{};
    const auto [wait, status] = QueryStatus(
        m_document, [&] { return ddjvu_document_get_pageinfo(m_document, page, &info); },
        DjVuLibrary::Deadline());
    if (wait != DjVuLibrary::WaitResult::Ready) {
        GiveUp(page, kInfo);
        return std::nullopt;
    }
    if (status != DDJVU_JOB_OK)
        return std::nullopt;
    return PageGeometry{info.width, info.height, info.dpi, info.rotation & 3, std::nullopt};
}

// Asks query (which returns miniexp_dummy while the data is not there yet) on the large-stack
// thread under the library mutex until it answers, converts the answer there and releases the
// library's copy. query is copied to that thread: it holds the document handle and the page,
// never this object, which may be gone when an abandoned attempt would run.
template <class Query>
std::optional<SExpr> LibraryDocument::QueryExpression(int page, Question question, Query query)
{
    if (GaveUp(page, question))
        return std::nullopt;
    auto result = std::make_shared<std::optional<SExpr>>();
    ddjvu_document_t* document = m_document;
    const DjVuLibrary::WaitResult wait = DjVuLibrary::Instance().QueryOnLargeStack(
        m_document,
        [document, query, result](const std::atomic<bool>& abandoned) {
            std::lock_guard lock(DjVuLibrary::Instance().Mutex());
            if (abandoned)
                return false;
            const miniexp_t e = query();
            if (e == miniexp_dummy)
                return false;
            if (!IsFailure(e))
                *result = ToSExpr(e);
            ddjvu_miniexp_release(document, e);
            return true;
        },
        DjVuLibrary::Deadline());
    if (wait != DjVuLibrary::WaitResult::Ready) {
        GiveUp(page, question);
        return std::nullopt;
    }
    return std::move(*result);
}

std::optional<SExpr> LibraryDocument::PageText(int page, bool pageDetail)
{
    ddjvu_document_t* document = m_document;
    return QueryExpression(page, pageDetail ? kText : kTextLayout, [document, page, pageDetail] {
        return ddjvu_document_get_pagetext(document, page, pageDetail ? "page" : nullptr);
    });
}

std::optional<SExpr> LibraryDocument::PageAnnotations(int page)
{
    // The library's reader recurses once per nesting level: a chunk that could nest deeper
    // than its stack survives leaves the page without annotations.
    if (!m_chunks->AnnotationsWithin(page, kMaxAnnotationOpenings)) {
        qCDebug(lcDocument) << "annotations of page" << page << "of" << m_path << "nest too deep";
        return SExpr::List();
    }
    ddjvu_document_t* document = m_document;
    return QueryExpression(page, kAnnotations, [document, page] {
        return ddjvu_document_get_pageanno(document, page);
    });
}

std::optional<SExpr> LibraryDocument::Outline()
{
    ddjvu_document_t* document = m_document;
    return QueryExpression(-1, kOutline,
                           [document] { return ddjvu_document_get_outline(document); });
}

std::shared_ptr<DecodedPage> LibraryDocument::DecodePage(int page)
{
    // DjVuLibre 3.5.28 looks for a page's information through the files it includes,
    // recursively: when one of them includes itself and the decoding of one of them failed,
    // asking for the page's status overflows the stack (DjVuImage::get_info). Such a page is
    // not decoded.
    if (GaveUp(page, kDecode) || m_chunks->PageReachesDamagedCycle(page))
        return {};
    DjVuLibrary& library = DjVuLibrary::Instance();
    ddjvu_page_t* handle = nullptr;
    {
        std::lock_guard lock(library.Mutex());
        handle = ddjvu_page_create_by_pageno(m_document, page);
    }
    if (!handle)
        return {};
    const DjVuLibrary::WaitResult wait =
        library.WaitForJob(handle, [handle] { return ddjvu_page_decoding_done(handle); });
    if (wait == DjVuLibrary::WaitResult::TimedOut) {
        // The library's decoding thread is stuck with the page: it is left to itself, and the
        // page is not touched again.
        GiveUp(page, kDecode);
        return {};
    }
    if (wait != DjVuLibrary::WaitResult::Ready ||
        ddjvu_page_decoding_status(handle) != DDJVU_JOB_OK) {
        std::lock_guard lock(library.Mutex());
        ddjvu_page_release(handle);
        return {};
    }
    // Once, before any other thread sees the page.
    ddjvu_page_set_rotation(handle, DDJVU_ROTATE_0);
    return std::make_shared<DecodedPage>(shared_from_this(), handle);
}

bool LibraryDocument::SaveBundled(const QString& path)
{
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    const int fd = ::dup(target.handle());
    FILE* output = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!output) {
        if (fd >= 0)
            ::close(fd);
        target.cancelWriting();
        return false;
    }
    DjVuLibrary& library = DjVuLibrary::Instance();
    ddjvu_job_t* job = nullptr;
    {
        std::lock_guard lock(library.Mutex());
        job = ddjvu_document_save(m_document, output, 0, nullptr);
    }
    bool ok = job != nullptr;
    if (job) {
        // The save reports its progress, so a long one is not cut off while it writes.
        const DjVuLibrary::WaitResult wait =
            library.WaitForJob(job, [job] { return ddjvu_job_done(job); });
        ok = wait == DjVuLibrary::WaitResult::Ready && ddjvu_job_status(job) == DDJVU_JOB_OK;
        if (wait == DjVuLibrary::WaitResult::TimedOut) {
            // The library's thread may still write to the file: it keeps both.
            target.cancelWriting();
            return false;
        }
        std::lock_guard lock(library.Mutex());
        ddjvu_job_release(job);
    }
    ok = std::fflush(output) == 0 && ok;
    ok = std::fclose(output) == 0 && ok;
    if (!ok) {
        target.cancelWriting();
        return false;
    }
    return target.commit();
}
