// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecodedPage.h"
#include "DjVuSource.h"
#include "ImageReduction.h"
#include "PageRenderer.h"
#include "TestSupport.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTransform>
#include <gtest/gtest.h>
#include <thread>

namespace {

/// One decoded page of a document, held open through the document source.
struct OpenPage
{
    // Declared before page so that it is destroyed after it: members go in reverse order, and the
    // page lets go first.
    RefPtr<DjVuSource> source;
    std::shared_ptr<DecodedPage> page;
};

// A document that cannot be opened leaves both members null, since the page is asked for only when
// there is a source. Tests therefore need to check page alone.
OpenPage Open(const QString& path, int index = 0)
{
    OpenPage open;
    open.source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(path));
    if (open.source)
        open.page = open.source->GetPage(index, nullptr);
    return open;
}

/// What DjVuLibre's ddjvu tool renders for page index of path in mode at size (the page's own
/// orientation), top-down in 32 bits; null when ddjvu fails.
QImage RenderWithDdjvu(const QString& path, int index, int mode, Size size)
{
    // The directory and the rendered file vanish when this goes out of scope, so the image has to
    // be loaded completely before the function returns.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("page.ppm"));
    // ddjvu counts pages from 1 and the tests from 0, so index 3 becomes -page=4. Without
    // -aspect=no ddjvu would keep the page's proportions inside the given size, and a size of
    // other proportions would come back with different dimensions.
    QStringList args{QStringLiteral("-format=ppm"), QStringLiteral("-page=%1").arg(index + 1),
                     QStringLiteral("-size=%1x%2").arg(size.cx).arg(size.cy),
                     QStringLiteral("-aspect=no")};
    // Color adds no option, because full colour rendering is what ddjvu does by default.
    if (mode == BlackAndWhite)
        args << QStringLiteral("-mode=mask");
    else if (mode == Background)
        args << QStringLiteral("-mode=background");
    else if (mode == Foreground)
        args << QStringLiteral("-mode=foreground");
    args << path << out;
    QProcess ddjvu;
    ddjvu.start(QStringLiteral("ddjvu"), args);
    // A program that cannot be started also ends up here, because waitForFinished then returns
    // false.
    if (!ddjvu.waitForFinished(60000) || ddjvu.exitCode() != 0)
        return {};
    // Output that cannot be read gives a null image, and converting that stays null, so callers
    // see it as one more failure of ddjvu.
    return QImage(out).convertToFormat(QImage::Format_RGB32);
}

/// The number of pixels in which the images differ; -1 for different sizes.
long DifferingPixels(const QImage& a, const QImage& b)
{
    // The -1 fails both kinds of check made on the result, equal to 0 and greater than 0, so a
    // wrong size cannot pass for a match or for a mere difference. Two null images have equal
    // sizes and give 0, so a 0 means something only once a bitmap is known to exist.
    if (a.size() != b.size())
        return -1;
    long count = 0;
    // The mask drops the alpha byte: 0xFF102030 and 0x00102030 count as the same pixel. There is
    // no tolerance, so one step in one channel already counts.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return count;
}

// An image without pixels counts as blank, so a failed rendering has to be ruled out before
// asking.
bool IsBlank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return false;
    return true;
}

const char* ModeName(int mode)
{
    // Indexed directly by the mode, so the order must follow the mode values and only 0 to 3 may
    // be passed.
    static const char* const names[] = {"colour", "black and white", "background", "foreground"};
    return names[mode];
}

