// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a page on a sheet, and finding a page's content.
#include "PrintPage.h"

#include "CDIB.h"
#include "ContentBounds.h"
#include "DecodedPage.h"
#include "DisplaySettings.h"
#include "PagePlacement.h"
#include "PrintSettings.h"
#include "PrintTestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

/// A white sheet of 1050 × 1485 device pixels (A4 at 5 pixels per millimetre).
QImage Sheet()
{
    QImage sheet(1050, 1485, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    return sheet;
}

constexpr Rect kTarget{0, 0, 1050, 1485};

/// Draws page on a fresh sheet, and returns the sheet.
QImage Print(const DecodedPage& page, const PrintSettings& settings, bool atTarget,
             int rotation = 0, int mode = Color, std::optional<Rect> crop = std::nullopt,
             const DisplaySettings& display = {})
{
    QImage sheet = Sheet();
    QPainter dc(&sheet);
    PrintPage(dc, page, rotation, mode, kTarget, 5, 5, settings, display, crop, atTarget);
    return sheet;
}

/// Two rectangles within tolerance pixels of each other on every side.
void ExpectNear(const Rect& a, const Rect& b, int tolerance, const char* what)
{
    EXPECT_NEAR(a.left, b.left, tolerance) << what;
    EXPECT_NEAR(a.top, b.top, tolerance) << what;
    EXPECT_NEAR(a.right, b.right, tolerance) << what;
    EXPECT_NEAR(a.bottom, b.bottom, tolerance) << what;
}

} // namespace

TEST(PrintPage, TheInkLiesWherePlacementPutsThePage)
{
    const test::OpenPage frame = test::OpenFixturePage("print-frame.djvu");
    const test::OpenPage wide = test::OpenFixturePage("print-wide.djvu");
    ASSERT_TRUE(frame.page && wide.page);
    struct Case
    {
        const char* name;
        const DecodedPage& page;
        int rotation;
        std::function<void(PrintSettings&)> set;
    };
    const Case cases[] = {
        {"natural size", *frame.page, 0, [](PrintSettings&) {}},
        {"50 %", *frame.page, 0, [](PrintSettings& s) { s.scale = 50; }},
        {"fit", *frame.page, 0, [](PrintSettings& s) { s.scaleToFit = true; }},
        {"margins and offsets", *frame.page, 0,
         [](PrintSettings& s) {
             s.center = false;
             s.posLeft = 12;
             s.posTop = 30;
             s.marginLeft = 20;
         }},
        {"turned", *wide.page, 1, [](PrintSettings&) {}},
        {"auto-rotated", *wide.page, 0, [](PrintSettings& s) { s.autoRotate = true; }},
    };
    for (const bool atTarget : {false, true}) {
        for (const Case& c : cases) {
            PrintSettings settings;
            c.set(settings);
            const PagePlacement placement = PlacePage({c.page.Width(), c.page.Height()}, c.rotation,
                                                      c.page.Resolution(), kTarget, 5, 5, settings);
            ExpectNear(test::InkBounds(Print(c.page, settings, atTarget, c.rotation)),
                       placement.destination, 1, c.name);
        }
    }
}

TEST(PrintPage, CropsAndContentBoundsPrintOnlyTheirPart)
{
    const test::OpenPage marks = test::OpenFixturePage("print-marks.djvu", 2);
    ASSERT_TRUE(marks.page);
    // Page 3's box: 240 × 80 pixels, 100 pixels from the left and the top of 1100.
    const Rect box{100, 920, 340, 1000};
    EXPECT_EQ(FindContentBounds(marks.page.get()), box);

    PrintSettings settings;
    settings.scaleToFit = true;
    for (const bool atTarget : {false, true}) {
        // Fitted to the sheet's width, the box alone fills it: 1050 × 350, centred.
        const Rect expected{0, (1485 - 350) / 2, 1050, (1485 - 350) / 2 + 350};
        ExpectNear(test::InkBounds(Print(*marks.page, settings, atTarget, 0, Color, box)), expected,
                   2, "crop");
        settings.clipContent = true;
        ExpectNear(test::InkBounds(Print(*marks.page, settings, atTarget)), expected, 2,
                   "clip content");
        settings.clipContent = false;
    }
    // A crop that reaches beyond the page prints the part on it.
    settings.scaleToFit = false;
    const Rect beyond{300, 900, 2000, 3000};
    const QImage sheet = Print(*marks.page, settings, false, 0, Color, beyond);
    const Rect ink = test::InkBounds(sheet);
    EXPECT_FALSE(ink.IsEmpty());
    EXPECT_NEAR(ink.Width(), 40 * 254 * 5 / 1000, 2); // the last 40 pixels of the box
}

