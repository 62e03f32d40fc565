// SPDX-License-Identifier: GPL-3.0-or-later
// The page view on real documents: pages shown sharp, lazy page sizes, zoom limits and the
// place kept while zooming, the current page, layout changes, stale and failed bitmaps, and
// which setting changes render again.
#include "CDjVuView.h"

#include "AppSettings.h"
#include "CDIB.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "Notification.h"
#include "SystemColors.h"
#include "TestSupport.h"
#include "ViewTestSupport.h"
#include "WorkerResultEvent.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using test::FakeRenderer;

class ViewTest : public test::BookViewTest
{
protected:
    /// Waits until the render worker has nothing queued and nothing in progress, and what it
    /// delivered is installed.
    bool WaitForQuiet()
    {
        const bool idle = test::WaitUntil([this] { return m_view->IsRenderingIdle(); });
        QCoreApplication::sendPostedEvents();
        return idle;
    }

    /// Waits until every page is laid out with its real size.
    bool WaitForLayout()
    {
        return test::WaitUntil([this] {
            for (int page = 0; page < m_view->GetPageCount(); ++page) {
                if (!m_view->GetPage(page).laidOutWithInfo)
                    return false;
            }
            return true;
        });
    }

    /// Waits until page has a bitmap of its display size (in device pixels).
    bool WaitForSharp(int page)
    {
        return test::WaitUntil([this, page] { return m_view->HasSharpBitmap(page); });
    }

    /// The client-area pixel at the middle of page's image.
    QRgb PixelAtMiddleOf(int page)
    {
        const ViewPage& record = m_view->GetPage(page);
        const QPoint scroll(m_view->horizontalScrollBar()->value(),
                            m_view->verticalScrollBar()->value());
        // The grab has the window's device pixels.
        const QImage image = m_view->viewport()->grab().toImage();
        const double ratio = image.devicePixelRatio();
        return image.pixel(
            static_cast<int>((record.imageOrigin.x + record.displaySize.cx / 2 - scroll.x()) *
                             ratio),
            static_cast<int>((record.imageOrigin.y + record.displaySize.cy / 2 - scroll.y()) *
                             ratio));
    }

    DocumentSettings& Settings() { return *m_document->GetSource()->GetSettings(); }
};

QRgb Rgb(ColorRef c)
{
    return qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

} // namespace

TEST_F(ViewTest, ShowsThePagesSharp)
{
    for (int layout : {SinglePage, Continuous, Facing, ContinuousFacing}) {
        CDjVuView& view = MakeView(layout, ZoomCustom);
        ASSERT_TRUE(WaitForSharp(0)) << "layout " << layout;
        EXPECT_EQ(view.GetPage(0).displaySize, (Size{480, 672}));
        // The page's text: some pixel of the page on screen is dark.
        const QImage image = view.viewport()->grab().toImage();
        const Point origin = view.GetPage(0).imageOrigin;
        const Rect shown = Rect{origin.x, origin.y, origin.x + 480, origin.y + 672}.Intersected(
            {0, 0, image.width(), image.height()});
        bool dark = false;
        for (int y = shown.top; y < shown.bottom && !dark; ++y) {
            for (int x = shown.left; x < shown.right && !dark; ++x)
                dark = qGray(image.pixel(x, y)) < 100;
        }
        EXPECT_TRUE(dark) << "layout " << layout;
    }
}

TEST_F(ViewTest, PagesGetTheirRealSizeWhenTheirInformationArrives)
{
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    ASSERT_TRUE(WaitForLayout());
    for (int page = 0; page < view.GetPageCount(); ++page)
        EXPECT_EQ(view.GetPage(page).displaySize, (Size{480, 672})) << "page " << page;
    // Five pages, stacked with margins, gaps, frames and shadows.
    EXPECT_EQ(view.GetTotalSize().cy, 4 + 5 * 677 + 4 * 4 + 3);
}

