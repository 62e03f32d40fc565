// SPDX-License-Identifier: GPL-3.0-or-later
// Queries of one stream-fed DjVuLibre document, each turned into our own values at once.
#include "LibraryDocument.h"

#include "DecodedPage.h"
#include "DjVuLibrary.h"
#include "IffReader.h"
#include "PageDescription.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <libdjvu/ddjvuapi.h>
#include <libdjvu/miniexp.h>
#include <unistd.h>

namespace {

// Deeper s-expressions than this are cut off: no document makes us recurse without bound.
constexpr int kMaxDepth = 500;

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

// Runs query (which returns miniexp_dummy while the data is not there yet) under the library
// mutex until it answers, converts the answer and releases the library's copy.
template <class Query> SExpr QueryExpression(ddjvu_document_t* document, Query query)
{
    DjVuLibrary& library = DjVuLibrary::Instance();
    SExpr result;
    library.WaitUntil([&] {
        std::lock_guard lock(library.Mutex());
        const miniexp_t e = query();
        if (e == miniexp_dummy)
            return false;
        result = ToSExpr(e);
        ddjvu_miniexp_release(document, e);
        return true;
    });
    return result;
}

} // namespace

LibraryDocument::LibraryDocument(ddjvu_document_t* document, const QString& path)
    : m_document(document), m_path(path)
{
}

LibraryDocument::~LibraryDocument()
{
    DjVuLibrary::Instance().ReleaseDocument(m_document);
}

std::shared_ptr<LibraryDocument> LibraryDocument::Open(const QString& path)
{
    DjVuLibrary& library = DjVuLibrary::Instance();
    ddjvu_document_t* handle = library.CreateDocument(path);
    if (!handle)
        return {};
    std::shared_ptr<LibraryDocument> document(new LibraryDocument(handle, path));
    library.WaitUntil([handle] { return ddjvu_document_decoding_done(handle); });
    // A failed document still reports one page: its status decides.
    if (ddjvu_document_decoding_status(handle) != DDJVU_JOB_OK)
        return {};
    {
        std::lock_guard lock(library.Mutex());
        document->m_pageCount = ddjvu_document_get_pagenum(handle);
        document->m_type = ddjvu_document_get_type(handle);
    }
    document->ReadComponents();
    if (document->m_type == DDJVU_DOCTYPE_BUNDLED) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            document->m_bundleOffsets = ReadBundleOffsets(file).value_or(std::vector<qint64>());
    }
    return document;
}

void LibraryDocument::ReadComponents()
{
    DjVuLibrary& library = DjVuLibrary::Instance();
    // A single-page file has no component names (the library would answer page 0 for any
    // name).
    if (m_type != DDJVU_DOCTYPE_BUNDLED && m_type != DDJVU_DOCTYPE_INDIRECT)
        return;
    int count = 0;
    {
        std::lock_guard lock(library.Mutex());
        count = ddjvu_document_get_filenum(m_document);
    }
    for (int i = 0; i < count; ++i) {
        ddjvu_fileinfo_t info{};
        ddjvu_status_t status = DDJVU_JOB_NOTSTARTED;
        library.WaitUntil([&] {
            std::lock_guard lock(library.Mutex());
            status = ddjvu_document_get_fileinfo(m_document, i, &info);
            return status >= DDJVU_JOB_OK;
        });
        if (status != DDJVU_JOB_OK)
            continue;
        m_components.push_back({static_cast<char>(info.type), info.type == 'P' ? info.pageno : -1,
                                i, info.id ? info.id : "", info.name ? info.name : "",
                                info.title ? info.title : ""});
    }
}

std::optional<LibraryDocument::PageGeometry> LibraryDocument::PageInfo(int page)
{
    DjVuLibrary& library = DjVuLibrary::Instance();
    ddjvu_pageinfo_t info{};
    ddjvu_status_t status = DDJVU_JOB_NOTSTARTED;
    library.WaitUntil([&] {
        std::lock_guard lock(library.Mutex());
        status = ddjvu_document_get_pageinfo(m_document, page, &info);
        return status >= DDJVU_JOB_OK;
    });
    if (status != DDJVU_JOB_OK)
        return std::nullopt;
    return PageGeometry{info.width, info.height, info.dpi, info.rotation & 3};
}

std::optional<LibraryDocument::PageFile> LibraryDocument::FindPageFile(int page) const
{
    PageFile where{m_path, 0};
    if (m_type == DDJVU_DOCTYPE_BUNDLED || m_type == DDJVU_DOCTYPE_INDIRECT) {
        const auto it = std::find_if(m_components.begin(), m_components.end(),
                                     [page](const Component& c) { return c.page == page; });
        if (it == m_components.end())
            return std::nullopt;
        if (m_type == DDJVU_DOCTYPE_BUNDLED) {
            if (it->file >= static_cast<int>(m_bundleOffsets.size()))
                return std::nullopt;
            where.offset = m_bundleOffsets[static_cast<std::size_t>(it->file)];
        } else {
            // Components lie in the folder of the index file.
            const QString folder = QFileInfo(m_path).absolutePath();
            where.path = QDir::cleanPath(folder + QLatin1Char('/') + QString::fromUtf8(it->id));
            if (!where.path.startsWith(folder + QLatin1Char('/')))
                return std::nullopt;
        }
    } else if (m_type != DDJVU_DOCTYPE_SINGLEPAGE) {
        return std::nullopt;
    }
    return where;
}

std::optional<bool> LibraryDocument::HasTextChunk(int page) const
{
    const std::optional<PageFile> where = FindPageFile(page);
    if (!where)
        return std::nullopt;
    QFile file(where->path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<IffForm> form = ReadIffForm(file, where->offset);
    if (!form || (form->type != "DJVU" && form->type != "DJVI"))
        return std::nullopt;
    return std::any_of(form->chunks.begin(), form->chunks.end(), [](const IffChunk& chunk) {
        return chunk.id == "TXTa" || chunk.id == "TXTz";
    });
}

std::string LibraryDocument::PageDescription(int page) const
{
    const std::optional<PageFile> where = FindPageFile(page);
    if (!where)
        return {};
    QFile file(where->path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DescribePageFile(file, where->offset);
}

std::optional<SExpr> LibraryDocument::PageText(int page, bool pageDetail)
{
    return QueryExpression(m_document, [&] {
        return ddjvu_document_get_pagetext(m_document, page, pageDetail ? "page" : nullptr);
    });
}

std::optional<SExpr> LibraryDocument::PageAnnotations(int page)
{
    return QueryExpression(m_document,
                           [&] { return ddjvu_document_get_pageanno(m_document, page); });
}

std::optional<SExpr> LibraryDocument::Outline()
{
    return QueryExpression(m_document, [&] { return ddjvu_document_get_outline(m_document); });
}

std::shared_ptr<DecodedPage> LibraryDocument::DecodePage(int page)
{
    DjVuLibrary& library = DjVuLibrary::Instance();
    ddjvu_page_t* handle = nullptr;
    {
        std::lock_guard lock(library.Mutex());
        handle = ddjvu_page_create_by_pageno(m_document, page);
    }
    if (!handle)
        return {};
    library.WaitUntil([handle] { return ddjvu_page_decoding_done(handle); });
    if (ddjvu_page_decoding_status(handle) != DDJVU_JOB_OK) {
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
        library.WaitUntil([job] { return ddjvu_job_done(job); });
        ok = ddjvu_job_status(job) == DDJVU_JOB_OK;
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
