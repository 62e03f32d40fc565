// SPDX-License-Identifier: GPL-3.0-or-later
// The page view on a document of more pages than it keeps near the view: every page learns
// its size, decoded pages and bitmaps far from the view are let go (also while it scrolls on
// without pauses), and the page lookups of the continuous layouts agree with the page cells
// everywhere.
#include "AppSettings.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "DjVuSource.h"
#include "ModalWatcher.h"
#include "PageLayout.h"
#include "TestSupport.h"
#include "ViewTestSupport.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class LongDocumentView : public test::BookViewTest
{
protected:
    void SetUp() override
    {
        BookViewTest::SetUp();
        m_document = std::make_unique<CDjVuDoc>();
        test::ModalWatcher watcher;
        ASSERT_TRUE(m_document->OnOpenDocument(test::FixturePath("hundreds.djvu")));
    }

    /// A view in a 600 × 400 window at 100 %, once it knows the size of every page.
    CDjVuView* SizedView(int layout)
    {
        CDjVuView& view = MakeView(layout, ZoomCustom, {600, 400});
        const bool sized = test::WaitUntil([&] {
            for (int page = 0; page < view.GetPageCount(); ++page) {
                if (!view.GetPage(page).info.infoLoaded)
                    return false;
            }
            return true;
        });
        return sized ? &view : nullptr;
    }

    /// Whether the page's cell lies within the rows from screens above the view to screens
    /// below it (continuous layouts).
    bool WithinScreens(int page, int above, int below) const
    {
        const Rect& cell = m_view->GetPage(page).cell;
        const int y = m_view->GetScrollPosition().y;
        const int h = m_view->GetClientSize().cy;
        return cell.top < y + below * h && cell.bottom > y - above * h;
    }

    /// Waits until the render worker has nothing queued and nothing in progress, and what it
    /// delivered is installed.
    bool WaitForQuiet()
    {
        const bool idle = test::WaitUntil([this] { return m_view->IsRenderingIdle(); });
        QCoreApplication::sendPostedEvents();
        return idle;
    }

    /// The pages whose decoded images the source keeps for the view.
    std::vector<int> HeldPages() const
    {
        std::vector<int> held;
        for (int page = 0; page < m_view->GetPageCount(); ++page) {
            if (m_view->GetSource()->HoldsDecodedPage(page, m_view.get()))
                held.push_back(page);
        }
        return held;
    }
};

} // namespace

TEST_F(LongDocumentView, FarDecodedPagesAreLetGoInEveryLayout)
{
    for (const int layout : {Continuous, SinglePage, ContinuousFacing, Facing}) {
        const std::string name = "layout " + std::to_string(layout);
        CDjVuView* sized = SizedView(layout);
        ASSERT_TRUE(sized) << name;
        CDjVuView& view = *sized;
        // Pages decoded around page 150 and then around page 40.
        for (const int page : {150, 40}) {
            view.GoToPage(page);
            ASSERT_TRUE(WaitForQuiet()) << name;
        }
        const int last = view.GetPageCount() - 1;
        const int current = view.GetCurrentPage();
        const auto near = [&](int page) {
            return IsContinuousLayout(layout) ? WithinScreens(page, 10, 11)
                                              : std::abs(page - current) <= 10;
        };
        const std::vector<int> held = HeldPages();
        EXPECT_NE(std::find(held.begin(), held.end(), current), held.end()) << name;
        for (int page : held)
            EXPECT_TRUE(page == 0 || page == last || near(page)) << name << ", page " << page;
        // The pages near the view are decoded ahead.
        for (int page = 0; page <= last; ++page) {
            if (near(page)) {
                EXPECT_NE(std::find(held.begin(), held.end(), page), held.end())
                    << name << ", page " << page;
            }
        }
        m_view.reset();
    }
}

TEST_F(LongDocumentView, PageLookupsAgreeWithTheCellsEverywhere)
{
    for (const int layout : {Continuous, ContinuousFacing}) {
        const std::string name = "layout " + std::to_string(layout);
        CDjVuView* sized = SizedView(layout);
        ASSERT_TRUE(sized) << name;
        CDjVuView& view = *sized;
        view.UpdateLayout(2);
        const int count = view.GetPageCount();
        const int height = view.GetTotalSize().cy;

        // The first page whose cell reaches below y (the last page when none does).
        for (int y = -10; y < height + 10; y += 7) {
            int top = count - 1;
            for (int page = 0; page + 1 < count; ++page) {
                if (view.GetPage(page).cell.bottom > y) {
                    top = page;
                    break;
                }
            }
            if (IsFacingLayout(layout))
                top = SpreadStart(top, view.IsFirstPageAlone());
            ASSERT_EQ(view.GetTopPage(y), top) << name << ", y " << y;
        }

        // The page whose cell holds a point of the client area, at the start, in the middle,
        // and at the end of the document, cell edges included.
        const Size client = view.GetClientSize();
        for (const int scroll : {0, height / 2 + 3, height}) {
            view.ScrollToPosition({0, scroll});
            const Point at = view.GetScrollPosition();
            for (int y = 0; y < client.cy; y += 3) {
                for (int x = 0; x < client.cx; x += 37) {
                    int expected = -1;
                    for (int page = 0; page < count && expected < 0; ++page) {
                        if (view.GetPage(page).cell.Contains({x + at.x, y + at.y}))
                            expected = page;
                    }
                    ASSERT_EQ(view.GetPageFromPoint({x, y}), expected)
                        << name << " at " << x << ", " << y + at.y;
                }
            }
        }
        m_view.reset();
    }
}

TEST_F(LongDocumentView, ScrollingOnWithoutPausesLetsGoOfWhatItLeavesBehind)
{
    // Each step plans while the worker still decodes and renders for the ones before.
    for (const int layout : {Continuous, ContinuousFacing}) {
        const std::string name = "layout " + std::to_string(layout);
        CDjVuView* sized = SizedView(layout);
        ASSERT_TRUE(sized) << name;
        CDjVuView& view = *sized;
        while (view.GetScrollPosition().y < view.GetTotalSize().cy / 2) {
            view.ScrollBy(0, 300);
            QCoreApplication::processEvents();
        }
        // What was taken after the last step's plan goes with the next one.
        ASSERT_TRUE(WaitForQuiet()) << name;
        view.UpdateVisiblePages();
        ASSERT_TRUE(WaitForQuiet()) << name;
        const int last = view.GetPageCount() - 1;
        for (int page : HeldPages()) {
            EXPECT_TRUE(page == 0 || page == last || WithinScreens(page, 10, 11))
                << name << ", page " << page;
        }
        for (int page = 0; page <= last; ++page) {
            if (view.GetPage(page).bitmap) {
                EXPECT_TRUE(WithinScreens(page, 2, 3)) << name << ", bitmap of page " << page;
            }
        }
        m_view.reset();
    }
}
