// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering a rectangle of a page at a scale of the page.
#include "PageRegion.h"

#include "CDIB.h"
#include "DecodedPage.h"
#include "DjVuSource.h"
#include "PageRenderer.h"
#include "TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Pages from fixture documents are rendered in part, and the result is compared with the same
// rectangle cut from a whole-page render or with a colour-reduced mask. Open supplies the page,
// and LargestDifference does the byte comparison for colour and mask images alike. OpenPage holds
// the source together with its page; as the later member, the page reference is released before
// the source.
struct OpenPage
{
    RefPtr<DjVuSource> source;
    std::shared_ptr<DecodedPage> page;
};

// A document that fails to open leaves page null, so each test asserts its pages before
// dereferencing them.
OpenPage Open(const QString& name)
{
    OpenPage open;
    open.source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(test::FixturePath(name)));
    if (open.source)
        open.page = open.source->GetPage(0, nullptr);
    return open;
}

/// The largest difference of a byte of region (bottom-up, bytesPerPixel per pixel) from the
/// same rectangle of the whole page's bitmap.
template <typename Image>
int LargestDifference(const Image& region, const CDIB& whole, const Rect& rect, int bytesPerPixel)
{
    int largest = 0;
    for (int y = 0; y < rect.Height(); ++y) {
        // Only the whole page is offset by rect, as the region starts at its own (0, 0). With left
        // 37, top 101 and 3 bytes per pixel, the first region byte is compared with byte 111 of
        // row 101. The rectangle must therefore lie inside the whole page.
        const std::uint8_t* expected =
            whole.GetRow(rect.top + y) + static_cast<std::size_t>(rect.left) * bytesPerPixel;
        for (int i = 0; i < rect.Width() * bytesPerPixel; ++i)
            largest = std::max(largest, std::abs(region.Row(y)[i] - expected[i]));
    }
    return largest;
}

} // namespace

TEST(PageRegion, ARegionIsTheSameRectangleOfTheWholePage)
{
    const OpenPage compound = Open("compound.djvu");
    const OpenPage bilevel = Open("bilevel.djvu");
    ASSERT_TRUE(compound.page && bilevel.page);
    // The rectangle is left, top, right, bottom and is reused at each size below, so it has to fit
    // the smallest, 300 × 400.
    const Rect rect{37, 101, 290, 333};
    for (const Size size : {Size{600, 800}, Size{300, 400}}) {
        const RegionImage colour = RenderPageRegion(*compound.page, size, rect, Color);
        ASSERT_TRUE(colour.IsColour());
        const auto whole = RenderPage(compound.page.get(), size, DisplaySettings{}, Color, 0);
        ASSERT_TRUE(whole);
        // DjVuLibre 3.5.28 interpolates the colour layers from the rendered rectangle's corner,
        // so a few levels may differ.
        EXPECT_LE(LargestDifference(colour.colour, *whole, rect, 3), 4) << size.cx;
    }
    // Masks: two levels at the page's own size, 256 at any other.
    for (const Size size : {Size{850, 1100}, Size{425, 550}}) {
        const RegionImage mask = RenderPageRegion(*bilevel.page, size, rect, Color);
        ASSERT_FALSE(mask.IsColour());
        ASSERT_FALSE(mask.mask.IsEmpty());
        EXPECT_EQ(mask.mask.grays, size.cx == 850 ? 2 : 256);
        // The page has no colour layers, so the region asked for with Color is a mask too and can
        // be compared with a BlackAndWhite render, one byte per pixel.
        const auto whole =
            RenderPage(bilevel.page.get(), size, DisplaySettings{}, BlackAndWhite, 0);
        ASSERT_TRUE(whole);
        EXPECT_EQ(LargestDifference(mask.mask, *whole, rect, 1), 0) << size.cx;
    }
}

TEST(PageRegion, RegionsAreClippedToThePageAndLayersMayBeMissing)
{
    const OpenPage bilevel = Open("bilevel.djvu");
    const OpenPage photo = Open("photo.djvu");
    ASSERT_TRUE(bilevel.page && photo.page);
    // Right is cut from 900 to 850 and top raised from -50 to 0, which leaves 50 × 60 pixels.
    const RegionImage clipped =
        RenderPageRegion(*bilevel.page, {850, 1100}, {800, -50, 900, 60}, Color);
    EXPECT_EQ(clipped.mask.width, 50);
    EXPECT_EQ(clipped.mask.height, 60);
    // This rectangle starts beyond the right edge at 850, so nothing is left after clipping.
    EXPECT_TRUE(RenderPageRegion(*bilevel.page, {850, 1100}, {900, 0, 950, 10}, Color).IsEmpty());
    // A bilevel page has a mask but no background, and the photo below is the reverse; asking for
    // the absent layer gives an empty image.
    EXPECT_TRUE(RenderPageRegion(*bilevel.page, {850, 1100}, {0, 0, 10, 10}, Background).IsEmpty());
    EXPECT_FALSE(
        RenderPageRegion(*bilevel.page, {850, 1100}, {0, 0, 10, 10}, Foreground).IsEmpty());
    EXPECT_TRUE(RenderPageRegion(*photo.page, {400, 300}, {0, 0, 10, 10}, BlackAndWhite).IsEmpty());
    EXPECT_TRUE(RenderPageRegion(*photo.page, {400, 300}, {0, 0, 10, 10}, Background).IsColour());
}

TEST(PageRegion, AMaskForTheDeviceIsTheReducedBitmapOfTheRegion)
{
    const OpenPage bilevel = Open("bilevel.djvu");
    const OpenPage compound = Open("compound.djvu");
    ASSERT_TRUE(bilevel.page && compound.page);
    DisplaySettings inverted;
    inverted.invert = true;
    const Rect rect{37, 101, 290, 333};
    for (const DisplaySettings& tones : {DisplaySettings{}, inverted}) {
        const auto bits = RenderMaskBits(*bilevel.page, rect, Color, tones);
        ASSERT_TRUE(bits && bits->HasBitmap());
        // At the page's own size the mask has just two levels, so the longer route through
        // BitmapToDIB and ReduceColors can also end at one bit per pixel.
        const RegionImage mask = RenderPageRegion(*bilevel.page, {850, 1100}, rect, Color);
        // The mask is already cut to the region, so the rectangle passed here starts at 0, 0 and
        // not at rect's corner.
        const auto reduced =
            BitmapToDIB(mask.mask, {0, 0, rect.Width(), rect.Height()}, tones)->ReduceColors();
        ASSERT_TRUE(reduced);
        EXPECT_EQ(bits->GetBitCount(), 1);
        EXPECT_TRUE(std::equal(bits->GetPalette().begin(), bits->GetPalette().end(),
                               reduced->GetPalette().begin(), reduced->GetPalette().end()));
        EXPECT_EQ(bits->ToImage(), reduced->ToImage());
    }
    // Modes that ask for colour first are left to the region renderer.
    EXPECT_FALSE(RenderMaskBits(*compound.page, rect, Color, {}));
    // The same compound page does give bits once the mode asks for the mask alone.
    EXPECT_TRUE(RenderMaskBits(*compound.page, rect, BlackAndWhite, {}));
    // A rectangle wholly outside the page gives null, where RenderPageRegion gives an empty image.
    EXPECT_FALSE(RenderMaskBits(*bilevel.page, {900, 0, 950, 10}, BlackAndWhite, {}));
}
