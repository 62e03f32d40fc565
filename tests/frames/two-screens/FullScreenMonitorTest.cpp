// SPDX-License-Identifier: GPL-3.0-or-later
// Full screen on a desktop of two monitors covers the monitor the main window is on.
#include "AppSettings.h"
#include "CChildFrame.h"
#include "CDjVuView.h"
#include "CFullscreenWnd.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "FrameTestSupport.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using FullScreenMonitor = test::ActiveMainFrameTest;

} // namespace

TEST_F(FullScreenMonitor, CoversTheMonitorOfTheMainWindow)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    CChildFrame* child = test::OpenDocumentWindow(*m_frame, test::FixturePath("book.djvu"));
    ASSERT_NE(child, nullptr);
    for (QScreen* screen : screens) {
        // The window goes 20 pixels inside the monitor's top-left corner, in desktop coordinates,
        // so the second monitor's own origin is carried along. The new screen may be reported only
        // after events have been processed, so the test waits for it before using the monitor's
        // rectangle.
        m_frame->move(screen->geometry().topLeft() + QPoint(20, 20));
        ASSERT_TRUE(test::WaitUntil([&] { return m_frame->screen() == screen; }))
            << screen->name().toStdString();
        EXPECT_EQ(GetMonitorRect(child->GetDjVuView()), screen->geometry());
        child->GetDjVuView()->setFocus();
        ExecuteCommand(ID_VIEW_FULLSCREEN);
        ASSERT_TRUE(m_frame->IsFullscreenActive());
        CFullscreenWnd* window = m_frame->GetFullscreenWnd();
        EXPECT_EQ(window->geometry(), screen->geometry()) << screen->name().toStdString();
        EXPECT_EQ(window->GetView()->size(), screen->size());
        // Full screen is left in each round, so the next move acts on the main window in its
        // normal state and the command enters full screen afresh on the other monitor.
        m_frame->LeaveFullScreen();
        EXPECT_TRUE(m_frame->isVisible());
    }
}
