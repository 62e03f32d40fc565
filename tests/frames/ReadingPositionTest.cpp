// SPDX-License-Identifier: GPL-3.0-or-later
// A document reopened where it was left: the saved page and offset applied once the document
// window has its size, in every layout, maximised or not, and stored again when it closes.
#include "AppSettings.h"
#include "CChildFrame.h"
#include "CDjVuView.h"
#include "CMainFrame.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "FrameTestSupport.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class ReadingPosition : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetAppSettings() = AppSettings();
        test::ResetDocumentRecords();
    }
    void TearDown() override
    {
        if (m_frame)
            test::DestroyMainFrame(m_frame);
    }

    /// The main frame, at its size or still to get it: narrow, as a window system may first
    /// show it, so that the document is too short for the saved place to reach the top.
    void MakeFrame(bool small)
    {
        m_frame = std::make_unique<CMainFrame>(m_host);
        m_frame->resize(small ? QSize(220, 600) : kSize);
        m_frame->show();
    }

    static constexpr QSize kSize{1000, 750};

    /// The book's record, shared by every window of it during the run.
    static DocumentSettings& BookRecord()
    {
        RefPtr<DjVuSource> source =
            RefPtr<DjVuSource>::Adopt(DjVuSource::Open(test::FixturePath("book.djvu")));
        return *source->GetSettings();
    }

    test::FakeHost m_host;
    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace

TEST_F(ReadingPosition, AReopenedDocumentStartsWhereItWasLeft)
{
    // Halfway down the page, in page coordinates (the book's pages are 500 × 700, y upward).
    const Point saved{0, 350};
    for (bool maximized : {true, false}) {
        for (int layout : {SinglePage, Continuous, Facing, ContinuousFacing}) {
            for (bool restore : {true, false}) {
                for (int savedPage : {2, 9}) {
                    const std::string name = std::string(maximized ? "maximised" : "restored") +
                                             " layout " + std::to_string(layout) +
                                             (restore ? " restoring" : " not restoring") +
                                             " page " + std::to_string(savedPage);
                    GetAppSettings() = AppSettings();
                    GetAppSettings().childMaximized = maximized;
                    GetAppSettings().layout = layout;
                    GetAppSettings().restoreView = restore;
                    BookRecord().startPage = savedPage;
                    BookRecord().offset = saved;
                    // A maximised window gets its sizes while the main frame gets its own, after
                    // the first activation; a restored one has its size from the start.
                    MakeFrame(maximized);

                    CChildFrame* child =
                        test::OpenDocumentWindow(*m_frame, test::FixturePath("book.djvu"));
                    ASSERT_NE(child, nullptr) << name;
                    CDjVuView* view = child->GetDjVuView();
                    // The first activation, where the saved position is applied, comes with the
                    // main frame's.
                    m_frame->activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get())) << name;
                    QCoreApplication::processEvents();
                    // Then the main frame gets its size, and the pages theirs as their
                    // information arrives.
                    m_frame->resize(kSize);
                    ASSERT_TRUE(test::WaitUntil([&] {
                        for (int page = 0; page < view->GetPageCount(); ++page) {
                            if (!view->GetPage(page).laidOutWithInfo)
                                return false;
                        }
                        return true;
                    })) << name;
                    ASSERT_EQ(child->parentWidget()->isMaximized(), maximized) << name;
                    // A saved page beyond the end shows the last page (the first page of its
                    // spread); without "restore-view" the document starts at its first page.
                    const bool beyond = restore && savedPage >= 5;
                    int expected = !restore ? 0 : beyond ? 4 : savedPage;
                    if (IsFacingLayout(layout))
                        expected = SpreadStart(expected, GetAppSettings().firstPageAlone);
                    // At the end of a continuous document the last page shows, but the page
                    // above it may still count as the current one.
                    if (beyond && IsContinuousLayout(layout))
                        EXPECT_LT(view->GetPage(4).imageOrigin.y,
                                  view->GetScrollPosition().y + view->GetClientSize().cy)
                            << name;
                    else
                        EXPECT_EQ(view->GetCurrentPage(), expected) << name;
                    // In the continuous layouts the saved line is at the top (the pages of a
                    // spread stand side by side, so the line of page 2 is that of page 1).
                    const ViewPosition position = view->GetCurrentPosition();
                    if (restore && savedPage < 5 && IsContinuousLayout(layout)) {
                        EXPECT_EQ(position.page, expected) << name;
                        // Within a screen pixel either way of mapping.
                        const double pagePixels =
                            700.0 / std::max(view->GetPage(expected).displaySize.cy, 1);
                        EXPECT_NEAR(position.offset.y, saved.y, 2 * pagePixels + 1) << name;
                    }

                    // Closing the window keeps that place for the next opening.
                    child->parentWidget()->close();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    EXPECT_EQ(BookRecord().startPage, position.page) << name;
                    test::DestroyMainFrame(m_frame);
                }
            }
        }
    }
}