TEST(PrintPage, BlankPagesLayersAndTones)
{
    const test::OpenPage blank = test::OpenFixturePage("blank.djvu");
    const test::OpenPage frame = test::OpenFixturePage("print-frame.djvu");
    ASSERT_TRUE(blank.page && frame.page);
    EXPECT_EQ(FindContentBounds(blank.page.get()), (Rect{0, 1100, 0, 1100}));
    EXPECT_EQ(FindContentBounds(nullptr), Rect{});
    EXPECT_EQ(FindContentBounds(frame.page.get()), (Rect{0, 0, 400, 400}));

    PrintSettings settings;
    settings.clipContent = true;
    EXPECT_TRUE(test::InkBounds(Print(*blank.page, settings, false)).IsEmpty());
    // A bilevel page has no background layer.
    settings.clipContent = false;
    EXPECT_TRUE(test::InkBounds(Print(*frame.page, settings, false, 0, Background)).IsEmpty());
    EXPECT_FALSE(test::InkBounds(Print(*frame.page, settings, false, 0, Foreground)).IsEmpty());
    // The display's tones apply only when printing is to be adjusted.
    DisplaySettings inverted;
    inverted.invert = true;
    const QImage plain = Print(*frame.page, settings, false, 0, Color, std::nullopt, inverted);
    EXPECT_EQ(plain.pixel(525, 742), qRgb(255, 255, 255));
    settings.adjustPrinting = true;
    const QImage adjusted = Print(*frame.page, settings, false, 0, Color, std::nullopt, inverted);
    EXPECT_EQ(adjusted.pixel(525, 742), qRgb(0, 0, 0));
}

TEST(PrintPage, ColourPagesAndTheirContent)
{
    const test::OpenPage photo = test::OpenFixturePage("photo.djvu");
    const test::OpenPage compound = test::OpenFixturePage("compound.djvu");
    ASSERT_TRUE(photo.page && compound.page);
    EXPECT_EQ(FindContentBounds(photo.page.get()), (Rect{0, 0, 400, 300}));
    const Rect content = FindContentBounds(compound.page.get());
    EXPECT_FALSE(content.IsEmpty());
    EXPECT_LE(content.right, 600);
    EXPECT_LE(content.bottom, 800);

    PrintSettings settings;
    settings.scaleToFit = true;
    const QImage sheet = Print(*photo.page, settings, false);
    // Colour survives: the photo is not turned into grey.
    bool coloured = false;
    for (int y = 500; y < 900 && !coloured; y += 7) {
        const QRgb p = sheet.pixel(525, y);
        coloured = qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
    }
    EXPECT_TRUE(coloured);
}

TEST(PrintPage, MasksReachTheDeviceInTheirOwnDepth)
{
    const BitmapInfoHeader header = BitmapInfoHeader::Make(10, 3, 1, 2);
    const RgbQuad palette[] = {{255, 255, 255, 0}, {0, 0, 0, 0}};
    auto dib = CDIB::Create(header, palette);
    ASSERT_TRUE(dib && dib->HasBitmap());
    dib->GetRow(0)[0] = 0x80; // bottom row, leftmost pixel black
    const QImage image = DeviceImage(*dib);
    EXPECT_EQ(image.format(), QImage::Format_Mono);
    EXPECT_EQ(image.pixel(0, 2), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));

    auto grey = CDIB::Create(BitmapInfoHeader::Make(3, 1, 4, 16));
    ASSERT_TRUE(grey && grey->HasBitmap());
    grey->GetRow(0)[0] = 0x1F;
    const QImage indexed = DeviceImage(*grey);
    EXPECT_EQ(indexed.format(), QImage::Format_Indexed8);
    EXPECT_EQ(indexed.pixelIndex(0, 0), 1);
    EXPECT_EQ(indexed.pixelIndex(1, 0), 15);
}

TEST(PrintPage, TurnedPagesAndTheVisiblePartAgreeAtBothResolutions)
{
    const test::OpenPage marks = test::OpenFixturePage("print-marks.djvu", 2);
    ASSERT_TRUE(marks.page);
    // The page reaches beyond the sheet's right and bottom edges: the preview renders only
    // the part inside the target, printing renders all of it.
    PrintSettings settings;
    settings.center = false;
    settings.posLeft = 60;
    settings.posTop = 60;
    for (int rotation = 0; rotation < 4; ++rotation) {
        const Rect printed = test::InkBounds(Print(*marks.page, settings, false, rotation));
        const Rect previewed = test::InkBounds(Print(*marks.page, settings, true, rotation));
        ExpectNear(previewed, printed, 2, "rotation");
        EXPECT_EQ(previewed.IsEmpty(), rotation == 3) << rotation;
    }
    // A quarter turn counter-clockwise takes the box from the top left to the bottom left.
    const Rect turned = test::InkBounds(Print(*marks.page, settings, false, 1));
    const PagePlacement placement = PlacePage({850, 1100}, 1, 100, kTarget, 5, 5, settings);
    EXPECT_LT(turned.right, placement.origin.x + placement.image.cx / 2);
    EXPECT_GT(turned.top, placement.origin.y + placement.image.cy / 2);
}
