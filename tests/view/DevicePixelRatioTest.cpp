// SPDX-License-Identifier: GPL-3.0-or-later
// The page view on screens that scale the interface: the layout stays in logical pixels, page
// bitmaps are asked for and drawn at device pixels, and a window moved to a screen of another
// ratio renders the pages in sight again, and only those. The scaled runs are child processes
// with QT_SCALE_FACTOR, or with two offscreen screens of different ratios, in their
// environment.
#include "AppSettings.h"
#include "CDjVuView.h"
#include "DecodedPage.h"
#include "DevicePixels.h"
#include "DjVuSource.h"
#include "OffscreenScreens.h"
#include "PageRenderer.h"
#include "TestSupport.h"
#include "ViewTestSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace {

using test::FakeRenderer;

const char kLayoutVariable[] = "FOLIOSCOPE_TEST_LAYOUT";

class RatioView : public test::BookViewTest
{
protected:
    /// Waits until every page is laid out with its real size and the worker is idle.
    bool WaitForLayout()
    {
        const bool done = test::WaitUntil([this] {
            for (int page = 0; page < m_view->GetPageCount(); ++page) {
                if (!m_view->GetPage(page).laidOutWithInfo)
                    return false;
            }
            return m_view->IsRenderingIdle();
        });
        QCoreApplication::sendPostedEvents();
        return done;
    }

    /// The book's layout in every layout at three zooms: each page's image origin, display
    /// size and cell, then the document size.
    std::string LayoutNumbers()
    {
        std::ostringstream out;
        for (int layout : {SinglePage, Continuous, Facing, ContinuousFacing}) {
            for (int zoomType : {ZoomCustom, ZoomFitWidth, ZoomFitPage}) {
                CDjVuView& view = MakeView(layout, zoomType);
                EXPECT_TRUE(WaitForLayout()) << layout << " " << zoomType;
                for (int page = 0; page < view.GetPageCount(); ++page) {
                    const ViewPage& record = view.GetPage(page);
                    out << record.imageOrigin.x << "," << record.imageOrigin.y << " "
                        << record.displaySize.cx << "x" << record.displaySize.cy << " "
                        << record.cell.left << "," << record.cell.top << "," << record.cell.right
                        << "," << record.cell.bottom << "; ";
                }
                out << view.GetTotalSize().cx << "x" << view.GetTotalSize().cy << "\n";
            }
        }
        return out.str();
    }

    /// The pages whose image shows in the client area.
    std::set<int> VisiblePages() const
    {
        const Point scroll = m_view->GetScrollPosition();
        const Size client = m_view->GetClientSize();
        const Rect area{scroll.x, scroll.y, scroll.x + client.cx, scroll.y + client.cy};
        std::set<int> pages;
        for (int page = 0; page < m_view->GetPageCount(); ++page) {
            const ViewPage& record = m_view->GetPage(page);
            const Rect image{record.imageOrigin.x, record.imageOrigin.y,
                             record.imageOrigin.x + record.displaySize.cx,
                             record.imageOrigin.y + record.displaySize.cy};
            if (!image.Intersected(area).IsEmpty())
                pages.insert(page);
        }
        return pages;
    }
};

TEST_F(RatioView, LaysOutAlikeAndDrawsSharpAtRatiosTwoAndOneAndAHalf)
{
    const QString numbers = QString::fromStdString(LayoutNumbers());
    // The view's own tests of stale bitmaps, of the clipboard and of the selection's inversion
    // hold at every ratio too.
    const char* const children[] = {
        "RatioView.DISABLED_LaysOutInLogicalPixelsAndAsksForDevicePixels",
        "RatioView.DISABLED_DrawsABilevelPageOneToOne",
        "ViewTest.ZoomingShowsTheOldBitmapStretchedUntilTheSharpOneArrives",
        "Selection.CopiesTheRectangleAsTheScreenShowsIt",
        "Selection.SelectionsStayOnTheirTextThroughRotationAndZoom",
    };
    for (const char* ratio : {"2", "1.5"}) {
        for (const char* child : children) {
            EXPECT_TRUE(test::RunChildTest(QString::fromLatin1(child),
                                           {{QStringLiteral("QT_SCALE_FACTOR"), ratio},
                                            {QString::fromLatin1(kLayoutVariable), numbers}}))
                << child << " at " << ratio;
        }
    }
}

