// SPDX-License-Identifier: GPL-3.0-or-later
// Page information, hidden text, links and outlines of the test documents and of DjVuLibre's
// own documents, compared with what djvused prints about them.
#include "DecodedPage.h"
#include "DjVuSource.h"
#include "DjvusedReference.h"
#include "MapArea.h"
#include "Outline.h"
#include "PageAnnotations.h"
#include "PageText.h"
#include "RefCount.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// One parameter of the djvused comparison. The name is both the path handed to the lookup and the
// source of the test's name, so it has to be unique in the list.
struct Document
{
    const char* name;
    bool real; // one of DjVuLibre's documents, which may be absent
};

// GoogleTest finds this overload through the argument's type and uses it wherever it prints the
// parameter. Without it the struct would appear as raw bytes.
void PrintTo(const Document& document, std::ostream* out)
{
    *out << document.name;
}

class PageInfoAgainstDjvused : public ::testing::TestWithParam<Document>
{
};

// The flag picks the lookup. An empty path makes the calling test skip instead of fail.
QString PathOf(const Document& d)
{
    return d.real ? test::RealDocumentPath(QString::fromLatin1(d.name))
                  : test::FixturePath(QString::fromLatin1(d.name));
}

TEST_P(PageInfoAgainstDjvused, InfoTextAndLinksMatch)
{
    const QString path = PathOf(GetParam());
    if (path.isEmpty())
        GTEST_SKIP() << GetParam().name << " is not installed";
    RefPtr<DjVuSource> source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(path));
    ASSERT_TRUE(source);
    // The page count comes from the source under test, and the loop below indexes the reference's
    // pages with that same count.
    const std::optional<test::DjvusedDocument> reference =
        test::ReadWithDjvused(path, source->GetPageCount());
    ASSERT_TRUE(reference);

    bool anyText = false;
    for (int page = 0; page < source->GetPageCount(); ++page) {
        SCOPED_TRACE(page);
        const test::DjvusedPage& expected = reference->pages[static_cast<std::size_t>(page)];
        const PageRecord info = source->GetPageInfo(page, true, true);

        EXPECT_TRUE(info.infoLoaded);
        EXPECT_EQ(info.orientation, expected.rotation);
        // Orientation counts quarter turns. djvused gives the size before turning and the record
        // the size after it, so an odd count swaps the sides: 850x1100 with orientation 1 becomes
        // 1100x850.
        const bool odd = expected.rotation % 2 != 0;
        EXPECT_EQ(info.width, odd ? expected.height : expected.width);
        EXPECT_EQ(info.height, odd ? expected.width : expected.height);
        EXPECT_EQ(info.dpi, expected.dpi);

        EXPECT_EQ(info.hasText, expected.text.has_value());
        EXPECT_EQ(info.textLoaded, expected.text.has_value());
        if (expected.text) {
            anyText = true;
            ASSERT_TRUE(info.text);
            // djvused lays the text out with the same separators the layer stores.
            const std::optional<PageText> laidOut = ParsePageText(*expected.text, {});
            ASSERT_TRUE(laidOut);
            EXPECT_EQ(info.text->text, laidOut->text);
            EXPECT_TRUE(info.text->page == laidOut->page);
        }

        // The page's annotations: the shared file's first, then its own.
        SExpr all = SExpr::List(reference->sharedAnnotations);
        // The order matters because the links are compared index by index below.
        all.items.insert(all.items.end(), expected.annotations.begin(), expected.annotations.end());
        const PageAnnotations wanted = ParsePageAnnotations(all);
        // Annotations count as loaded only if the shared file or the page has at least one
        // expression; with neither, the metadata is not compared.
        EXPECT_EQ(info.annotationsLoaded, !all.items.empty());
        if (!all.items.empty()) {
            ASSERT_TRUE(info.annotations);
            EXPECT_EQ(info.annotations->metadata, wanted.metadata);
        }
        // Equal counts must be asserted, not just expected, since the loop indexes the record's
        // links by the reference's areas.
        ASSERT_EQ(info.links.size(), wanted.areas.size());
        for (std::size_t i = 0; i < wanted.areas.size(); ++i) {
            ASSERT_TRUE(info.links[i].area);
            // Both sides were parsed separately, so the areas are compared by value and not by
            // pointer.
            EXPECT_TRUE(*info.links[i].area == *wanted.areas[i]) << "link " << i;
            EXPECT_EQ(info.links[i].bounds, wanted.areas[i]->BoundRect());
        }
    }
    // One page with text is enough for the whole document to have text, so this can only be
    // checked after the loop.
    EXPECT_EQ(source->HasText(), anyText);

    // A document without an outline is expected to give an empty list, not a null pointer, as the
    // result is dereferenced either way.
    const std::vector<OutlineItem> outline =
        reference->outline ? ParseOutline(*reference->outline) : std::vector<OutlineItem>();
    EXPECT_EQ(*source->GetOutline(), outline);
}