TEST_F(ViewTest, ZoomIsTruncatedClampedAndRemembered)
{
    CDjVuView& view = MakeView(Continuous, ZoomFitPage);
    view.SetZoom(ZoomCustom, 123.456);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 123.45);
    // The value asked for is the default of new views and the document's own.
    EXPECT_EQ(GetAppSettings().zoomType, ZoomCustom);
    EXPECT_DOUBLE_EQ(GetAppSettings().zoom, 123.456);
    EXPECT_DOUBLE_EQ(Settings().zoom, 123.456);

    view.SetZoom(ZoomCustom, 5);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 10);
    EXPECT_FALSE(Enabled(ID_ZOOM_OUT));
    EXPECT_TRUE(Enabled(ID_ZOOM_IN));
    view.OnCommand(ID_ZOOM_OUT);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 10);

    view.SetZoom(ZoomCustom, 1000);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 800);
    EXPECT_FALSE(Enabled(ID_ZOOM_IN));
    view.OnCommand(ID_ZOOM_IN);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 800);

    // An unknown zoom type is 100 %.
    view.SetZoom(3, 50);
    EXPECT_EQ(view.GetZoomType(), ZoomCustom);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 100);
    EXPECT_TRUE(Checked(ID_ZOOM_100));
    EXPECT_FALSE(Checked(ID_ZOOM_CUSTOM));
    view.OnCommand(ID_ZOOM_FITWIDTH);
    EXPECT_TRUE(Checked(ID_ZOOM_FITWIDTH));
    EXPECT_FALSE(Checked(ID_ZOOM_100));
    EXPECT_EQ(Settings().zoomType, ZoomFitWidth);
    view.SetZoom(ZoomCustom, 150);
    EXPECT_TRUE(Checked(ID_ZOOM_CUSTOM));
}

TEST_F(ViewTest, AZoomThatIsNotANumberIsRefused)
{
    // The document's record asks for a custom zoom of NaN percent (set by hand: the store no
    // longer reads one).
    GetAppSettings().restoreView = true;
    Settings().zoomType = ZoomCustom;
    Settings().zoom = std::nan("");
    CDjVuView& view = MakeView(Continuous, ZoomFitPage);
    EXPECT_EQ(view.GetZoomType(), ZoomCustom);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 100);

    view.SetZoom(ZoomCustom, 150);
    view.SetZoom(ZoomCustom, std::nan(""));
    EXPECT_DOUBLE_EQ(view.GetZoom(), 150);
    EXPECT_DOUBLE_EQ(Settings().zoom, 150);
    EXPECT_DOUBLE_EQ(GetAppSettings().zoom, 150);
    Settings().zoomType = DocumentSettings().zoomType;
}

TEST_F(ViewTest, ZoomingKeepsTheLineAtTheTop)
{
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    ASSERT_TRUE(WaitForLayout());

    // The top edge inside page 2: the same page line stays at the top.
    view.ScrollToPosition({0, view.GetPage(2).imageOrigin.y + 300});
    const Point before = view.ScreenToPageCoords(2, {0, 300}, false);
    view.SetZoom(ZoomCustom, 200);
    EXPECT_EQ(view.GetTopPage(view.GetScrollPosition().y), 2);
    const int offset = view.GetScrollPosition().y - view.GetPage(2).imageOrigin.y;
    EXPECT_EQ(view.ScreenToPageCoords(2, {0, offset}, false).y, before.y);

    // The top edge in the gap above page 3: the gap's pixels stay.
    view.ScrollToPosition({0, view.GetPage(3).imageOrigin.y - 3});
    view.SetZoom(ZoomCustom, 75);
    EXPECT_EQ(view.GetScrollPosition().y, view.GetPage(3).imageOrigin.y - 3);
}

TEST_F(ViewTest, TheNextPageIsCurrentWhenLessThanThirtyPercentOfTheTopPageRemains)
{
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    ASSERT_TRUE(WaitForLayout());
    // The client is 400 high, less than the page: 30 % of it is 120 pixels.
    ASSERT_EQ(view.GetClientSize().cy, 400);
    const int bottom = view.GetPage(0).cell.bottom;
    view.ScrollToPosition({0, bottom - 116}); // 29 % left
    EXPECT_EQ(view.GetCurrentPage(), 1);
    view.ScrollToPosition({0, bottom - 124}); // 31 % left
    EXPECT_EQ(view.GetCurrentPage(), 0);
    EXPECT_EQ(m_recorder.pages, (std::vector<int>{1, 0}));
    // The reading position: the page at the top and the offset within it, in page pixels.
    EXPECT_EQ(Settings().startPage, 0);
    EXPECT_EQ(
        Settings().offset.y,
        view.ScreenToPageCoords(0, {0, bottom - 124 - view.GetPage(0).imageOrigin.y}, true).y);
}

TEST_F(ViewTest, ChangingTheLayoutKeepsTheCurrentPage)
{
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    ASSERT_TRUE(WaitForLayout());
    view.GoToPage(3);
    EXPECT_EQ(view.GetCurrentPage(), 3);

    view.OnCommand(ID_LAYOUT_SINGLEPAGE);
    EXPECT_EQ(view.GetLayout(), SinglePage);
    EXPECT_EQ(view.GetCurrentPage(), 3);
    EXPECT_TRUE(Checked(ID_LAYOUT_SINGLEPAGE));
    EXPECT_EQ(GetAppSettings().layout, SinglePage);
    EXPECT_EQ(Settings().layout, SinglePage);

    // With the first page alone, page 3 starts a spread.
    view.OnCommand(ID_LAYOUT_FACING);
    EXPECT_EQ(view.GetCurrentPage(), 3);
    EXPECT_EQ(view.GetPageFromPoint({100, 100}), 3);
    EXPECT_EQ(view.GetPageFromPoint({550, 100}), 4);
    view.OnCommand(ID_FIRST_PAGE_SEPARATE);
    EXPECT_FALSE(view.IsFirstPageAlone());
    EXPECT_EQ(view.GetCurrentPage(), 2);

    view.OnCommand(ID_LAYOUT_CONTINUOUS);
    EXPECT_EQ(view.GetCurrentPage(), 2);
    EXPECT_EQ(view.GetTopPage(view.GetScrollPosition().y), 2);
}