TEST(RenderPage, MatchesDdjvuForEveryFixtureModeAndTwoSizes)
{
    struct Document
    {
        const char* name;
        int page;
        int bits[4]; // expected bit count per mode, 0 for none
    };
    // A photo has no mask or foreground to draw, hence the 0 in those two modes; the bilevel pages
    // have no background. The compound page has all layers, and its mask alone still comes in 8
    // bits.
    const Document documents[] = {
        {"bilevel.djvu", 0, {8, 8, 0, 8}},     {"photo.djvu", 0, {24, 0, 24, 0}},
        {"compound.djvu", 0, {24, 8, 24, 24}}, {"rotated.djvu", 0, {8, 8, 0, 8}},
        {"book.djvu", 3, {8, 8, 0, 8}},
    };
    for (const Document& document : documents) {
        const QString path = test::FixturePath(QString::fromLatin1(document.name));
        const OpenPage open = Open(path, document.page);
        ASSERT_TRUE(open.page.get()) << document.name;
        const Size full = PageDisplaySize(*open.page, 0);
        // The second size shrinks the sides by different factors, 0.3 and 0.4, so the proportions
        // change too: 850 × 1100 becomes 255 × 440. The multiplication comes first because 3 / 10
        // alone would be 0 in integers.
        for (const Size size : {full, Size{full.cx * 3 / 10, full.cy * 2 / 5}}) {
            for (int mode = Color; mode <= Foreground; ++mode) {
                SCOPED_TRACE(testing::Message() << document.name << ", " << ModeName(mode) << ", "
                                                << size.cx << "x" << size.cy);
                const auto ours = RenderPage(open.page.get(), size, {}, mode, 0);
                const QImage theirs = RenderWithDdjvu(path, document.page, mode, size);
                ASSERT_FALSE(theirs.isNull());
                // For a layer the page lacks, RenderPage returns null while ddjvu writes a white
                // page. Both are checked, and the bitmap checks below are skipped because there is
                // nothing to dereference.
                if (document.bits[mode] == 0) {
                    EXPECT_FALSE(ours);
                    EXPECT_TRUE(IsBlank(theirs)) << "ddjvu draws nothing either";
                    continue;
                }
                ASSERT_TRUE(ours && ours->HasBitmap());
                EXPECT_EQ(ours->GetBitCount(), document.bits[mode]);
                EXPECT_EQ(DifferingPixels(ours->ToImage(), theirs), 0);
            }
        }
    }
}

TEST(RenderPage, TurnedOutputMatchesTheTurnedDdjvuRendering)
{
    for (const char* name : {"compound.djvu", "rotated.djvu"}) {
        const QString path = test::FixturePath(QString::fromLatin1(name));
        const OpenPage open = Open(path);
        ASSERT_TRUE(open.page.get());
        // The sides differ so that a turn in the wrong direction of width and height shows up as a
        // size mismatch.
        const Size own{230, 310}; // in the page's own orientation
        const QImage upright = RenderWithDdjvu(path, 0, Color, own);
        for (int turns = 0; turns < 4; ++turns) {
            SCOPED_TRACE(testing::Message() << name << ", " << turns << " quarter turns");
            // An odd number of turns exchanges the sides: the request is for the size after
            // turning, 310 × 230 for one or three turns.
            const Size size = turns % 2 ? Size{own.cy, own.cx} : own;
            const auto ours = RenderPage(open.page.get(), size, {}, Color, turns);
            ASSERT_TRUE(ours && ours->HasBitmap());
            // Positive angles turn clockwise in Qt, so the minus sign makes each turn a quarter
            // anticlockwise. Multiples of 90 degrees only move pixels, which is why an exact
            // comparison is possible.
            const QImage expected = upright.transformed(QTransform().rotate(-90.0 * turns));
            EXPECT_EQ(DifferingPixels(ours->ToImage(), expected), 0);
        }
    }
}

TEST(RenderPage, QuarterTurnedPageIsAskedInItsOwnOrientation)
{
    // The page's own orientation is a quarter turn: 300 × 400 on screen is 400 × 300 of the
    // unturned page, and the bitmap comes back 300 × 400 for a total of 1 and of 3.
    const QString path = test::FixturePath(QStringLiteral("rotated.djvu"));
    const OpenPage open = Open(path);
    ASSERT_TRUE(open.page.get());
    const QImage upright = RenderWithDdjvu(path, 0, Color, {300, 400});
    // The user's rotation adds to the page's own quarter turn. Both values are even, so the
    // requested size stays the same.
    for (const int userRotation : {0, 2}) {
        const auto ours = RenderPage(open.page.get(), {300, 400}, {}, Color, userRotation);
        ASSERT_TRUE(ours && ours->HasBitmap());
        EXPECT_EQ(ours->GetWidth(), 300);
        EXPECT_EQ(ours->GetHeight(), 400);
        const QImage expected = upright.transformed(QTransform().rotate(-90.0 * userRotation));
        EXPECT_EQ(DifferingPixels(ours->ToImage(), expected), 0) << userRotation;
    }
}

