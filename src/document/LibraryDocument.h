// SPDX-License-Identifier: GPL-3.0-or-later
// One document opened in DjVuLibre, with the queries the document source makes of it.
#pragma once

#include "DocumentChunks.h"
#include "SExpr.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

typedef struct ddjvu_document_s ddjvu_document_t;
class DecodedPage;
class DocumentFile;

/// A stream-fed DjVuLibre document. Every query takes the library mutex for the call itself,
/// converts what the library returns into our own values at once and releases the library's
/// copy; waiting for data happens outside the mutex, and no wait is without an end (see
/// DjVuLibrary). Library failures come back as none. A query or decode that failed or timed
/// out is not asked of the library again: its data does not change once fed, and a library
/// thread that is stuck is left alone. Thread-safe.
class LibraryDocument : public std::enable_shared_from_this<LibraryDocument>
{
public:
    /// Size, resolution and orientation of a page, read without decoding its image.
    struct PageGeometry
    {
        int width = 0; // pixels, after the page's own orientation
        int height = 0;
        int dpi = 0;
        int orientation = 0; // quarter turns counter-clockwise
        /// Whether the page has a hidden-text chunk, when the same reading told.
        std::optional<bool> hasText;
    };

    using Component = DocumentComponent;

    /// Opens the document at path (full path), whose file is already open as file, and waits
    /// until the library has read its structure. Returns none when the library rejects it.
    static std::shared_ptr<LibraryDocument> Open(const QString& path,
                                                 std::shared_ptr<const DocumentFile> file);
    ~LibraryDocument();
    LibraryDocument(const LibraryDocument&) = delete;
    LibraryDocument& operator=(const LibraryDocument&) = delete;

    ddjvu_document_t* Handle() const { return m_document; }
    int PageCount() const { return m_pageCount; }
    /// The components of a bundled or indirect document; empty for a single-page file.
    const std::vector<Component>& Components() const { return m_chunks->Components(); }
    /// The page's component; none for a single-page file.
    const Component* PageComponent(int page) const { return m_chunks->PageComponent(page); }

    /// The page's geometry from its INFO chunk read from disk, or from the library when that
    /// cannot be read.
    std::optional<PageGeometry> PageInfo(int page);
    /// Whether the page's file has a hidden-text chunk (TXTa or TXTz), from its chunk headers
    /// read from disk, without the library; none when that cannot be told (an old document
    /// format, a file that changed or went away).
    std::optional<bool> HasTextChunk(int page) const { return m_chunks->HasTextChunk(page); }
    /// What the page's file is made of, in the library's message form (DescribePageFile), read
    /// from its chunk headers on disk; empty when the file cannot be read.
    std::string PageDescription(int page) const { return m_chunks->DescribePage(page); }
    /// The hidden text as a zone tree at full detail, or at page detail (one string with the
    /// stored separators); nil when the page has no text.
    std::optional<SExpr> PageText(int page, bool pageDetail);
    /// The page's annotations, the shared ones it includes first; nil when it has none, and
    /// when an annotation chunk could nest deeper than the library's reader survives.
    std::optional<SExpr> PageAnnotations(int page);
    /// The outline, (bookmarks ...), or nil when the document has none.
    std::optional<SExpr> Outline();
    /// Decodes the page on the calling thread; none when decoding fails.
    std::shared_ptr<DecodedPage> DecodePage(int page);
    /// Writes the whole document in the bundled form to path (through a temporary file in the
    /// same folder, renamed into place on success).
    bool SaveBundled(const QString& path);

private:
    /// What is asked of a page, as bits of the record of questions given up.
    enum Question : std::uint8_t
    {
        kInfo = 1,
        kText = 2,
        kTextLayout = 4,
        kAnnotations = 8,
        kDecode = 16,
        kOutline = 32 // asked of the document (page -1)
    };

    LibraryDocument(ddjvu_document_t* document, const QString& path);
    /// The components: own (the directory as we read it) when it lists what the library has,
    /// else as the library lists them.
    std::vector<Component> ReadComponents(std::optional<std::vector<Component>> own);
    bool GaveUp(int page, Question question) const;
    void GiveUp(int page, Question question);
    template <class Query>
    std::optional<SExpr> QueryExpression(int page, Question question, Query query);

    ddjvu_document_t* m_document;
    const QString m_path;
    int m_type = 0; // ddjvu_document_type_t
    int m_pageCount = 0;
    std::unique_ptr<const DocumentChunks> m_chunks; // made once the directory is read
    bool m_abandoned = false; // the library's own thread is stuck with the document

    mutable std::mutex m_gaveUpLock;
    std::vector<std::uint8_t> m_gaveUp; // per page, then one for the document: questions given up
};
