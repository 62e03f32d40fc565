// SPDX-License-Identifier: GPL-3.0-or-later
// Page descriptions built from chunk headers: each chunk's message and values, the INFO rules,
// damaged files, and the descriptions of the test documents.
#include "PageDescription.h"

#include "DjVuSource.h"
#include "IffTestSupport.h"
#include "PageDescriptionText.h"
#include "RefCount.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

using test::Chunk;
using test::Form;

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

/// INFO of width × height at dpi (little-endian), version 21, gamma 2.2, no rotation.
QByteArray Info(int width, int height, int dpi)
{
    return Bytes(
        {width >> 8, width & 0xFF, height >> 8, height & 0xFF, 21, 0, dpi & 0xFF, dpi >> 8, 22, 1});
}

/// The description of bytes read at offset, rewritten as the page-information box shows it.
std::string Shown(QByteArray bytes, qint64 offset = 0)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return RewritePageDescription(DescribePageFile(buffer, offset));
}

TEST(PageDescription, TellsEveryChunkWithTheValuesOfItsHeader)
{
    // A JPEG stream with an application segment before its frame header (100 × 67).
    const QByteArray jpeg = Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xFF, 0xC0, 0, 17,
                                   8, 0, 67, 0, 100, 3}) +
                            QByteArray(1000, 'j');
    const QByteArray chunks =
        Chunk("INFO", Info(2550, 3300, 300)) + Chunk("INCL", "dict0020.iff\n") +
        Chunk("Sjbz", QByteArray(4096, 's')) + Chunk("Djbz", QByteArray(512, 'd')) +
        // Version 0 with colour indices, two colours.
        Chunk("FGbz", Bytes({0x80, 0, 2, 1, 2, 3, 4, 5, 6}) + QByteArray(91, 'f')) +
        // The background's first chunk gives its size (213 × 275), the later ones their part.
        Chunk("BG44", Bytes({0, 74, 1, 2, 0, 213, 1, 19, 10}) + QByteArray(1015, 'b')) +
        Chunk("BG44", Bytes({1, 15}) + QByteArray(2046, 'b')) +
        Chunk("FG44", Bytes({0, 100, 1, 2, 3, 82, 4, 76, 10}) + QByteArray(100, 'g')) +
        Chunk("BGjp", jpeg) + Chunk("FGjp", QByteArray(300, 'x')) +
        Chunk("Smmr", QByteArray("MMR\0", 4) + Bytes({9, 246, 12, 228})) + Chunk("BG2k", "k") +
        Chunk("FG2k", "k") + Chunk("TXTz", QByteArray(1024, 't')) + Chunk("ANTa", "(x)") +
        Form("ANNO", Chunk("ANTz", "a")) + Chunk("NDIR", "n") + Chunk("LINK", "l") +
        Chunk("CIDa", "c") + Chunk(QByteArray("\0AB\x7F", 4), "z");
    const QByteArray file = "AT&T" + Form("DJVU", chunks);
    const std::string text = Shown(file);
    const std::string expected = "DJVU Image (2550x3300, 300 dpi) version 21:\n"
                                 "\n"
                                 "   0.0 Kb\t'INFO'\tPage information.\n"
                                 "   0.0 Kb\t'INCL'\tIndirection chunk (dict0020.iff).\n"
                                 "   4.0 Kb\t'Sjbz'\tJB2 foreground mask (2550x3300, 300 dpi).\n"
                                 "   0.5 Kb\t'Djbz'\tJB2 shapes dictionary (? shapes).\n"
                                 "   0.1 Kb\t'FGbz'\tJB2 foreground colors (2 colors, ? ccs).\n"
                                 "   1.0 Kb\t'BG44'\tIW44 background (213x275, 25 dpi).\n"
                                 "   2.0 Kb\t'BG44'\tIW44 background (part 2, 25 dpi).\n"
                                 "   0.1 Kb\t'FG44'\tIW44 foreground colors (850x1100, 100 dpi).\n"
                                 "   1.0 Kb\t'BGjp'\tJPEG background (100x67, 11 dpi).\n"
                                 "   0.3 Kb\t'FGjp'\tJPEG foreground colors.\n"
                                 "   0.0 Kb\t'Smmr'\tG4 foreground mask (2550x3300, 300 dpi).\n"
                                 "   0.0 Kb\t'BG2k'\tJPEG-2000 background (unimplemented).\n"
                                 "   0.0 Kb\t'FG2k'\tJPEG-2000 foreground colors (unimplemented).\n"
                                 "   1.0 Kb\t'TXTz'\tText (text, etc.).\n"
                                 "   0.0 Kb\t'ANTa'\tAnnotations (hyperlinks, etc.).\n"
                                 "   0.0 Kb\t'FORM:ANNO'\tAnnotations (bundled).\n"
                                 "   0.0 Kb\t'NDIR'\tNavigation directory (obsolete).\n"
                                 "   0.0 Kb\t'LINK'\tLINK Color Import (unimplemented).\n"
                                 "   0.0 Kb\t'CIDa'\tUnrecognized chunk.\n"
                                 "   0.0 Kb\t'?AB?'\tUnrecognized chunk.\n"
                                 "\n"
                                 "Compression ratio: " +
                                 std::to_string(2550 * 3300 * 3 / file.size()) + ".";
    EXPECT_EQ(text.substr(0, expected.size()), expected);

    // In the library's message form: identifiers and tab-separated values, sizes in Kb.
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::string description = DescribePageFile(buffer, 0);
    EXPECT_EQ(description.substr(0, description.find('\n', description.find('\n') + 1)),
              "DjVuFile.djvu_header\t2550\t3300\t300\t21\nDjVuFile.page_info\t0.009765625\tINFO");
}

