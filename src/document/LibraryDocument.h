// SPDX-License-Identifier: GPL-3.0-or-later
// One document opened in DjVuLibre, with the queries the document source makes of it.
#pragma once

#include "SExpr.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct ddjvu_document_s ddjvu_document_t;
class DecodedPage;

/// A stream-fed DjVuLibre document. Every query takes the library mutex for the call itself,
/// converts what the library returns into our own values at once and releases the library's
/// copy; waiting for data happens outside the mutex. Library failures come back as none.
/// Thread-safe.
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
    };

    /// One file of a bundled or indirect document, as its directory lists it.
    struct Component
    {
        char type = 0; // 'P' page, 'I' included file, 'A' or 'S' shared annotations, 'T' thumbnails
        int page = -1; // page index of a page component
        int file = 0;  // position in the document's directory
        std::string id;
        std::string name;
        std::string title;
    };

    /// Opens the file at path (full path) and waits until the library has read its structure.
    /// Returns none when the library rejects the file.
    static std::shared_ptr<LibraryDocument> Open(const QString& path);
    ~LibraryDocument();
    LibraryDocument(const LibraryDocument&) = delete;
    LibraryDocument& operator=(const LibraryDocument&) = delete;

    ddjvu_document_t* Handle() const { return m_document; }
    int PageCount() const { return m_pageCount; }
    /// The components of a bundled or indirect document; empty for a single-page file.
    const std::vector<Component>& Components() const { return m_components; }

    std::optional<PageGeometry> PageInfo(int page);
    /// Whether the page's file has a hidden-text chunk (TXTa or TXTz), from its chunk headers
    /// read from disk, without the library; none when that cannot be told (an old document
    /// format, a file that changed or went away).
    std::optional<bool> HasTextChunk(int page) const;
    /// What the page's file is made of, in the library's message form (DescribePageFile), read
    /// from its chunk headers on disk; empty when the file cannot be read.
    std::string PageDescription(int page) const;
    /// The hidden text as a zone tree at full detail, or at page detail (one string with the
    /// stored separators); nil when the page has no text.
    std::optional<SExpr> PageText(int page, bool pageDetail);
    /// The page's annotations, the shared ones it includes first; nil when it has none.
    std::optional<SExpr> PageAnnotations(int page);
    /// The outline, (bookmarks ...), or nil when the document has none.
    std::optional<SExpr> Outline();
    /// Decodes the page on the calling thread; none when decoding fails.
    std::shared_ptr<DecodedPage> DecodePage(int page);
    /// Writes the whole document in the bundled form to path (through a temporary file in the
    /// same folder, renamed into place on success).
    bool SaveBundled(const QString& path);

private:
    /// Where a page's file lies: the file and the offset of its FORM.
    struct PageFile
    {
        QString path;
        qint64 offset = 0;
    };

    LibraryDocument(ddjvu_document_t* document, const QString& path);
    /// None for a page of an old document format or one whose component cannot be found.
    std::optional<PageFile> FindPageFile(int page) const;
    void ReadComponents();

    ddjvu_document_t* m_document;
    const QString m_path;
    int m_type = 0; // ddjvu_document_type_t
    int m_pageCount = 0;
    std::vector<Component> m_components;
    std::vector<qint64> m_bundleOffsets; // of each directory entry, for a bundled document
};
