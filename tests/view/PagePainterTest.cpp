// SPDX-License-Identifier: GPL-3.0-or-later
// Painting a page cell: the bitmap 1:1 or stretched, the placeholder, frame, shadow and
// background, all within the clip.
#include "PagePainter.h"

#include "CDIB.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr ColorRef kFrame = MakeColor(0, 0, 0);
constexpr ColorRef kShadow = MakeColor(100, 100, 100);
constexpr ColorRef kWindow = MakeColor(255, 255, 255);
constexpr ColorRef kBackground = MakeColor(200, 200, 220);
constexpr ColorRef kText = MakeColor(0, 0, 0); // dark on the white window colour
constexpr QRgb kUntouched = qRgb(1, 2, 3);

QRgb Rgb(ColorRef c)
{
    return qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

/// A 24-bit bitmap whose pixel (x, y) (top-down) is (x, y, 77).
std::unique_ptr<CDIB> Gradient(int width, int height)
{
    auto dib = CDIB::Create(BitmapInfoHeader::Make(width, height, 24));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = dib->GetRow(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = 77;
            row[3 * x + 1] = static_cast<std::uint8_t>(y);
            row[3 * x + 2] = static_cast<std::uint8_t>(x);
        }
    }
    dib->UpdateDisplayImage();
    return dib;
}

/// A page image of 40 × 60 at (10, 10) in a cell of (0, 0, 60, 80), one frame line, shadow 3.
PageCellPaint Page(const CDIB* bitmap, bool arrived)
{
    PageCellPaint page;
    page.imageOrigin = {10, 10};
    page.displaySize = {40, 60};
    page.cell = {0, 0, 60, 80};
    page.bitmap = bitmap;
    page.bitmapArrived = arrived;
    page.border = 1;
    page.shadow = 3;
    page.colors = {kFrame, kShadow, kWindow, kBackground, kText};
    return page;
}

QImage Paint(const PageCellPaint& page, const Rect& clip = {0, 0, 100, 100})
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(kUntouched);
    QPainter dc(&image);
    PaintPageCell(dc, clip, page);
    return image;
}

bool HasColourIn(const QImage& image, const Rect& rect, QRgb colour)
{
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (image.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

bool AllColourIn(const QImage& image, const Rect& rect, QRgb colour)
{
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (image.pixel(x, y) != colour)
                return false;
        }
    }
    return true;
}

const Rect kImage{10, 10, 50, 70};

} // namespace

TEST(PagePainter, ABitmapOfTheDisplaySizeIsCopiedOneToOne)
{
    const auto bitmap = Gradient(40, 60);
    const QImage image = Paint(Page(bitmap.get(), true));
    for (Point p : {Point{0, 0}, Point{39, 0}, Point{17, 33}, Point{39, 59}})
        EXPECT_EQ(image.pixel(10 + p.x, 10 + p.y), qRgb(p.x, p.y, 77)) << p.x << "," << p.y;
}

TEST(PagePainter, AStaleBitmapIsStretchedOverTheImage)
{
    const auto bitmap = Gradient(20, 30);
    const QImage image = Paint(Page(bitmap.get(), true));
    // Rows and columns are doubled, not smoothed.
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 77));
    EXPECT_EQ(image.pixel(11, 11), qRgb(0, 0, 77));
    EXPECT_EQ(image.pixel(12, 12), qRgb(1, 1, 77));
    EXPECT_EQ(image.pixel(49, 69), qRgb(19, 29, 77));
}