TEST_F(RatioView, DISABLED_LaysOutInLogicalPixelsAndAsksForDevicePixels)
{
    const double ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    ASSERT_GT(ratio, 1.0);
    EXPECT_EQ(LayoutNumbers(), qEnvironmentVariable(kLayoutVariable).toStdString());

    m_renderer = std::make_shared<FakeRenderer>();
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    ASSERT_DOUBLE_EQ(view.GetDevicePixelRatio(), ratio);
    ASSERT_TRUE(WaitForLayout());
    m_renderer->TakeRequests();
    view.SetZoom(ZoomCustom, 75);
    ASSERT_TRUE(WaitForLayout());
    const auto requests = m_renderer->TakeRequests();
    ASSERT_FALSE(requests.empty());
    for (const auto& [page, size] : requests) {
        const Size display = view.GetPage(page).displaySize;
        EXPECT_EQ(size, DeviceSize(display, ratio)) << page;
        EXPECT_EQ(view.GetSharpSize(page), size) << page;
        EXPECT_TRUE(view.HasSharpBitmap(page)) << page;
    }
}

TEST_F(RatioView, DISABLED_DrawsABilevelPageOneToOne)
{
    CDjVuView& view = MakeView(SinglePage, ZoomCustom);
    ASSERT_TRUE(test::WaitUntil([&] { return view.HasSharpBitmap(0); }));
    QCoreApplication::sendPostedEvents();

    // The renderer's own output at the page's size in device pixels.
    const std::shared_ptr<DecodedPage> decoded = m_document->GetSource()->GetPage(0, nullptr);
    ASSERT_TRUE(decoded);
    const std::unique_ptr<CDIB> rendered =
        RenderPage(decoded.get(), view.GetSharpSize(0), GetAppSettings().displaySettings, Color, 0);
    ASSERT_TRUE(rendered && rendered->HasBitmap());
    const QImage expected = rendered->ToImage().convertToFormat(QImage::Format_RGB32);

    const QImage grabbed = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double ratio = view.GetDevicePixelRatio();
    ASSERT_DOUBLE_EQ(grabbed.devicePixelRatio(), ratio);
    const Point origin = view.GetPage(0).imageOrigin;
    const Point scroll = view.GetScrollPosition();
    const QPoint at(qRound((origin.x - scroll.x) * ratio), qRound((origin.y - scroll.y) * ratio));
    const QRect shown = QRect(at, expected.size()) & grabbed.rect();
    ASSERT_GT(shown.width(), 100);
    ASSERT_GT(shown.height(), 100);
    EXPECT_EQ(grabbed.copy(shown), expected.copy(shown.translated(-at)));
}

TEST_F(RatioView, AWindowMovedToAScreenOfAnotherRatioRendersThePagesInSight)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString platform = test::WriteScreensOfRatiosOneAndTwo(
        folder.filePath(QStringLiteral("screens.json")), 800, 800);
    ASSERT_FALSE(platform.isEmpty());
    EXPECT_TRUE(
        test::RunChildTest(QStringLiteral("RatioView.DISABLED_MovedToAScreenOfAnotherRatio"),
                           {{QStringLiteral("QT_QPA_PLATFORM"), platform}}));
}

TEST_F(RatioView, DISABLED_MovedToAScreenOfAnotherRatio)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    m_renderer = std::make_shared<FakeRenderer>();
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    view.SetZoom(ZoomCustom, 50);
    ASSERT_TRUE(WaitForLayout());
    ASSERT_DOUBLE_EQ(view.GetDevicePixelRatio(), 1.0);
    const std::set<int> visible = VisiblePages();
    std::vector<Size> sizes;
    std::set<int> withBitmaps;
    for (int page = 0; page < view.GetPageCount(); ++page) {
        sizes.push_back(view.GetPage(page).displaySize);
        if (view.GetPage(page).bitmap)
            withBitmaps.insert(page);
    }
    // Pages out of sight have bitmaps too, which must not be rendered again yet.
    ASSERT_GT(withBitmaps.size(), visible.size());
    m_renderer->TakeRequests();

    view.windowHandle()->setScreen(screens[1]);
    ASSERT_TRUE(test::WaitUntil([&] { return view.GetDevicePixelRatio() == 2.0; }));
    ASSERT_TRUE(test::WaitUntil([&] {
        for (int page : visible) {
            if (!view.HasSharpBitmap(page))
                return false;
        }
        return view.IsRenderingIdle();
    }));
    QCoreApplication::sendPostedEvents();

    std::set<int> rendered;
    for (const auto& [page, size] : m_renderer->TakeRequests()) {
        rendered.insert(page);
        EXPECT_EQ(size, DeviceSize(sizes[static_cast<std::size_t>(page)], 2.0)) << page;
    }
    EXPECT_EQ(rendered, visible);
    // Nothing else changes: the layout, and the bitmaps of the pages out of sight.
    for (int page = 0; page < view.GetPageCount(); ++page) {
        EXPECT_EQ(view.GetPage(page).displaySize, sizes[static_cast<std::size_t>(page)]) << page;
        EXPECT_EQ(view.GetPage(page).bitmap != nullptr, withBitmaps.count(page) == 1) << page;
    }
}

} // namespace