// The size, resolution and orientation come from the INFO chunk read without the library. The
// expected values are what DjVuLibre 3.5.28 (ddjvu_document_get_pageinfo and djvused) reports
// for each orientation flag and for resolutions at and past its limits.
TEST(PageInfoFromChunkHeaders, EveryOrientationFlagAndResolutionLimitAsTheLibraryReadsThem)
{
    QFile original(test::FixturePath(QStringLiteral("bilevel.djvu")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray page = original.readAll();
    const qsizetype info = page.indexOf("INFO");
    ASSERT_GT(info, 0);
    // Skips the chunk's four-byte name and four-byte length. Counted from here, the resolution is
    // at bytes 6 and 7 and the flags are at byte 9.
    const qsizetype data =
        info + 8; // width, height, version (2), dpi (little-endian), gamma, flags
    struct Case
    {
        int flags;
        int dpi; // as stored; -1: the page's own 100
        int orientation;
        int resolution;
    };
    // The flag cases fit a rule where the low three bits alone decide: 6 gives 1, 2 gives 2, 5
    // gives 3 and the others 0. So 14 acts as 6, 13 as 5 and 0x82 as 2. Resolutions from 25 to
    // 6000 are kept, and 24 or 6001 turn into 300.
    const Case cases[] = {
        {0, -1, 0, 100},    {1, -1, 0, 100},  {2, -1, 2, 100},    {3, -1, 0, 100},
        {4, -1, 0, 100},    {5, -1, 3, 100},  {6, -1, 1, 100},    {7, -1, 0, 100},
        {14, -1, 1, 100},   {13, -1, 3, 100}, {0x82, -1, 2, 100}, {1, 20, 0, 300},
        {1, 24, 0, 300},    {1, 25, 0, 25},   {1, 6000, 0, 6000}, {1, 6001, 0, 300},
        {1, 65535, 0, 300},
    };
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " dpi " << c.dpi);
        // Writing to the copy detaches it, so each case starts again from the unchanged page.
        QByteArray bytes = page;
        bytes[data + 9] = static_cast<char>(c.flags);
        if (c.dpi >= 0) {
            // Low byte first: 6001 is 0x1771, stored as 0x71 and then 0x17.
            bytes[data + 6] = static_cast<char>(c.dpi & 0xff);
            bytes[data + 7] = static_cast<char>(c.dpi >> 8);
        }
        // Flags and resolution together are unique among the cases, so no case reopens a file
        // written by an earlier one.
        const QString path = folder.filePath(QStringLiteral("p%1-%2.djvu").arg(c.flags).arg(c.dpi));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the buffered bytes, which must be on disk before the source opens the
        // file by its path.
        file.close();
        const RefPtr<DjVuSource> source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(path));
        ASSERT_TRUE(source);
        const PageRecord record = source->GetPageInfo(0, false, false);
        EXPECT_EQ(record.orientation, c.orientation);
        const bool odd = c.orientation % 2 != 0;
        // The stored page is 850x1100 in every case; only the flags byte and the resolution are
        // patched.
        EXPECT_EQ(record.width, odd ? 1100 : 850);
        EXPECT_EQ(record.height, odd ? 850 : 1100);
        EXPECT_EQ(record.dpi, c.resolution);
        // The decoded page agrees.
        const std::shared_ptr<DecodedPage> decoded = source->GetPage(0, nullptr);
        ASSERT_TRUE(decoded);
        // Decoding must come to the same values as the chunk header, including the fallback to
        // 300.
        EXPECT_EQ(decoded->Orientation(), c.orientation);
        EXPECT_EQ(decoded->Resolution(), c.resolution);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, PageInfoAgainstDjvused,
    ::testing::Values(Document{"bilevel.djvu", false}, Document{"photo.djvu", false},
                      Document{"compound.djvu", false}, Document{"rotated.djvu", false},
                      Document{"book.djvu", false}, Document{"book-indirect/index.djvu", false},
                      Document{"links.djvu", false}, Document{"text.djvu", false},
                      Document{"shared.djvu", false}, Document{"shared-indirect/index.djvu", false},
                      Document{"djvulibre-book-en.djvu", true},
                      Document{"djvulibre-book-ru.djvu", true}, Document{"djvu3spec.djvu", true},
                      Document{"djvu2spec.djvu", true}, Document{"lizard2007.djvu", true}),
    [](const ::testing::TestParamInfo<Document>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, while the paths
        // contain dots, hyphens and slashes.
        return test::ParamName(info.param.name);
    });

} // namespace
