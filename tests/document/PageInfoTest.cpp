// SPDX-License-Identifier: GPL-3.0-or-later
// Page information, hidden text, links and outlines of the test documents and of DjVuLibre's
// own documents, compared with what djvused prints about them.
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

struct Document
{
    const char* name;
    bool real; // one of DjVuLibre's documents, which may be absent
};

void PrintTo(const Document& document, std::ostream* out)
{
    *out << document.name;
}

class PageInfoAgainstDjvused : public ::testing::TestWithParam<Document>
{
};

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
        all.items.insert(all.items.end(), expected.annotations.begin(), expected.annotations.end());
        const PageAnnotations wanted = ParsePageAnnotations(all);
        EXPECT_EQ(info.annotationsLoaded, !all.items.empty());
        if (!all.items.empty()) {
            ASSERT_TRUE(info.annotations);
            EXPECT_EQ(info.annotations->metadata, wanted.metadata);
        }
        ASSERT_EQ(info.links.size(), wanted.areas.size());
        for (std::size_t i = 0; i < wanted.areas.size(); ++i) {
            ASSERT_TRUE(info.links[i].area);
            EXPECT_TRUE(*info.links[i].area == *wanted.areas[i]) << "link " << i;
            EXPECT_EQ(info.links[i].bounds, wanted.areas[i]->BoundRect());
        }
    }
    EXPECT_EQ(source->HasText(), anyText);

    const std::vector<OutlineItem> outline =
        reference->outline ? ParseOutline(*reference->outline) : std::vector<OutlineItem>();
    EXPECT_EQ(*source->GetOutline(), outline);
}

// The size, resolution and orientation come from the INFO chunk read without the library; every
// orientation flag and the resolutions at and past the library's limits give what djvused says.
TEST(PageInfoFromChunkHeaders, EveryOrientationFlagAndResolutionLimitAsTheLibraryReadsThem)
{
    QFile original(test::FixturePath(QStringLiteral("bilevel.djvu")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray page = original.readAll();
    const qsizetype info = page.indexOf("INFO");
    ASSERT_GT(info, 0);
    const qsizetype data =
        info + 8; // width, height, version (2), dpi (little-endian), gamma, flags
    struct Patch
    {
        int flags;
        int dpi; // -1: unchanged
    };
    std::vector<Patch> patches;
    for (int flags = 0; flags < 16; ++flags)
        patches.push_back({flags, -1});
    for (const int dpi : {20, 24, 25, 6000, 6001, 65535})
        patches.push_back({1, dpi});
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Patch& patch : patches) {
        SCOPED_TRACE(testing::Message() << "flags " << patch.flags << " dpi " << patch.dpi);
        QByteArray bytes = page;
        bytes[data + 9] = static_cast<char>(patch.flags);
        if (patch.dpi >= 0) {
            bytes[data + 6] = static_cast<char>(patch.dpi & 0xff);
            bytes[data + 7] = static_cast<char>(patch.dpi >> 8);
        }
        const QString path =
            folder.filePath(QStringLiteral("p%1-%2.djvu").arg(patch.flags).arg(patch.dpi));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const RefPtr<DjVuSource> source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(path));
        ASSERT_TRUE(source);
        const std::optional<test::DjvusedDocument> reference = test::ReadWithDjvused(path, 1);
        ASSERT_TRUE(reference);
        const test::DjvusedPage& expected = reference->pages[0];
        const PageRecord record = source->GetPageInfo(0, false, false);
        EXPECT_EQ(record.orientation, expected.rotation);
        const bool odd = expected.rotation % 2 != 0;
        EXPECT_EQ(record.width, odd ? expected.height : expected.width);
        EXPECT_EQ(record.height, odd ? expected.width : expected.height);
        EXPECT_EQ(record.dpi, expected.dpi);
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
        return test::ParamName(info.param.name);
    });

} // namespace
