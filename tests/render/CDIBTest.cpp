// SPDX-License-Identifier: GPL-3.0-or-later
#include "CDIB.h"

#include "CLightweightDIB.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Checks bitmaps held in memory: their layout, copying, reduction, cropping, saving and drawing,
// and where the pixels live when memory is short. The tests make small bitmaps through
// CDIB::Create or MakeIndexed, fill the stored rows with a pattern and compare bytes or pixels
// with values worked out by hand. With a positive height, stored row 0 is the bottom row, while
// images and rectangles count from the top, so expectations often swap the rows. The palette made
// here has white at index 0 and black at index 1.
std::vector<RgbQuad> BlackAndWhite()
{
    return {{255, 255, 255, 0}, {0, 0, 0, 0}};
}

/// An 8-bit bitmap whose pixel (x, y), y counted from the top, is index(x, y).
std::unique_ptr<CDIB> MakeIndexed(int width, int height, const std::vector<RgbQuad>& palette,
                                  int (*index)(int, int))
{
    auto dib = CDIB::Create(
        BitmapInfoHeader::Make(width, height, 8, static_cast<int>(palette.size())), palette);
    // Rows are stored from the bottom up, so y is turned over: with height 4, y = 0 goes to row 3.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dib->GetRow(height - 1 - y)[x] = static_cast<std::uint8_t>(index(x, y));
    return dib;
}