TEST_F(ViewTest, ZoomingShowsTheOldBitmapStretchedUntilTheSharpOneArrives)
{
    m_renderer = std::make_shared<FakeRenderer>();
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    ASSERT_TRUE(WaitForSharp(0));
    m_renderer->SetOpen(false);
    view.SetZoom(ZoomCustom, 50);
    const ViewPage& page = view.GetPage(0);
    ASSERT_TRUE(page.bitmap);
    EXPECT_NE(page.bitmap->GetWidth(), page.displaySize.cx);
    // The old bitmap, stretched: no placeholder.
    EXPECT_EQ(PixelAtMiddleOf(0), qRgb(200, 0, 0));
    m_renderer->SetOpen(true);
    EXPECT_TRUE(WaitForSharp(0));
}

TEST_F(ViewTest, AFailedPageShowsTheDecodingErrorInsteadOfABlankPage)
{
    m_renderer = std::make_shared<FakeRenderer>();
    m_renderer->fail = true;
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    ASSERT_TRUE(test::WaitUntil([&] { return view.GetPage(0).bitmapArrived; }));
    EXPECT_FALSE(view.GetPage(0).bitmap);
    const ViewPage& page = view.GetPage(0);
    const QImage image = view.viewport()->grab().toImage();
    const QRgb window = Rgb(GetSystemColor(SystemColor::Window));
    // String 210 across the middle of the page in the window-text colour (dark on the light
    // window colour, drawn smoothed); no placeholder in the rest of the window-coloured image.
    ASSERT_LT(qGray(Rgb(GetSystemColor(SystemColor::WindowText))), 128);
    const int middle = page.cell.top + page.cell.Height() / 2;
    int textPixels = 0;
    for (int y = page.imageOrigin.y; y < page.imageOrigin.y + page.displaySize.cy; ++y) {
        for (int x = page.imageOrigin.x; x < page.imageOrigin.x + page.displaySize.cx; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::abs(y - middle) > 20)
                ASSERT_EQ(pixel, window) << x << "," << y;
            else
                textPixels += qGray(pixel) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(textPixels, 20);
    EXPECT_EQ(image.pixel(page.imageOrigin.x - 1, page.imageOrigin.y),
              Rgb(GetSystemColor(SystemColor::WindowFrame)));
}

TEST_F(ViewTest, OnlyChangedDisplaySettingsRenderAgain)
{
    m_renderer = std::make_shared<FakeRenderer>();
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    ASSERT_TRUE(WaitForSharp(0));
    ASSERT_TRUE(WaitForQuiet());
    // The neighbours may still be rendered for later; only the page on screen counts.
    const int renders = m_renderer->firstPageRenders;
    const CDIB* bitmap = view.GetPage(0).bitmap.get();

    // Settings equal by their effective values: a brightness behind a cleared adjust flag.
    GetAppSettings().displaySettings.brightness = 40;
    m_application.Notify(Message(NOTE_OPTIONS_CHANGED));
    // A render asked for would keep the worker busy until it is made.
    ASSERT_TRUE(WaitForQuiet());
    EXPECT_EQ(m_renderer->firstPageRenders, renders);
    EXPECT_EQ(view.GetPage(0).bitmap.get(), bitmap);

    GetAppSettings().displaySettings.invert = true;
    m_application.Notify(Message(NOTE_OPTIONS_CHANGED));
    EXPECT_FALSE(view.GetPage(0).bitmap);
    ASSERT_TRUE(WaitForSharp(0));
    EXPECT_GT(m_renderer->firstPageRenders, renders);
}

// A bitmap already on its way when the look changes (its render was asked for before) is not
// taken: it would count as sharp and keep the old look once the next refresh cleared the queue.
TEST_F(ViewTest, ABitmapOfTheLookBeforeAChangeIsNotTaken)
{
    m_renderer = std::make_shared<FakeRenderer>();
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    ASSERT_TRUE(WaitForSharp(0));
    ASSERT_TRUE(WaitForQuiet());
    const Size size{view.GetPage(0).bitmap->GetWidth(), view.GetPage(0).bitmap->GetHeight()};
    const DisplaySettings before = GetAppSettings().displaySettings;
    const auto arrive = [&](int rotate, const DisplaySettings& settings, int mode) {
        QCoreApplication::postEvent(
            &view, new WorkerResultEvent(kPageBitmapEvent, 0,
                                         CDIB::Create(BitmapInfoHeader::Make(size.cx, size.cy, 24)),
                                         rotate, settings, mode));
        QCoreApplication::sendPostedEvents(&view);
    };

    m_renderer->SetOpen(false); // the new renders wait
    GetAppSettings().displaySettings.invert = true;
    m_application.Notify(Message(NOTE_OPTIONS_CHANGED));
    ASSERT_FALSE(view.GetPage(0).bitmap);
    const DisplaySettings after = GetAppSettings().displaySettings;
    arrive(0, before, Color);
    EXPECT_FALSE(view.GetPage(0).bitmap) << "made with the settings before";
    arrive(1, after, Color);
    EXPECT_FALSE(view.GetPage(0).bitmap) << "made at another rotation";
    arrive(0, after, BlackAndWhite);
    EXPECT_FALSE(view.GetPage(0).bitmap) << "made in another mode";
    arrive(0, after, Color);
    EXPECT_TRUE(view.GetPage(0).bitmap) << "made as the view shows pages now";
    m_renderer->SetOpen(true);
    ASSERT_TRUE(WaitForQuiet());
}

TEST_F(ViewTest, DisplayModeCommandsRenderInTheNewMode)
{
    m_renderer = std::make_shared<FakeRenderer>();
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    ASSERT_TRUE(WaitForSharp(0));
    EXPECT_TRUE(Checked(ID_MODE_COLOR));
    view.OnCommand(ID_MODE_BLACKWHITE);
    EXPECT_EQ(view.GetDisplayMode(), BlackAndWhite);
    EXPECT_EQ(Settings().displayMode, BlackAndWhite);
    EXPECT_TRUE(Checked(ID_MODE_BLACKWHITE));
    EXPECT_FALSE(view.GetPage(0).bitmap);
    ASSERT_TRUE(WaitForSharp(0));
    EXPECT_EQ(m_renderer->lastMode, BlackAndWhite);
}

TEST_F(ViewTest, RotationTurnsEveryPage)
{
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    ASSERT_TRUE(WaitForLayout());
    view.OnCommand(ID_ROTATE_LEFT);
    EXPECT_EQ(view.GetRotation(), 1);
    EXPECT_EQ(Settings().rotate, 1);
    ASSERT_TRUE(WaitForLayout());
    EXPECT_EQ(view.GetPage(4).displaySize, (Size{672, 480}));
    view.OnCommand(ID_ROTATE_180);
    view.OnCommand(ID_ROTATE_LEFT);
    EXPECT_EQ(view.GetRotation(), 0);
    EXPECT_EQ(m_recorder.rotations, (std::vector<int>{1, 3, 0}));
    EXPECT_TRUE(WaitForSharp(view.GetCurrentPage()));
}

TEST_F(ViewTest, FitTypesFollowTheWindowSize)
{
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    // 400 − 12 pixels of margins, frame and shadow high.
    EXPECT_EQ(view.GetPage(0).displaySize.cy, 388);
    view.resize(600, 700);
    ASSERT_TRUE(test::WaitUntil([&] { return view.GetPage(0).displaySize.cy == 688; }));
    EXPECT_NEAR(view.GetZoom(), 688.0 / 672.0 * 100.0, 0.2);
}

TEST_F(ViewTest, ResultsOnTheirWayAreFreedWithTheView)
{
    // Views closed while their worker delivers: the bitmaps posted to them go with them.
    for (int round = 0; round < 10; ++round) {
        CDjVuView& view = MakeView(Continuous, ZoomCustom);
        test::WaitUntil([&] { return false; }, std::chrono::milliseconds(round * 3));
        EXPECT_TRUE(view.IsInitialised());
        m_view.reset();
    }
}

TEST_F(ViewTest, SizingARangeReadsThePagesInIt)
{
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    // The whole book, read on this thread: every page has its size at once.
    EXPECT_TRUE(view.EnsurePagesSized(0, 3000));
    EXPECT_FALSE(view.EnsurePagesSized(0, 100000));
    for (int page = 0; page < view.GetPageCount(); ++page)
        EXPECT_TRUE(view.GetPage(page).laidOutWithInfo) << "page " << page;
    EXPECT_EQ(view.GetTotalSize().cy, 3408);
    // Upward from the end as well.
    EXPECT_TRUE(view.EnsurePagesSized(0, 3408, true));
}