TEST(PageDescription, TheInfoChunkAsTheLibraryReadsIt)
{
    struct Case
    {
        QByteArray info;
        std::string header;
    };
    const Case cases[] = {
        {Info(600, 400, 100), "DJVU Image (600x400, 100 dpi) version 21:"},
        // Outside 25 … 6000 dpi the library takes 300.
        {Info(600, 400, 24), "DJVU Image (600x400, 300 dpi) version 21:"},
        {Info(600, 400, 25), "DJVU Image (600x400, 25 dpi) version 21:"},
        {Info(600, 400, 6000), "DJVU Image (600x400, 6000 dpi) version 21:"},
        {Info(600, 400, 6001), "DJVU Image (600x400, 300 dpi) version 21:"},
        // The major version is the high byte; a short chunk leaves the default resolution.
        {Bytes({2, 88, 1, 144, 24, 1}), "DJVU Image (600x400, 300 dpi) version 280:"},
        {Bytes({2, 88, 1, 144, 24}), "DJVU Image (600x400, 300 dpi) version 24:"},
        {Bytes({2, 88, 1, 144}), "DJVU Image (?x?, ? dpi) version ?:"},
    };
    for (const Case& c : cases) {
        const std::string text = Shown("AT&T" + Form("DJVU", Chunk("INFO", c.info)));
        EXPECT_EQ(text.substr(0, text.find('\n')), c.header) << c.info.toHex().toStdString();
    }
    // Without an INFO chunk the page's values are unknown.
    const std::string bare = Shown("AT&T" + Form("DJVU", Chunk("Sjbz", "s")));
    EXPECT_EQ(bare, "DJVU Image (?x?, ? dpi) version ?:\n\n"
                    "   0.0 Kb\t'Sjbz'\tJB2 foreground mask (?x?, ? dpi).\n\n"
                    "Compression ratio: ? (0.0 Kb)");
}

