// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged documents: every wait for the library ends, damaged pages fail while the rest of the
// document and other documents go on working, and releasing such documents is safe.
#include "DjVuLibrary.h"
#include "DjVuSource.h"
#include "DocumentChunks.h"
#include "DocumentFile.h"
#include "LibraryDocument.h"
#include "PageText.h"
#include "RefCount.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libdjvu/ddjvuapi.h>
#include <libdjvu/miniexp.h>
#include <set>

namespace {

using SourcePtr = RefPtr<DjVuSource>;
using WaitResult = DjVuLibrary::WaitResult;

std::shared_ptr<LibraryDocument> OpenLibraryDocument(const QString& path)
{
    std::optional<DocumentFile> file = DocumentFile::Open(path);
    if (!file)
        return {};
    return LibraryDocument::Open(path, std::make_shared<const DocumentFile>(std::move(*file)));
}

// A query of a page's annotations, as the document source asks it.
WaitResult AskAnnotations(ddjvu_document_t* document, int page,
                          DjVuLibrary::Clock::time_point deadline)
{
    DjVuLibrary& library = DjVuLibrary::Instance();
    return library.Query(
        document,
        [&] {
            std::lock_guard lock(library.Mutex());
            const miniexp_t e = ddjvu_document_get_pageanno(document, page);
            if (e == miniexp_dummy)
                return false;
            ddjvu_miniexp_release(document, e);
            return true;
        },
        deadline);
}

// The book that stays open beside every damaged document, and still answers afterwards.
void ExpectBookWorks(DjVuSource& book)
{
    EXPECT_TRUE(book.GetPage(4, nullptr));
    const PageRecord record = book.GetPageInfo(4, true, true);
    ASSERT_TRUE(record.text);
    EXPECT_NE(record.text->text.find("FOLIOSCOPE"), std::string::npos);
}

TEST(LibraryWaits, AQueryTheLibraryNeverAnswersFailsInsteadOfWaiting)
{
    struct Case
    {
        const char* name;
        WaitResult result;
    };
    const Case cases[] = {
        // The library answers "not yet" for ever to the pages of a bundle whose shared
        // dictionary is damaged, while it has every byte of the file.
        {"damaged-dictionary.djvu", WaitResult::Failed},
        {"book.djvu", WaitResult::Ready},
        // The components of an indirect document are fed on request: their queries wait for
        // the data and are answered.
        {"shared-indirect/index.djvu", WaitResult::Ready},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<LibraryDocument> document =
            OpenLibraryDocument(test::FixturePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(document);
        for (int page = 0; page < document->PageCount(); ++page)
            EXPECT_EQ(AskAnnotations(document->Handle(), page, DjVuLibrary::Deadline()), c.result);
        // A deadline that has passed ends a query that has no answer yet.
        if (c.result == WaitResult::Failed) {
            EXPECT_EQ(AskAnnotations(document->Handle(), 0, DjVuLibrary::Clock::now()),
                      WaitResult::TimedOut);
        }
    }
}

TEST(LibraryWaits, AnErrorEndsTheDecodingOfAPage)
{
    const std::shared_ptr<LibraryDocument> damaged =
        OpenLibraryDocument(test::FixturePath(QStringLiteral("damaged-dictionary.djvu")));
    ASSERT_TRUE(damaged);
    DjVuLibrary& library = DjVuLibrary::Instance();
    ddjvu_page_t* page = nullptr;
    {
        std::lock_guard lock(library.Mutex());
        page = ddjvu_page_create_by_pageno(damaged->Handle(), 0);
    }
    ASSERT_TRUE(page);
    const WaitResult result =
        library.WaitForJob(page, [page] { return ddjvu_page_decoding_done(page); });
    EXPECT_NE(result, WaitResult::TimedOut);
    if (result == WaitResult::Ready) {
        EXPECT_EQ(ddjvu_page_decoding_status(page), DDJVU_JOB_FAILED);
    }
    std::lock_guard lock(library.Mutex());
    ddjvu_page_release(page);
}

struct DamagedCase
{
    const char* name;
    int pages;
    std::set<int> failing; // pages that do not decode
};

void PrintTo(const DamagedCase& c, std::ostream* out)
{
    *out << c.name;
}

class DamagedDocuments : public ::testing::TestWithParam<DamagedCase>
{
};

TEST_P(DamagedDocuments, DamagedPagesFailAndTheRestWorks)
{
    const DamagedCase& c = GetParam();
    SourcePtr book =
        SourcePtr::Adopt(DjVuSource::Open(test::FixturePath(QStringLiteral("book.djvu"))));
    ASSERT_TRUE(book);
    {
        SourcePtr source =
            SourcePtr::Adopt(DjVuSource::Open(test::FixturePath(QString::fromLatin1(c.name))));
        ASSERT_TRUE(source);
        ASSERT_EQ(source->GetPageCount(), c.pages);
        for (int page = 0; page < c.pages; ++page) {
            SCOPED_TRACE(page);
            // Every question gets an answer, a failed page's too.
            const PageRecord record = source->GetPageInfo(page, true, true);
            EXPECT_TRUE(record.infoLoaded);
            EXPECT_EQ(source->GetPage(page, nullptr) == nullptr, c.failing.count(page) == 1);
            // Asked again, the answer is the same.
            EXPECT_EQ(source->GetPage(page, nullptr) == nullptr, c.failing.count(page) == 1);
        }
        source->GetOutline();
    }
    ExpectBookWorks(*book);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DamagedDocuments,
    ::testing::Values(DamagedCase{"damaged-dictionary.djvu", 2, {0, 1}},
                      DamagedCase{"form-past-end.djvu", 5, {0}},
                      DamagedCase{"truncated.djvu", 5, {2, 3, 4}},
                      DamagedCase{"bad-component/index.djvu", 5, {2}},
                      // The page file linked to a file outside the folder is not read.
                      DamagedCase{"component-link/index.djvu", 5, {1}},
                      DamagedCase{"incl-loop-damaged.djvu", 3, {0, 1, 2}},
                      DamagedCase{"deep-anta.djvu", 1, {}}, DamagedCase{"deep-antz.djvu", 1, {}},
                      DamagedCase{"deep-antz-million.djvu", 1, {}}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) {
        return test::ParamName(info.param.name);
    });

TEST(DamagedDocuments, TooDeepAnnotationsLeaveThePageWithoutAnyAndCrashNothing)
{
    // 500,000 levels uncompressed and 1,000,000 compressed: deeper than the library's reader
    // survives even on the large stack, so it is not given the chunks. Compressed, 100,000
    // levels: deeper than an ordinary stack holds; read on the large one.
    for (const char* name : {"deep-anta.djvu", "deep-antz-million.djvu", "deep-antz.djvu"}) {
        SCOPED_TRACE(name);
        SourcePtr source =
            SourcePtr::Adopt(DjVuSource::Open(test::FixturePath(QString::fromLatin1(name))));
        ASSERT_TRUE(source);
        const PageRecord record = source->GetPageInfo(0, false, true);
        EXPECT_TRUE(record.links.empty());
        EXPECT_EQ(record.width, 850);
    }
}

TEST(DamagedDocuments, RealDocumentsWithADamagedSharedDictionary)
{
    const QString lizard = test::RealDocumentPath(QStringLiteral("lizard2007.djvu"));
    if (lizard.isEmpty())
        GTEST_SKIP() << "lizard2007.djvu is not installed";
    QFile file(lizard);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    const qsizetype djbz = original.indexOf("Djbz");
    ASSERT_GT(djbz, 0);
    struct Damage
    {
        const char* what;
        qsizetype at;
        QByteArray bytes;
    };
    const Damage damages[] = {
        {"length 1", djbz + 4, QByteArray("\0\0\0\1", 4)},
        {"length 0xFFFFFFFF", djbz + 4, QByteArray("\xFF\xFF\xFF\xFF", 4)},
        {"mangled id", djbz, QByteArray("D\x01zz", 4)},
    };
    QTemporaryDir dir;
    SourcePtr book =
        SourcePtr::Adopt(DjVuSource::Open(test::FixturePath(QStringLiteral("book.djvu"))));
    ASSERT_TRUE(book);
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        QByteArray bytes = original;
        bytes.replace(damage.at, damage.bytes.size(), damage.bytes);
        const QString path = dir.filePath(QString::fromLatin1(damage.what) + ".djvu");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        SourcePtr source = SourcePtr::Adopt(DjVuSource::Open(path));
        ASSERT_TRUE(source);
        for (int page = 0; page < source->GetPageCount(); ++page) {
            SCOPED_TRACE(page);
            EXPECT_TRUE(source->GetPageInfo(page, true, true).infoLoaded);
            EXPECT_FALSE(source->GetPage(page, nullptr));
        }
    }
    ExpectBookWorks(*book);
}

TEST(DocumentChunks, IncludeCyclesAndAnnotationBounds)
{
    struct Case
    {
        const char* name;
        bool cycle;
        bool damagedCycle;      // page 0 reaches a cycle with a damaged file
        bool annotationsWithin; // of page 0
    };
    const Case cases[] = {
        {"incl-loop.djvu", true, false, true},
        {"incl-loop-indirect/index.djvu", true, false, true},
        {"incl-loop-damaged.djvu", true, true, true},
        {"shared.djvu", false, false, true},
        {"shared-indirect/index.djvu", false, false, true},
        {"links.djvu", false, false, true},
        {"deep-anta.djvu", false, false, false},
        // Compressed chunks are inflated for the count.
        {"deep-antz.djvu", false, false, true},
        {"deep-antz-million.djvu", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = test::FixturePath(QString::fromLatin1(c.name));
        const std::shared_ptr<LibraryDocument> document = OpenLibraryDocument(path);
        ASSERT_TRUE(document);
        auto file = std::make_shared<const DocumentFile>(*DocumentFile::Open(path));
        const bool indirect = QString::fromLatin1(c.name).contains(QLatin1Char('/'));
        const bool single = document->Components().empty();
        const DocumentChunks chunks(path, file,
                                    single     ? DocumentChunks::Layout::SinglePage
                                    : indirect ? DocumentChunks::Layout::Indirect
                                               : DocumentChunks::Layout::Bundled,
                                    document->Components());
        EXPECT_EQ(chunks.HasIncludeCycle(), c.cycle);
        EXPECT_EQ(chunks.PageReachesDamagedCycle(0), c.damagedCycle);
        EXPECT_EQ(chunks.AnnotationsWithin(0, 100000), c.annotationsWithin);
        EXPECT_EQ(chunks.HasTextChunk(0), std::optional<bool>(true));
    }
}

} // namespace