TEST(RenderPage, NothingForAnEmptyRequest)
{
    const OpenPage open = Open(test::FixturePath(QStringLiteral("bilevel.djvu")));
    ASSERT_TRUE(open.page.get());
    // One side without extent is enough to get nothing, whether it is zero or negative. The last
    // request has a valid size and lacks only the page.
    EXPECT_FALSE(RenderPage(open.page.get(), {0, 100}, {}, Color, 0));
    EXPECT_FALSE(RenderPage(open.page.get(), {100, -1}, {}, Color, 0));
    EXPECT_FALSE(RenderPage(nullptr, {100, 100}, {}, Color, 0));
}

TEST(RenderPage, UnknownDisplayModesCountAsColour)
{
    const OpenPage open = Open(test::FixturePath(QStringLiteral("compound.djvu")));
    ASSERT_TRUE(open.page);
    const auto colour = RenderPage(open.page.get(), {60, 80}, {}, Color, 0);
    // The values just past either end of the known modes, 0 to 3, and one far outside.
    for (const int mode : {4, -1, 99}) {
        const auto other = RenderPage(open.page.get(), {60, 80}, {}, mode, 0);
        ASSERT_TRUE(other && other->HasBitmap()) << mode;
        EXPECT_EQ(DifferingPixels(other->ToImage(), colour->ToImage()), 0) << mode;
    }
}

TEST(RenderPage, BilevelPageAtItsOwnSizeHasTwoColoursThatInvertTurnsAround)
{
    const OpenPage open = Open(test::FixturePath(QStringLiteral("bilevel.djvu")));
    ASSERT_TRUE(open.page.get());
    const Size full = PageDisplaySize(*open.page, 0);
    DisplaySettings settings;
    const auto page = RenderPage(open.page.get(), full, settings, BlackAndWhite, 0);
    ASSERT_TRUE(page && page->HasBitmap());
    // Pixels are palette indexes here, 0 for white and 1 for black, although each takes a whole
    // byte until ReduceColors packs them into single bits.
    ASSERT_EQ(page->GetPalette().size(), 2u);
    EXPECT_EQ(page->GetPalette()[0], (RgbQuad{255, 255, 255, 0}));
    EXPECT_EQ(page->GetPalette()[1], (RgbQuad{0, 0, 0, 0}));
    const auto reduced = page->ReduceColors();
    ASSERT_TRUE(reduced && reduced->HasBitmap());
    EXPECT_EQ(reduced->GetBitCount(), 1);

    settings.invert = true;
    const auto inverted = RenderPage(open.page.get(), full, settings, BlackAndWhite, 0);
    ASSERT_TRUE(inverted && inverted->HasBitmap());
    EXPECT_EQ(inverted->GetPalette()[0], (RgbQuad{0, 0, 0, 0}));
    EXPECT_EQ(inverted->GetPalette()[1], (RgbQuad{255, 255, 255, 0}));
    const std::size_t bytes = static_cast<std::size_t>(page->GetRowStride()) * page->GetHeight();
    // Inverting exchanges the two palette entries and leaves the indexes alone. The comparison
    // covers whole rows including any padding, so that has to be equal as well.
    EXPECT_EQ(std::memcmp(page->GetBits(), inverted->GetBits(), bytes), 0);
}

