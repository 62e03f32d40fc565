// SPDX-License-Identifier: GPL-3.0-or-later
// The page view keeping the user's place: through resizes of its window, while the document's
// record keeps only what the user changed, and zoom steps that follow what is shown.
#include "AppSettings.h"
#include "CDIB.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "TestSupport.h"
#include "ThreadCounter.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class ViewPlace : public test::BookViewTest
{
protected:
    DocumentSettings& Record() { return *m_document->GetSource()->GetSettings(); }

    /// The page at the top of the view and the page point at the view's top edge.
    std::pair<int, int> TopLine() const
    {
        const int y = m_view->GetScrollPosition().y;
        const int page = m_view->GetTopPage(y);
        const Point origin = m_view->GetPage(page).imageOrigin;
        return {page, m_view->ScreenToPageCoords(page, {0, y - origin.y}, false).y};
    }
};

} // namespace

TEST_F(ViewPlace, ResizingKeepsTheLineAtTheTop)
{
    struct Case
    {
        int zoomType;
        Size resized;
    };
    // Narrower and shorter windows make the document shorter than the place scrolled to: the
    // layout comes first, then the scroll range.
    const Case cases[] = {
        {ZoomFitWidth, {300, 400}}, {ZoomFitWidth, {900, 400}}, {ZoomFitPage, {600, 200}},
        {ZoomFitPage, {600, 700}},  {ZoomCustom, {300, 300}},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.zoomType) + " to " +
                                 std::to_string(c.resized.cx) + "x" + std::to_string(c.resized.cy);
        CDjVuView& view = MakeView(Continuous, c.zoomType);
        view.EnsurePagesSized(0, view.GetTotalSize().cy * 2);
        // A line a fifth down page 3 at the top.
        const ViewPage& page = view.GetPage(3);
        view.ScrollToPosition({0, page.imageOrigin.y + page.displaySize.cy / 5});
        const auto [before, line] = TopLine();
        ASSERT_EQ(before, 3) << name;

        view.resize(c.resized.cx, c.resized.cy);
        const auto [after, lineAfter] = TopLine();
        EXPECT_EQ(after, 3) << name;
        // The same page line within the rounding of one screen pixel.
        const double pagePixelsPerScreenPixel = 700.0 / std::max(view.GetPage(3).displaySize.cy, 1);
        EXPECT_NEAR(lineAfter, line, pagePixelsPerScreenPixel + 1) << name;
    }
}

TEST_F(ViewPlace, TheFirstShowingWritesNothingTheUserDidNotChange)
{
    GetAppSettings().restoreView = true;
    MakeView(Continuous, ZoomFitPage);
    // Only the reading position, which the view keeps up to date, is in the record.
    EXPECT_EQ(Record().zoomType, -10);
    EXPECT_EQ(Record().layout, -1);
    EXPECT_EQ(Record().displayMode, -1);
    EXPECT_EQ(Record().rotate, 0);

    // So a later change of the defaults reaches the document when it is shown again.
    m_view.reset();
    CDjVuView& again = MakeView(SinglePage, ZoomFitWidth);
    EXPECT_EQ(again.GetLayout(), SinglePage);
    EXPECT_EQ(again.GetZoomType(), ZoomFitWidth);

    // What the user changes is the document's own from then on.
    again.OnCommand(ID_LAYOUT_FACING);
    again.OnCommand(ID_ZOOM_100);
    again.OnCommand(ID_MODE_BLACKWHITE);
    again.OnCommand(ID_ROTATE_180);
    m_view.reset();
    CDjVuView& third = MakeView(Continuous, ZoomFitPage);
    EXPECT_EQ(third.GetLayout(), Facing);
    EXPECT_EQ(third.GetZoomType(), ZoomCustom);
    EXPECT_EQ(third.GetDisplayMode(), BlackAndWhite);
    EXPECT_EQ(third.GetRotation(), 2);

    // First page alone is the document's together with its layout.
    m_view.reset();
    Record().layout = -1;
    Record().firstPageAlone = false;
    GetAppSettings().firstPageAlone = true;
    CDjVuView& fourth = MakeView(Facing, ZoomFitPage);
    fourth.OnCommand(ID_FIRST_PAGE_SEPARATE);
    EXPECT_EQ(Record().layout, Facing);
    EXPECT_FALSE(Record().firstPageAlone);
}

namespace {

/// A view of a real document in a large window, with nothing of it left running afterwards.
class RealDocumentView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetAppSettings() = AppSettings();
        GetAppSettings().restoreView = false;
        const QString path = test::RealDocumentPath("djvulibre-book-ru.djvu");
        if (path.isEmpty())
            GTEST_SKIP() << "DjVuLibre's documents are not installed";
        m_document = std::make_unique<CDjVuDoc>();
        ASSERT_TRUE(m_document->OnOpenDocument(path));
    }
    void TearDown() override
    {
        m_view.reset();
        m_document.reset();
        EXPECT_TRUE(WaitForThreadsEndedFor(10s));
    }

    CDjVuView& MakeView(int layout)
    {
        GetAppSettings().layout = layout;
        m_view = std::make_unique<CDjVuView>(m_document.get(), nullptr, nullptr);
        // Only the layout counts here: pages of up to 800 % are not rendered.
        m_view->SetPageRenderer([](int, const DecodedPage*, Size, const DisplaySettings&, int,
                                   int) { return nullptr; });
        m_view->resize(1400, 900);
        m_view->show();
        m_view->OnInitialUpdate();
        return *m_view;
    }

    std::unique_ptr<CDjVuDoc> m_document;
    std::unique_ptr<CDjVuView> m_view;
};

} // namespace

TEST_F(RealDocumentView, ZoomStepsFollowWhatIsShown)
{
    // The book's pages are 3307 × 4678 at 400 dpi, shown at 96 logical dpi.
    for (int layout : {SinglePage, Continuous, Facing, ContinuousFacing}) {
        for (int start : {ZoomFitWidth, ZoomFitPage, ZoomActualSize, ZoomCustom}) {
            const std::string name = std::to_string(layout) + "/" + std::to_string(start);
            CDjVuView& view = MakeView(layout);
            view.SetZoom(start, start == ZoomCustom ? 10 : 100);
            const auto shownWidth = [&] {
                return view.GetPage(view.GetCurrentPage()).displaySize.cx;
            };
            // What the zoom says is what the page shows, within the pixel the width is cut to.
            const auto check = [&] {
                EXPECT_NEAR(view.GetZoom(), shownWidth() * 400.0 * 100.0 / (3307.0 * 96.0), 0.15)
                    << name;
            };
            check();
            // Every step in is larger than the one before, every step out smaller.
            for (bool in : {true, false}) {
                for (int step = 0; step < 40 && (in ? view.GetZoom() < 800 : view.GetZoom() > 10);
                     ++step) {
                    const double zoom = view.GetZoom();
                    const int width = shownWidth();
                    in ? view.ZoomIn() : view.ZoomOut();
                    check();
                    ASSERT_EQ(view.GetZoom() > zoom, in) << name << " from " << zoom;
                    ASSERT_EQ(shownWidth() > width, in) << name << " from " << zoom;
                    ASSERT_NE(shownWidth(), width) << name << " from " << zoom;
                }
            }
        }
    }
}
