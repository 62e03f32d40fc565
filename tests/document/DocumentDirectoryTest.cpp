// SPDX-License-Identifier: GPL-3.0-or-later
// The directory of bundled and indirect documents as we read it, against the library's own.
#include "DocumentDirectory.h"

#include "DjVuLibrary.h"
#include "DocumentFile.h"
#include "IffTestSupport.h"
#include "LibraryDocument.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <libdjvu/ddjvuapi.h>

namespace {

// Every entry of the directory as the library answers for it, one at a time.
std::vector<DocumentComponent> LibraryDirectory(ddjvu_document_t* document)
{
    DjVuLibrary& library = DjVuLibrary::Instance();
    int count = 0;
    {
        std::lock_guard lock(library.Mutex());
        count = ddjvu_document_get_filenum(document);
    }
    std::vector<DocumentComponent> components;
    for (int i = 0; i < count; ++i) {
        ddjvu_fileinfo_t info{};
        const DjVuLibrary::WaitResult wait = library.Query(
            document,
            [&] {
                std::lock_guard lock(library.Mutex());
                return ddjvu_document_get_fileinfo(document, i, &info) >= DDJVU_JOB_OK;
            },
            DjVuLibrary::Deadline());
        EXPECT_EQ(wait, DjVuLibrary::WaitResult::Ready);
        components.push_back({static_cast<char>(info.type), info.type == 'P' ? info.pageno : -1, i,
                              info.id ? info.id : "", info.name ? info.name : "",
                              info.title ? info.title : ""});
    }
    return components;
}

std::optional<std::vector<DocumentComponent>> OwnDirectory(const QString& path)
{
    std::optional<DocumentFile> file = DocumentFile::Open(path);
    if (!file)
        return std::nullopt;
    DocumentFileDevice device(*file);
    return ReadDocumentDirectory(device);
}

TEST(DocumentDirectory, ListsWhatTheLibraryLists)
{
    std::vector<QString> paths;
    for (const char* name : {"book.djvu", "book-indirect/index.djvu", "shared.djvu",
                             "shared-indirect/index.djvu", "abc.djvu"})
        paths.push_back(test::FixturePath(QString::fromLatin1(name)));
    // Real books, with page titles and shared dictionaries, when the library's package has them.
    for (const char* name :
         {"djvulibre-book-ru.djvu", "djvulibre-book-en.djvu", "djvu3spec.djvu"}) {
        const QString path =
            QStringLiteral("/usr/share/doc/libdjvulibre-dev/") + QString::fromLatin1(name);
        if (QFileInfo::exists(path))
            paths.push_back(path);
    }
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        std::optional<DocumentFile> file = DocumentFile::Open(path);
        ASSERT_TRUE(file);
        const std::shared_ptr<LibraryDocument> document =
            LibraryDocument::Open(path, std::make_shared<const DocumentFile>(std::move(*file)));
        ASSERT_TRUE(document);
        const std::vector<DocumentComponent> expected = LibraryDirectory(document->Handle());
        const std::optional<std::vector<DocumentComponent>> own = OwnDirectory(path);
        ASSERT_TRUE(own);
        ASSERT_EQ(own->size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].id);
            EXPECT_EQ((*own)[i].type, expected[i].type);
            EXPECT_EQ((*own)[i].page, expected[i].page);
            EXPECT_EQ((*own)[i].file, expected[i].file);
            EXPECT_EQ((*own)[i].id, expected[i].id);
            EXPECT_EQ((*own)[i].name, expected[i].name);
            EXPECT_EQ((*own)[i].title, expected[i].title);
            // The document's own list and its page index agree with the library.
            if (expected[i].page >= 0) {
                const DocumentComponent* component = document->PageComponent(expected[i].page);
                ASSERT_TRUE(component);
                EXPECT_EQ(component->id, expected[i].id);
            }
        }
    }
}

// What is not a readable directory is none, so that the library is asked instead.
TEST(DocumentDirectory, RefusesWhatItCannotRead)
{
    const auto read = [](QByteArray bytes) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return ReadDocumentDirectory(buffer);
    };
    // A bundle's directory of one entry at offset 0, of version 0 and of version 1.
    const QByteArray oldEntry = QByteArray("\x80\x00\x01", 3) + test::BigEndian(0);
    const QByteArray entry = QByteArray("\x81\x00\x01", 3) + test::BigEndian(0);
    const auto document = [](const QByteArray& directory) {
        return "AT&T" + test::Form("DJVM", test::Chunk("DIRM", directory));
    };
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a single page", "AT&T" + test::Form("DJVU", test::Chunk("INFO", QByteArray(10, 0)))},
        {"an old directory", document(oldEntry)},
        {"entries without their names", document(entry + QByteArray("garbage"))},
        {"a directory cut short", document(entry).left(20)},
        {"nothing", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(read(c.bytes));
    }
    // Not even the library's own documents of an old form.
    EXPECT_FALSE(OwnDirectory(test::FixturePath(QStringLiteral("bilevel.djvu"))));
}

} // namespace