TEST(PageDescription, PagesOfABundleAndIw44Images)
{
    // A page form inside a bundle has no magic: its ratio counts its own bytes.
    const QByteArray page = Form("DJVU", Chunk("INFO", Info(1024, 1000, 100)));
    const std::string inBundle = Shown(QByteArray(10, 'x') + page, 10);
    EXPECT_EQ(inBundle.substr(inBundle.rfind('\n') + 1),
              "Compression ratio: " + std::to_string(1024 * 1000 * 3 / page.size()) +
                  ".0 (0.0 Kb)");

    const QByteArray iw44 =
        "AT&T" + Form("PM44", Chunk("PM44", Bytes({0, 74, 1, 2, 1, 144, 1, 44, 10})) +
                                  Chunk("PM44", Bytes({1, 15})) + Chunk("PM44", Bytes({2, 10})));
    const std::string expected = "IW44 Image (400x300, 100 dpi):\n\n"
                                 "   0.0 Kb\t'PM44'\tIW44 data (400x300, 100 dpi).\n"
                                 "   0.0 Kb\t'PM44'\tIW44 data (part 2, 100 dpi).\n"
                                 "   0.0 Kb\t'PM44'\tIW44 data (part 3, 100 dpi).\n\n"
                                 "Compression ratio: " +
                                 std::to_string(400 * 300 * 3 / iw44.size()) + ".";
    EXPECT_EQ(Shown(iw44).substr(0, expected.size()), expected);
}

TEST(PageDescription, DamagedFilesEndTheListWhereTheWalkStops)
{
    const QByteArray info = Chunk("INFO", Info(600, 400, 100));
    // Nothing that is a page.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("This is not a DjVu document."),
                                    "AT&T" + Form("DJVI", info), "AT&T" + Form("DJVM", info)})
        EXPECT_EQ(Shown(bytes), "") << bytes.toStdString();

    // A chunk whose size runs past the end is the last one.
    const std::string cut =
        Shown("AT&T" + Form("DJVU", info + "TXTz" + test::BigEndian(1u << 30) + "text"));
    EXPECT_NE(cut.find("'TXTz'\tText (text, etc.).\n\nCompression ratio: "), std::string::npos);

    // Millions of empty chunks: the list is bounded.
    const std::string many = Shown("AT&T" + Form("DJVU", info + QByteArray(32 << 20, '\0')));
    EXPECT_LT(std::count(many.begin(), many.end(), '\n'), 1100);
    EXPECT_NE(many.find("'?\?\?\?'\tUnrecognized chunk."), std::string::npos);
}

TEST(PageDescription, ScrambledPagesAreDescribedAsFarAsTheyGo)
{
    // The page of every chunk kind with bytes changed, cut short or both, from a fixed seed: every
    // description ends, within its bounds, and its English text too.
    QFile file(test::FixturePath(QStringLiteral("layers.djvu")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray page = file.readAll();
    std::mt19937 random(27);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = page;
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i)
            bytes[static_cast<qsizetype>(random() % bytes.size())] = static_cast<char>(random());
        if (round % 3 == 0)
            bytes.truncate(static_cast<qsizetype>(random() % bytes.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const std::string description = DescribePageFile(buffer, 0);
        EXPECT_LT(std::count(description.begin(), description.end(), '\n'), 1100);
        RewritePageDescription(description);
    }
}

TEST(PageDescription, TheTestDocumentsAsTheSourceTellsThem)
{
    const auto describe = [](const char* name, int page) {
        const auto source = RefPtr<DjVuSource>::Adopt(
            DjVuSource::Open(test::FixturePath(QString::fromLatin1(name))));
        return source ? RewritePageDescription(source->GetPageDescription(page)) : std::string();
    };
    EXPECT_EQ(describe("compound.djvu", 0).substr(0, 41),
              "DJVU Image (600x800, 150 dpi) version 24:");
    // The pages of a bundle and of an indirect document include the shared annotations.
    for (const char* name : {"shared.djvu", "shared-indirect/index.djvu"}) {
        const std::string text = describe(name, 1);
        EXPECT_NE(text.find("Indirection chunk (shared_anno.iff)."), std::string::npos) << name;
    }
    // The page whose component is not a DjVu file has no description.
    EXPECT_EQ(describe("bad-component/index.djvu", 2), "");
}

} // namespace