TEST(PagePainter, APageNotRenderedYetShowsThePlaceholder)
{
    const QImage waiting = Paint(Page(nullptr, false));
    EXPECT_TRUE(HasColourIn(waiting, kImage, Rgb(kWindow)));
    // The placeholder's 15 × 24 pixels at the middle of the image.
    const Rect middle{10 + 12, 10 + 18, 10 + 12 + 15, 10 + 18 + 24};
    EXPECT_FALSE(AllColourIn(waiting, middle, Rgb(kWindow)));
    EXPECT_TRUE(AllColourIn(waiting, {10, 10, 50, 28}, Rgb(kWindow)));

    // A page whose result was none shows the failed text in the middle of its cell, in the
    // text colour, and no placeholder.
    PageCellPaint failedPage = Page(nullptr, true);
    failedPage.failedText = QStringLiteral("文件解码错误！");
    failedPage.displaySize = {200, 60};
    failedPage.cell = {0, 0, 220, 80};
    QImage failed(240, 100, QImage::Format_RGB32);
    failed.fill(kUntouched);
    {
        QPainter dc(&failed);
        PaintPageCell(dc, {0, 0, 240, 100}, failedPage);
    }
    int dark = 0;
    for (int y = 30; y < 50; ++y) {
        for (int x = 60; x < 160; ++x)
            dark += qGray(failed.pixel(x, y)) < 128 ? 1 : 0;
    }
    // Drawn smoothed: the strokes are the dark pixels.
    EXPECT_GT(dark, 20);
    EXPECT_TRUE(AllColourIn(failed, {10, 10, 210, 25}, Rgb(kWindow)));
    EXPECT_TRUE(AllColourIn(failed, {10, 55, 210, 70}, Rgb(kWindow)));
    // Without a text it is a plain window-coloured area.
    EXPECT_TRUE(AllColourIn(Paint(Page(nullptr, true)), kImage, Rgb(kWindow)));

    // A page 14 pixels wide never shows the placeholder.
    PageCellPaint narrow = Page(nullptr, false);
    narrow.displaySize = {14, 60};
    EXPECT_TRUE(AllColourIn(Paint(narrow), {10, 10, 24, 70}, Rgb(kWindow)));
}

TEST(PagePainter, FrameShadowAndBackgroundSurroundTheImage)
{
    const QImage image = Paint(Page(nullptr, true));
    // The frame line just outside the image: (9, 9) … (50, 70).
    EXPECT_EQ(image.pixel(9, 9), Rgb(kFrame));
    EXPECT_EQ(image.pixel(50, 40), Rgb(kFrame));
    EXPECT_EQ(image.pixel(30, 70), Rgb(kFrame));
    // The shadow below the frame starts s + 1 = 4 pixels to the right, the one beside it
    // 4 pixels down, and it is 3 pixels wide.
    EXPECT_EQ(image.pixel(12, 72), Rgb(kBackground));
    EXPECT_EQ(image.pixel(13, 72), Rgb(kShadow));
    EXPECT_EQ(image.pixel(53, 73), Rgb(kShadow));
    EXPECT_EQ(image.pixel(52, 12), Rgb(kBackground));
    EXPECT_EQ(image.pixel(52, 13), Rgb(kShadow));
    EXPECT_EQ(image.pixel(54, 40), Rgb(kBackground));
    EXPECT_EQ(image.pixel(30, 74), Rgb(kBackground));
    // The rest of the cell is background, and nothing outside it is touched.
    EXPECT_TRUE(AllColourIn(image, {0, 0, 60, 9}, Rgb(kBackground)));
    EXPECT_TRUE(AllColourIn(image, {0, 74, 60, 80}, Rgb(kBackground)));
    EXPECT_TRUE(AllColourIn(image, {60, 0, 100, 100}, kUntouched));
    EXPECT_TRUE(AllColourIn(image, {0, 80, 100, 100}, kUntouched));
}

TEST(PagePainter, OnlyTheClipIsPainted)
{
    const auto bitmap = Gradient(40, 60);
    const QImage image = Paint(Page(bitmap.get(), true), {20, 20, 30, 30});
    EXPECT_TRUE(AllColourIn(image, {0, 0, 100, 20}, kUntouched));
    EXPECT_TRUE(AllColourIn(image, {0, 30, 100, 100}, kUntouched));
    EXPECT_EQ(image.pixel(25, 25), qRgb(15, 15, 77));

    // A stretched bitmap stays inside the clip as well.
    const auto stale = Gradient(10, 10);
    const QImage stretched = Paint(Page(stale.get(), true), {20, 20, 30, 30});
    EXPECT_TRUE(AllColourIn(stretched, {0, 0, 100, 20}, kUntouched));
    EXPECT_TRUE(AllColourIn(stretched, {30, 0, 100, 100}, kUntouched));
}

TEST(PagePainter, APageWithoutSizeIsBackground)
{
    PageCellPaint page = Page(nullptr, false);
    page.displaySize = {0, 60};
    EXPECT_TRUE(AllColourIn(Paint(page), {0, 0, 60, 80}, Rgb(kBackground)));
}
