// SPDX-License-Identifier: GPL-3.0-or-later
#include "CMySplitterWnd.h"

#include "AppSettings.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class Splitter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetAppSettings() = AppSettings();
        GetAppSettings().navWidth = 200;
    }

    void Make()
    {
        m_splitter = std::make_unique<CMySplitterWnd>();
        m_splitter->addWidget(new QWidget);
        m_splitter->addWidget(new QWidget);
        m_splitter->setStretchFactor(1, 1);
        m_splitter->resize(800, 400);
        m_splitter->show();
    }

    /// Drags the divider so that it would lie at x, checking the tracker on the way.
    int DragTo(int x)
    {
        QSplitterHandle* handle = m_splitter->handle(1);
        const QPoint grab(2, 100);
        const int start = handle->x();
        QTest::mousePress(handle, Qt::LeftButton, {}, grab);
        QTest::mouseMove(handle, grab + QPoint(x - start, 0));
        const int tracker = m_splitter->GetTrackerPosition();
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grab + QPoint(x - start, 0));
        return tracker;
    }

    std::unique_ptr<CMySplitterWnd> m_splitter;
};

TEST_F(Splitter, DraggingBelowOneHundredAndOneCollapsesAndFartherExpands)
{
    Make();
    EXPECT_EQ(m_splitter->GetColumnWidth(), 200);

    EXPECT_EQ(DragTo(60), 21); // the tracker snaps within 101 pixels of the pane's edge
    EXPECT_EQ(m_splitter->GetTrackerPosition(), -1);
    EXPECT_TRUE(m_splitter->IsCollapsed());
    EXPECT_TRUE(GetAppSettings().navCollapsed);
    EXPECT_EQ(m_splitter->GetColumnWidth(), 20);
    EXPECT_EQ(GetAppSettings().navWidth, 200);

    EXPECT_EQ(DragTo(150), 150);
    EXPECT_FALSE(m_splitter->IsCollapsed());
    EXPECT_FALSE(GetAppSettings().navCollapsed);
    EXPECT_EQ(m_splitter->GetColumnWidth(), 150);
    EXPECT_EQ(m_splitter->GetNavigationWidth(), 150);
    EXPECT_EQ(GetAppSettings().navWidth, 150);

    EXPECT_EQ(DragTo(100), 21);
    EXPECT_TRUE(m_splitter->IsCollapsed());
    EXPECT_EQ(DragTo(101), 101); // 101 is kept and expands the pane
    EXPECT_EQ(m_splitter->GetColumnWidth(), 101);
}

TEST_F(Splitter, CollapsedIsTwentyWideHiddenIsZeroAndCannotBeDragged)
{
    Make();
    m_splitter->SetCollapsed(true);
    EXPECT_EQ(m_splitter->GetColumnWidth(), 20);
    EXPECT_TRUE(GetAppSettings().navCollapsed);

    m_splitter->SetHidden(true);
    EXPECT_EQ(m_splitter->GetColumnWidth(), 0);
    EXPECT_FALSE(m_splitter->IsTrackingAllowed());
    EXPECT_EQ(m_splitter->handleWidth(), 1);
    EXPECT_EQ(DragTo(300), -1);
    EXPECT_EQ(m_splitter->GetColumnWidth(), 0);

    m_splitter->SetHidden(false);
    m_splitter->SetCollapsed(false);
    EXPECT_EQ(m_splitter->handleWidth(), CMySplitterWnd::kDividerWidth);
    EXPECT_EQ(m_splitter->GetColumnWidth(), 200);
    EXPECT_EQ(DragTo(300), 300);
}

TEST_F(Splitter, StartsFromTheStoredState)
{
    GetAppSettings().navWidth = 12;
    Make();
    EXPECT_EQ(m_splitter->GetColumnWidth(), 20); // never narrower than the tab strip
    m_splitter.reset();

    GetAppSettings().navWidth = 250;
    GetAppSettings().navHidden = true;
    Make();
    EXPECT_TRUE(m_splitter->IsHidden());
    EXPECT_EQ(m_splitter->GetColumnWidth(), 0);
    // The view column follows the window; the navigation column keeps its width.
    m_splitter->SetHidden(false);
    m_splitter->resize(1000, 400);
    EXPECT_EQ(m_splitter->GetColumnWidth(), 250);
}

} // namespace