TEST(RenderPage, OwnScalerOnlyBelowHalfThePageInBothDirections)
{
    const OpenPage open = Open(test::FixturePath(QStringLiteral("bilevel.djvu")));
    ASSERT_TRUE(open.page.get());
    const Size full = PageDisplaySize(*open.page, 0); // 850 × 1100
    DisplaySettings own;
    own.scaleMethod = DisplaySettings::PnmScaler;

    // Exactly half the width: the library scales, as it does with scale method 0.
    const Size half{full.cx / 2, full.cy / 2 - 1};
    // At 425 × 549 the height is below half of 1100 but the width is not below half of 850, and
    // one side is not enough to bring in the own scaler.
    const auto library = RenderPage(open.page.get(), half, {}, BlackAndWhite, 0);
    const auto atHalf = RenderPage(open.page.get(), half, own, BlackAndWhite, 0);
    ASSERT_TRUE(library && atHalf);
    EXPECT_EQ(DifferingPixels(atHalf->ToImage(), library->ToImage()), 0);

    // One pixel less in both directions: the full page reduced by our own filter.
    const Size below{full.cx / 2 - 1, full.cy / 2 - 1};
    // At 424 × 549 both sides are below half.
    const auto reduced = RenderPage(open.page.get(), below, own, BlackAndWhite, 0);
    ASSERT_TRUE(reduced && reduced->HasBitmap());
    const auto whole = RenderPage(open.page.get(), full, {}, BlackAndWhite, 0);
    GreyImage levels = GreyImage::Create(whole->GetWidth(), whole->GetHeight(), 2);
    // Copied row by row, width bytes each, because the two buffers need not have the same row
    // stride. This works since the full-size bitmap holds one index per byte.
    for (int y = 0; y < levels.height; ++y)
        std::memcpy(levels.Row(y), whole->GetRow(y), static_cast<std::size_t>(levels.width));
    const GreyImage expected = ReduceBitmap(levels, below.cx, below.cy);
    // Averaging black and white yields greys in between, so the two-colour palette no longer
    // suffices.
    ASSERT_EQ(reduced->GetPalette().size(), 256u);
    for (int y = 0; y < expected.height; ++y)
        ASSERT_EQ(std::memcmp(reduced->GetRow(y), expected.Row(y),
                              static_cast<std::size_t>(expected.width)),
                  0)
            << y;
    // Shows that the two scalers can be told apart on this page; otherwise the equality at half
    // the width would prove nothing.
    EXPECT_GT(DifferingPixels(reduced->ToImage(),
                              RenderPage(open.page.get(), below, {}, BlackAndWhite, 0)->ToImage()),
              0)
        << "the library's own scaling differs";
}

TEST(RenderPage, ColourPagesAreToneAdjustedByteByByte)
{
    const OpenPage open = Open(test::FixturePath(QStringLiteral("photo.djvu")));
    ASSERT_TRUE(open.page.get());
    const auto plain = RenderPage(open.page.get(), {120, 90}, {}, Color, 0);
    DisplaySettings settings;
    settings.invert = true;
    const auto inverted = RenderPage(open.page.get(), {120, 90}, settings, Color, 0);
    ASSERT_TRUE(plain && inverted);
    // 360 bytes are 120 pixels of three bytes each. Inversion acts on each channel by itself, so
    // 200 becomes 55; there is no palette to exchange at 24 bits.
    for (int y = 0; y < 90; ++y)
        for (int i = 0; i < 360; ++i)
            ASSERT_EQ(inverted->GetRow(y)[i], 255 - plain->GetRow(y)[i]);
}

TEST(RenderPage, ThreadsRenderTheSameDecodedPageAtOnce)
{
    // The page object is shared: each thread turns its own buffer, never the page.
    const OpenPage open = Open(test::FixturePath(QStringLiteral("compound.djvu")));
    ASSERT_TRUE(open.page.get());
    auto sizeFor = [](int turns) { return turns % 2 ? Size{260, 200} : Size{200, 260}; };
    // The reference images are made one after another before any thread starts, so they cannot
    // suffer from the concurrency being tested.
    std::vector<QImage> expected;
    for (int turns = 0; turns < 4; ++turns)
        expected.push_back(
            RenderPage(open.page.get(), sizeFor(turns), {}, Color, turns)->ToImage());
    // Sized in advance: each thread writes only its own element, which needs no lock as long as
    // the vector does not grow.
    std::vector<std::unique_ptr<CDIB>> results(8);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while the threads run. With eight
    // threads and i % 4, each rotation is rendered twice, possibly at the same time.
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] {
            const int turns = static_cast<int>(i % 4);
            results[i] = RenderPage(open.page.get(), sizeFor(turns), {}, Color, turns);
        });
    // The results may be read only after every join, and results and the page must outlive the
    // threads that refer to them.
    for (auto& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < results.size(); ++i) {
        ASSERT_TRUE(results[i] && results[i]->HasBitmap());
        EXPECT_EQ(DifferingPixels(results[i]->ToImage(), expected[i % 4]), 0) << i;
    }
}

} // namespace