std::uint32_t ReadLittleEndian(const QByteArray& bytes, int offset, int size)
{
    // Begins with the highest byte and shifts it up as lower ones follow: 4E 00 00 00 gives 0x4E =
    // 78. The cast keeps bytes from 0x80 up from being sign-extended over the bits already
    // gathered. At most four bytes fit into the result.
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

TEST(CDIB, RowsArePaddedToFourBytes)
{
    struct Case
    {
        int bits;
        int width;
        int stride;
    };
    // A row takes (width × bits + 31) / 32 × 4 bytes in whole division: 33 pixels of one bit give
    // 64 / 32 × 4 = 8, but 32 pixels give 63 / 32 × 4 = 4.
    for (const Case& c : {Case{24, 1, 4}, Case{1, 33, 8}, Case{1, 32, 4}, Case{4, 9, 8},
                          Case{8, 5, 8}, Case{24, 4, 12}}) {
        auto dib = CDIB::Create(BitmapInfoHeader::Make(c.width, 3, c.bits, c.bits <= 8 ? 2 : 0));
        ASSERT_TRUE(dib && dib->HasBitmap()) << c.bits << " bits, width " << c.width;
        EXPECT_EQ(dib->GetRowStride(), c.stride) << c.bits << " bits, width " << c.width;
    }
}

TEST(CDIB, CreateForcesTheHeaderFieldsAndRejectsImpossibleBitmaps)
{
    // The negative height asks for a top-down bitmap, though GetHeight() must still report 4. The
    // fields set below hold values that Create has to replace.
    BitmapInfoHeader header = BitmapInfoHeader::Make(5, -4, 8, 3);
    header.planes = 7;
    header.sizeImage = 99;
    header.xPelsPerMeter = 3780;
    header.yPelsPerMeter = 3780;
    header.clrImportant = 2;
    const std::vector<RgbQuad> palette{{1, 2, 3, 0}, {4, 5, 6, 0}};
    auto dib = CDIB::Create(header, palette);
    ASSERT_TRUE(dib && dib->HasBitmap());
    const BitmapInfoHeader& held = dib->GetHeader();
    EXPECT_EQ(held.planes, 1);
    EXPECT_EQ(held.sizeImage, 0u);
    EXPECT_EQ(held.xPelsPerMeter, 0);
    EXPECT_EQ(held.yPelsPerMeter, 0);
    EXPECT_EQ(held.clrImportant, 0u);
    EXPECT_TRUE(dib->IsTopDown());
    EXPECT_EQ(dib->GetHeight(), 4);
    // Three palette entries were announced and two given: the third is black.
    ASSERT_EQ(dib->GetPalette().size(), 3u);
    EXPECT_EQ(dib->GetPalette()[1], (RgbQuad{4, 5, 6, 0}));
    EXPECT_EQ(dib->GetPalette()[2], RgbQuad{});
    EXPECT_EQ(dib->GetBits()[0], 0) << "pixels start zeroed";

    // Create gives null for a side of zero, for 16 bits per pixel and for an excessive width:
    // 0x7FFFFFFF pixels of three bytes make a row of about 6 GB, more than 32 bits can count.
    EXPECT_FALSE(CDIB::Create(BitmapInfoHeader::Make(0, 10, 24)));
    EXPECT_FALSE(CDIB::Create(BitmapInfoHeader::Make(10, 0, 24)));
    EXPECT_FALSE(CDIB::Create(BitmapInfoHeader::Make(10, 10, 16)));
    EXPECT_FALSE(CDIB::Create(BitmapInfoHeader::Make(0x7FFFFFFF, 10, 24)));
}

TEST(CDIB, SaveWritesTheBmpLayout)
{
    QTemporaryDir dir;
    auto dib = CDIB::Create(BitmapInfoHeader::Make(3, 2, 24));
    // Nine of a row's 12 stored bytes are pixels, the last three padding. The two rows get
    // different ranges so that a swapped row order shows.
    for (int i = 0; i < 9; ++i) {
        dib->GetRow(0)[i] = static_cast<std::uint8_t>(i + 1);
        dib->GetRow(1)[i] = static_cast<std::uint8_t>(i + 101);
    }
    const QString path = dir.filePath(QStringLiteral("page.bmp"));
    ASSERT_TRUE(dib->Save(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 14 bytes of file header, 40 of bitmap header, no palette at 24 bits, then two rows of 12: 78
    // bytes, which the size field at offset 2 must repeat.
    ASSERT_EQ(bytes.size(), 54 + 2 * 12);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(ReadLittleEndian(bytes, 2, 4), 78u);
    EXPECT_EQ(ReadLittleEndian(bytes, 6, 4), 0u);
    EXPECT_EQ(ReadLittleEndian(bytes, 10, 4), 54u);
    EXPECT_EQ(ReadLittleEndian(bytes, 14, 4), 40u);
    EXPECT_EQ(ReadLittleEndian(bytes, 18, 4), 3u);
    EXPECT_EQ(ReadLittleEndian(bytes, 22, 4), 2u);
    EXPECT_EQ(ReadLittleEndian(bytes, 26, 2), 1u);
    EXPECT_EQ(ReadLittleEndian(bytes, 28, 2), 24u);
    EXPECT_EQ(bytes.mid(14, 40), dib->CopyToGlobalMemory().left(40));
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[54]), 1);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[54 + 12]), 101);

    // A viewer reads it back the right way up: stored row 1 is the top row.
    const QImage image(path);
    ASSERT_EQ(image.size(), QSize(3, 2));
    // The stored bytes 101, 102, 103 are blue, green and red, so the colour reads (103, 102, 101).
    EXPECT_EQ(image.pixel(0, 0), qRgb(103, 102, 101));
    EXPECT_EQ(image.pixel(2, 1), qRgb(9, 8, 7));

    EXPECT_FALSE(dib->Save(dir.filePath(QStringLiteral("missing/page.bmp"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing"))));
}

TEST(CDIB, ReducedTwoColourPageSavesAsOneBitWithItsPaletteBeforeThePixels)
{
    QTemporaryDir dir;
    auto page =
        MakeIndexed(33, 5, BlackAndWhite(), [](int x, int y) { return (x + y) % 3 == 0 ? 1 : 0; });
    // Two palette entries fit in one bit. A row of 33 bits needs five bytes and is padded to
    // eight, and its last pixel lies just past a 32-bit boundary.
    auto reduced = page->ReduceColors();
    ASSERT_TRUE(reduced && reduced->HasBitmap());
    EXPECT_EQ(reduced->GetBitCount(), 1);
    EXPECT_EQ(reduced->GetRowStride(), 8);
    const QString path = dir.filePath(QStringLiteral("p0001.bmp"));
    ASSERT_TRUE(reduced->Save(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(ReadLittleEndian(bytes, 10, 4), 62u);
    EXPECT_EQ(ReadLittleEndian(bytes, 2, 4), 62u + 8 * 5);
    EXPECT_EQ(bytes.size(), 62 + 8 * 5);

    const QImage image(path);
    ASSERT_EQ(image.size(), QSize(33, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 33; ++x)
            ASSERT_EQ(qGray(image.pixel(x, y)), (x + y) % 3 == 0 ? 0 : 255) << x << "," << y;
}

TEST(CDIB, ReduceColorsPicksTheBitCountByPaletteSize)
{
    std::vector<RgbQuad> grey(17);
    for (int i = 0; i < 17; ++i)
        grey[i] = {static_cast<std::uint8_t>(i * 15), static_cast<std::uint8_t>(i * 15),
                   static_cast<std::uint8_t>(i * 15), 0};
    const std::vector<RgbQuad> sixteen(grey.begin(), grey.begin() + 16);
    auto few = MakeIndexed(7, 3, sixteen, [](int x, int y) { return (x * 3 + y) % 16; });
    auto fourBit = few->ReduceColors();
    ASSERT_TRUE(fourBit && fourBit->HasBitmap());
    EXPECT_EQ(fourBit->GetBitCount(), 4);
    EXPECT_EQ(fourBit->ToImage(), few->ToImage());

    // The pixels use index 0 alone, yet 17 entries do not fit in four bits: the palette's size
    // decides, not the colours in use. A 24-bit bitmap has no palette to go by and gives null too.
    EXPECT_FALSE(MakeIndexed(7, 3, grey, [](int, int) { return 0; })->ReduceColors());
    EXPECT_FALSE(CDIB::Create(BitmapInfoHeader::Make(4, 4, 24))->ReduceColors());
}

TEST(CDIB, CreateCopyTruncatesThePaletteAndConvertsColours)
{
    // Entries are blue, green, red, so these are red, blue, green and a slightly darker red.
    const std::vector<RgbQuad> palette{
        {0, 0, 255, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 250, 0}};
    auto source = MakeIndexed(5, 2, palette, [](int x, int) { return x % 4; });

    auto oneBit = CDIB::CreateCopy(*source, 1);
    ASSERT_TRUE(oneBit && oneBit->HasBitmap());
    ASSERT_EQ(oneBit->GetPalette().size(), 2u);
    // Index 2 (green) and 3 (nearly red) become the nearest of red and blue.
    const QImage copied = oneBit->ToImage();
    EXPECT_EQ(copied.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(copied.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(copied.pixel(3, 1), qRgb(255, 0, 0));

    auto trueColour = CDIB::CreateCopy(*source, 24);
    ASSERT_TRUE(trueColour && trueColour->HasBitmap());
    EXPECT_TRUE(trueColour->GetPalette().empty());
    EXPECT_EQ(trueColour->ToImage(), source->ToImage());
    const std::uint8_t* row = trueColour->GetRow(0);
    EXPECT_EQ(row[3 * 2 + 1], 255) << "green, stored blue-green-red";

    // A bit count of -1 keeps that of the source.
    auto back = CDIB::CreateCopy(*trueColour, -1);
    EXPECT_EQ(back->GetBitCount(), 24);
    EXPECT_EQ(back->ToImage(), source->ToImage());
}

TEST(CDIB, CropCopiesTheRectangleCountedFromTheTop)
{
    auto page =
        MakeIndexed(6, 4, BlackAndWhite(), [](int x, int y) { return x == 2 && y == 1 ? 1 : 0; });
    // Right and bottom are exclusive: {2, 1, 5, 3} is 3 × 2 pixels, and the black pixel at (2, 1)
    // moves to (0, 0).
    auto crop = page->Crop({2, 1, 5, 3});
    ASSERT_TRUE(crop && crop->HasBitmap());
    EXPECT_EQ(crop->GetWidth(), 3);
    EXPECT_EQ(crop->GetHeight(), 2);
    EXPECT_EQ(crop->GetPalette().size(), 2u);
    const QImage image = crop->ToImage();
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(0, 1), qRgb(255, 255, 255));

    // At one bit per pixel a left edge of 1 falls inside a byte, so the bits must be shifted:
    // black (2, 1) arrives at (1, 1).
    auto oneBit = page->ReduceColors()->Crop({1, 0, 4, 2});
    EXPECT_EQ(oneBit->ToImage().pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(oneBit->ToImage().pixel(0, 1), qRgb(255, 255, 255));

    // Outside the page there is nothing to copy: zero bytes, palette entry 0.
    auto outside = page->Crop({4, 2, 8, 6});
    EXPECT_EQ(outside->ToImage().pixel(3, 3), qRgb(255, 255, 255));
    EXPECT_FALSE(page->Crop({3, 3, 3, 5}));
}

TEST(CDIB, CopyToGlobalMemoryPacksHeaderPaletteAndPixels)
{
    auto page = MakeIndexed(5, 2, BlackAndWhite(), [](int x, int) { return x & 1; });
    const QByteArray packed = page->CopyToGlobalMemory();
    // 40 bytes of header, two palette entries of four, and two rows padded from 5 to 8 bytes: 64,
    // with no file header in front.
    ASSERT_EQ(packed.size(), 40 + 2 * 4 + 8 * 2);
    EXPECT_EQ(ReadLittleEndian(packed, 0, 4), 40u);
    EXPECT_EQ(ReadLittleEndian(packed, 32, 4), 2u) << "colours used";
    EXPECT_EQ(static_cast<std::uint8_t>(packed[40]), 255);
    EXPECT_EQ(static_cast<std::uint8_t>(packed[44]), 0);
    EXPECT_EQ(static_cast<std::uint8_t>(packed[48 + 1]), 1);
}

TEST(CDIB, DrawsOneToOneAndStretchesWithoutSmoothing)
{
    auto dib = CDIB::Create(BitmapInfoHeader::Make(2, 2, 24));
    // Bottom row red, green; top row blue, white.
    const std::uint8_t bottom[] = {0, 0, 255, 0, 255, 0};
    const std::uint8_t top[] = {255, 0, 0, 255, 255, 255};
    std::memcpy(dib->GetRow(0), bottom, 6);
    std::memcpy(dib->GetRow(1), top, 6);
    EXPECT_TRUE(dib->GetDisplayImage().isNull());

    QImage target(8, 8, QImage::Format_RGB32);
    target.fill(Qt::black);
    {
        QPainter dc(&target);
        // Smoothing is switched on in the painter, so the stretched drawing passes the checks
        // below only if it overrides this hint.
        dc.setRenderHint(QPainter::SmoothPixmapTransform, true);
        dib->Draw(dc, {1, 1});
        dib->DrawStretched(dc, {4, 4}, {4, 4});
        // The source rectangle counts from the top, so (1, 1) is the green pixel at the lower
        // right. It is one pixel wide and leaves (1, 6) black.
        dib->BitBlt(dc, {0, 6}, {1, 1, 2, 2});
    }
    EXPECT_EQ(target.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(2, 2), qRgb(0, 255, 0));
    EXPECT_EQ(target.pixel(4, 4), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(5, 5), qRgb(0, 0, 255)) << "rows and columns are repeated, not blended";
    EXPECT_EQ(target.pixel(6, 5), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(7, 7), qRgb(0, 255, 0));
    EXPECT_EQ(target.pixel(0, 6), qRgb(0, 255, 0));
    EXPECT_EQ(target.pixel(1, 6), qRgb(0, 0, 0));
    EXPECT_FALSE(dib->GetDisplayImage().isNull()) << "built on the first draw, kept for the next";

    // The maker rebuilds it after changing the pixels.
    dib->GetRow(1)[0] = 0;
    dib->UpdateDisplayImage();
    EXPECT_EQ(dib->GetDisplayImage().pixel(0, 0), qRgb(0, 0, 0));
}

TEST(CLightweightDIB, HoldsATrueColourCopyInItsOwnBufferAndStillDraws)
{
    auto page = MakeIndexed(3, 3, BlackAndWhite(), [](int x, int y) { return x == y ? 1 : 0; });
    auto thumbnail = CLightweightDIB::Create(*page);
    ASSERT_TRUE(thumbnail->GetBits());
    EXPECT_FALSE(thumbnail->HasBitmap());
    EXPECT_EQ(thumbnail->GetBitCount(), 24);
    QImage target(6, 6, QImage::Format_RGB32);
    target.fill(Qt::red);
    {
        QPainter dc(&target);
        thumbnail->DrawStretched(dc, {0, 0}, {6, 6});
    }
    // The picture is doubled, so target (2, 0) comes from source (1, 0), which is off the black
    // diagonal.
    EXPECT_EQ(target.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(2, 0), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(5, 5), qRgb(0, 0, 0));
}

/// Lowers the data limit so that ordinary memory for a large bitmap cannot be had, then checks
/// that the bitmap lives in an unlinked "DJV" file of the temporary folder, which goes with it.
/// Runs in a child process; the exit code tells which check failed. Unused in the sanitizer
/// builds, whose allocators ignore the data limit.
[[maybe_unused, noreturn]] void CheckTemporaryFileFallback(const QString& folder)
{
    qputenv("TMPDIR", QFile::encodeName(folder));
    auto mappedFiles = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            std::_Exit(10);
        int count = 0;
        // Linux marks a mapping whose file was unlinked with "(deleted)", so a line counts when
        // the file has lost its name but is still mapped.
        for (const QByteArray& line : maps.readAll().split('\n'))
            count += line.contains("/DJV") && line.contains("(deleted)");
        return count;
    };
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        std::_Exit(11);
    long long dataKiB = -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmData:"))
            dataKiB = line.mid(7).trimmed().split(' ').value(0).toLongLong();
    if (dataKiB < 0)
        std::_Exit(12);
    // VmData is given in KiB. The limit leaves 8 MiB above present use, while the bitmap below
    // needs 9000 × 3000 = 27,000,000 bytes, so private memory for it is refused. A shared file
    // mapping does not count against this limit.
    const rlimit limit{static_cast<rlim_t>((dataKiB + 8 * 1024) * 1024), RLIM_INFINITY};
    if (setrlimit(RLIMIT_DATA, &limit) != 0)
        std::_Exit(13);

    auto dib = CDIB::Create(BitmapInfoHeader::Make(3000, 3000, 24));
    if (!dib || !dib->HasBitmap())
        std::_Exit(14);
    // Writing the last pixel shows that the file reaches to the end of the bitmap; the first byte
    // must still be zero.
    dib->GetRow(2999)[3 * 2999] = 0x5A;
    if (dib->GetRow(2999)[3 * 2999] != 0x5A || dib->GetRow(0)[0] != 0)
        std::_Exit(15);
    if (mappedFiles() != 1)
        std::_Exit(16);
    if (!QDir(folder).entryList(QDir::Files).isEmpty())
        std::_Exit(17);
    dib.reset();
    if (mappedFiles() != 0)
        std::_Exit(18);
    std::_Exit(0);
}

TEST(CDIB, FallsBackToATemporaryFileWhenOrdinaryMemoryCannotBeHad)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators do not give up under a data limit";
#else
    // This style starts the test program afresh for the child instead of going on in a plain fork.
    // The lowered limit and the changed TMPDIR end with that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EXIT(CheckTemporaryFileFallback(folder.path()), testing::ExitedWithCode(0), "");
#endif
}

} // namespace
