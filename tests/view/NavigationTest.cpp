// SPDX-License-Identifier: GPL-3.0-or-later
// Moving through a document in the page view: page commands, going to pages and positions,
// the wait for a page's bitmap, keys, the wheel, the scroll bars and the keyboard auto-scroll.
#include "AppSettings.h"
#include "CDIB.h"
#include "CDjVuView.h"
#include "CommandIds.h"
#include "Notification.h"
#include "TestSupport.h"
#include "ViewTestSupport.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

using test::HistoryRecorder;

class Navigation : public test::RecordedBookViewTest
{
protected:
    void TearDown() override
    {
        QApplication::setWheelScrollLines(3);
        RecordedBookViewTest::TearDown();
    }

    void Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWheelEvent event(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view->viewport(), &event);
    }

    int ScrollY() const { return m_view->GetScrollPosition().y; }
    int MaxY() const { return m_view->verticalScrollBar()->maximum(); }
};

} // namespace

TEST_F(Navigation, PageCommandsInSinglePageAndFacing)
{
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    EXPECT_FALSE(Enabled(ID_PREV_PAGE));
    EXPECT_FALSE(Enabled(ID_FIRST_PAGE));
    EXPECT_TRUE(Enabled(ID_NEXT_PAGE));
    view.OnCommand(ID_NEXT_PAGE);
    view.OnCommand(ID_NEXT_PAGE_KEY);
    EXPECT_EQ(view.GetCurrentPage(), 2);
    EXPECT_TRUE(Enabled(ID_PREV_PAGE_KEY));
    view.OnCommand(ID_LAST_PAGE);
    EXPECT_EQ(view.GetCurrentPage(), 4);
    EXPECT_FALSE(Enabled(ID_NEXT_PAGE));
    EXPECT_FALSE(Enabled(ID_LAST_PAGE_KEY));
    view.OnCommand(ID_PREV_PAGE);
    EXPECT_EQ(view.GetCurrentPage(), 3);
    // The first page is a jump the history keeps: where the view was, and where it went.
    m_history.calls.clear();
    view.OnCommand(ID_FIRST_PAGE_KEY);
    EXPECT_EQ(view.GetCurrentPage(), 0);
    EXPECT_EQ(m_history.calls, (std::vector<HistoryRecorder::Call>{{"view", 3}, {"view", 0}}));

    // Facing with the first page alone: spreads {0}, {1, 2}, {3, 4}.
    view.OnCommand(ID_LAYOUT_FACING);
    view.OnCommand(ID_NEXT_PAGE);
    EXPECT_EQ(view.GetCurrentPage(), 1);
    view.OnCommand(ID_NEXT_PAGE);
    EXPECT_EQ(view.GetCurrentPage(), 3);
    EXPECT_FALSE(Enabled(ID_NEXT_PAGE));
    view.OnCommand(ID_PREV_PAGE);
    EXPECT_EQ(view.GetCurrentPage(), 1);
}

TEST_F(Navigation, PageCommandsInTheContinuousLayoutFollowTheScrollPosition)
{
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    EXPECT_FALSE(Enabled(ID_FIRST_PAGE));
    EXPECT_TRUE(Enabled(ID_LAST_PAGE));
    view.OnCommand(ID_NEXT_PAGE);
    EXPECT_EQ(view.GetCurrentPage(), 1);
    // The gap above the page and its frame stay in view.
    EXPECT_EQ(ScrollY(), view.GetPage(1).imageOrigin.y - 1 - 4);
    view.OnCommand(ID_LAST_PAGE);
    EXPECT_EQ(ScrollY(), MaxY());
    EXPECT_EQ(view.GetCurrentPage(), 4);
    EXPECT_FALSE(Enabled(ID_NEXT_PAGE));
    // From the last page the next-page command stays at the end.
    view.OnCommand(ID_NEXT_PAGE);
    EXPECT_EQ(ScrollY(), MaxY());
    view.OnCommand(ID_FIRST_PAGE);
    EXPECT_EQ(ScrollY(), 0);
    EXPECT_EQ(view.GetCurrentPage(), 0);
}

TEST_F(Navigation, GoingToAPositionAndBack)
{
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    ASSERT_FALSE(view.EnsurePagesSized(0, 100000));
    // Inside page 2: the recorded position comes back exactly.
    view.ScrollToPosition({0, view.GetPage(2).imageOrigin.y + 250});
    const ViewPosition position = view.GetCurrentPosition();
    EXPECT_EQ(position.page, 2);
    view.GoToPage(0);
    view.GoToPosition(position.page, position.offset, position.margin);
    EXPECT_EQ(ScrollY(), view.GetPage(2).imageOrigin.y + 250);
    EXPECT_EQ(view.GetCurrentPosition(), position);

    // With the margin, the point lies a tenth of the client height inside the view.
    view.GoToPosition(position.page, position.offset, true);
    EXPECT_EQ(ScrollY(), view.GetPage(2).imageOrigin.y + 250 - 40);

    // A point on the page's top edge shows the gap above the page and its frame.
    view.GoToPosition(3, {100, 700}, false);
    EXPECT_EQ(ScrollY(), view.GetPage(3).imageOrigin.y - 5);

    // A position with a zoom applies it; a page the document does not have is clamped.
    ViewPosition zoomed = position;
    zoomed.hasZoom = true;
    zoomed.zoom = 200;
    view.GoToBookmark(zoomed, 0);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 200);
    EXPECT_EQ(view.GetCurrentPosition().page, 2);
    zoomed.page = 99;
    m_history.calls.clear();
    view.GoToBookmark(zoomed, CDjVuView::HistoryBefore | CDjVuView::HistoryAfter);
    EXPECT_EQ(view.GetCurrentPage(), 4);
    EXPECT_EQ(m_history.calls, (std::vector<HistoryRecorder::Call>{{"view", 2}, {"bookmark", 99}}));
}

TEST_F(Navigation, HistoryJumpsRecordBeforeAndAfter)
{
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    view.GoToPageWithHistory(3);
    // The thumbnails pane chooses a page the same way.
    Observable thumbnails;
    thumbnails.AddObserver(&view);
    thumbnails.Notify(PageMsg(NOTE_THUMBNAIL_CHOSEN, 1));
    thumbnails.RemoveObserver(&view);
    EXPECT_EQ(view.GetCurrentPage(), 1);
    EXPECT_EQ(m_history.calls, (std::vector<HistoryRecorder::Call>{
                                   {"view", 0}, {"page", 3}, {"view", 3}, {"page", 1}}));
    // The view's last position is recorded as it closes.
    m_history.calls.clear();
    m_view.reset();
    EXPECT_EQ(m_history.calls, (std::vector<HistoryRecorder::Call>{{"closing", 1}}));
}

TEST_F(Navigation, GoingToAPageWaitsForItsBitmapWhileTheWorkerDeliversIt)
{
    m_renderer = std::make_shared<test::FakeRenderer>();
    m_renderer->SetOpen(false);
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    // The worker is held in the first page's render; page 3 is rendered after it and handed
    // over while this thread waits: posted results would not be seen before the wait ends.
    std::thread opener([renderer = m_renderer] {
        std::this_thread::sleep_for(100ms);
        renderer->SetOpen(true);
    });
    view.GoToPage(3, 60000, true);
    opener.join();
    EXPECT_TRUE(view.GetPage(3).bitmapArrived);
    ASSERT_TRUE(view.GetPage(3).bitmap);
    EXPECT_TRUE(view.HasSharpBitmap(3));
}

TEST_F(Navigation, TheWaitForABitmapIsBounded)
{
    m_renderer = std::make_shared<test::FakeRenderer>();
    m_renderer->SetOpen(false);
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    view.GoToPage(2, 200);
    EXPECT_EQ(view.GetCurrentPage(), 2);
    EXPECT_FALSE(view.GetPage(2).bitmapArrived);
    // The bitmap comes later, posted as every other.
    m_renderer->SetOpen(true);
    EXPECT_TRUE(test::WaitUntil([&] { return view.GetPage(2).bitmap != nullptr; }));
}

TEST_F(Navigation, PageKeysTurnPagesAtTheEdges)
{
    CDjVuView& view = MakeView(SinglePage, ZoomCustom);
    ASSERT_TRUE(view.HasVerticalBar());
    ASSERT_FALSE(view.HasHorizontalBar());
    // The page is 672 pixels high, the client area 400: the bottom is 284 pixels down.
    ASSERT_EQ(MaxY(), 284);
    // Page Down scrolls three quarters of the client height, and at the bottom turns the page.
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(ScrollY(), MaxY());
    EXPECT_EQ(view.GetCurrentPage(), 0);
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(view.GetCurrentPage(), 1);
    EXPECT_EQ(ScrollY(), 0);

    // Page Up at the top of page 5 shows page 4 scrolled to its bottom.
    view.GoToPage(4);
    QTest::keyClick(&view, Qt::Key_PageUp);
    EXPECT_EQ(view.GetCurrentPage(), 3);
    EXPECT_EQ(ScrollY(), MaxY());
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(ScrollY(), 0);
    EXPECT_EQ(view.GetCurrentPage(), 3);

    // Up and Down scroll three lines; with a vertical bar they never turn the page.
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(ScrollY(), 45);
    view.GoToPage(3);
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(view.GetCurrentPage(), 3);
    // Without a horizontal bar, Left and Right turn the page.
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(view.GetCurrentPage(), 4);
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(view.GetCurrentPage(), 3);
    EXPECT_EQ(ScrollY(), MaxY());
    // Page Up at the top of the first page stays there.
    view.GoToPage(0);
    QTest::keyClick(&view, Qt::Key_PageUp);
    EXPECT_EQ(view.GetCurrentPage(), 0);
    EXPECT_EQ(ScrollY(), 0);

    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(view.GetCurrentPage(), 4);
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.GetCurrentPage(), 0);
}

TEST_F(Navigation, ArrowKeysTurnPagesWhenThePageFits)
{
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    ASSERT_FALSE(view.HasVerticalBar());
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.GetCurrentPage(), 1);
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(view.GetCurrentPage(), 0);
}

TEST_F(Navigation, KeysInTheContinuousLayoutSizeThePagesTheyReach)
{
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    QTest::keyClick(&view, Qt::Key_PageDown);
    QTest::keyClick(&view, Qt::Key_PageDown);
    QTest::keyClick(&view, Qt::Key_PageDown);
    // What the view shows has its real size at once, without waiting for the worker.
    const int top = ScrollY();
    for (int page = 0; page < view.GetPageCount(); ++page) {
        const Rect& cell = view.GetPage(page).cell;
        if (cell.top < top + 400 && cell.bottom > top) {
            EXPECT_TRUE(view.GetPage(page).laidOutWithInfo) << "page " << page;
        }
    }
    EXPECT_EQ(top, 900);
    EXPECT_EQ(m_recorder.LastPage(), view.GetCurrentPage());
}

TEST_F(Navigation, NumpadKeysZoom)
{
    CDjVuView& view = MakeView(SinglePage, ZoomCustom);
    view.SetZoom(ZoomCustom, 150);
    QTest::keyClick(&view, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 175);
    QTest::keyClick(&view, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(&view, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 125);
    QTest::keyClick(&view, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(view.GetZoomType(), ZoomFitPage);
    // The main keyboard's minus is not the view's key.
    QTest::keyClick(&view, Qt::Key_Minus);
    EXPECT_EQ(view.GetZoomType(), ZoomFitPage);
}

TEST_F(Navigation, ControlWheelZooms)
{
    struct Case
    {
        bool invert;
        int delta;
        double zoom;
    };
    // Away from the user (positive) zooms out unless the setting turns that round.
    const Case cases[] = {
        {false, 120, 125}, {false, -120, 175}, {true, 120, 175}, {true, -120, 125}};
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    for (const Case& c : cases) {
        view.SetZoom(ZoomCustom, 150);
        GetAppSettings().invertWheelZoom = c.invert;
        Wheel(c.delta, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(view.GetZoom(), c.zoom) << c.invert << " " << c.delta;
    }
    // A touchpad's parts of a notch zoom once they make a whole one.
    GetAppSettings().invertWheelZoom = false;
    view.SetZoom(ZoomCustom, 150);
    Wheel(-60, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 150);
    Wheel(-60, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 175);
}

TEST_F(Navigation, TheWheelTurnsPagesOnlyWithoutScrollBars)
{
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    ASSERT_FALSE(view.HasVerticalBar());
    Wheel(-120);
    EXPECT_EQ(view.GetCurrentPage(), 1);
    Wheel(-60);
    Wheel(-60);
    EXPECT_EQ(view.GetCurrentPage(), 2);
    Wheel(120);
    EXPECT_EQ(view.GetCurrentPage(), 1);

    // With scroll bars it only scrolls: three lines of 15 pixels per notch.
    view.SetZoom(ZoomCustom, 100);
    ASSERT_TRUE(view.HasVerticalBar());
    view.GoToPage(1);
    Wheel(-120);
    EXPECT_EQ(ScrollY(), 45);
    for (int i = 0; i < 8; ++i)
        Wheel(-15);
    EXPECT_EQ(ScrollY(), 90);
    for (int i = 0; i < 20; ++i)
        Wheel(-120);
    EXPECT_EQ(ScrollY(), MaxY());
    EXPECT_EQ(view.GetCurrentPage(), 1);
    // The system's lines per notch; a notch scrolls at most a page.
    view.GoToPage(1);
    QApplication::setWheelScrollLines(5);
    Wheel(-120);
    EXPECT_EQ(ScrollY(), 75);
    QApplication::setWheelScrollLines(30);
    view.GoToPage(1);
    Wheel(-120);
    EXPECT_EQ(ScrollY(), MaxY());
    view.SetZoom(ZoomCustom, 300);
    view.GoToPage(1);
    Wheel(-120);
    EXPECT_EQ(ScrollY(), view.verticalScrollBar()->pageStep());
    Wheel(120);
    EXPECT_EQ(ScrollY(), 0);
    // With Shift, and a horizontal bar, the wheel scrolls sideways.
    QApplication::setWheelScrollLines(3);
    ASSERT_TRUE(view.HasHorizontalBar());
    Wheel(-120, Qt::ShiftModifier);
    EXPECT_EQ(view.GetScrollPosition(), (Point{45, 0}));
    // Over a scroll bar the wheel is the view's too.
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.verticalScrollBar(), &event);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 250);
}

TEST_F(Navigation, TheContinuousLayoutWithoutScrollBarsLeavesTheWheelToOthers)
{
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    view.SetZoom(ZoomCustom, 10);
    ASSERT_FALSE(view.HasVerticalBar());
    QWheelEvent event(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
    EXPECT_FALSE(event.isAccepted());
}

TEST_F(Navigation, ScrollBarActionsSizeThePagesFirst)
{
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    QScrollBar* bar = view.verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(ScrollY(), 300);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(ScrollY(), 315);
    // Dragging the thumb: the view follows at once, with the pages it shows sized and the
    // current page.
    const int track = bar->maximum() * 2 / 3;
    bar->setSliderDown(true);
    bar->setSliderPosition(track);
    bar->setSliderDown(false);
    EXPECT_EQ(ScrollY(), track);
    const int top = view.GetTopPage(track);
    EXPECT_TRUE(view.GetPage(top).laidOutWithInfo);
    EXPECT_EQ(m_recorder.LastPage(), view.GetCurrentPage());
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(ScrollY(), MaxY());
    EXPECT_TRUE(view.GetPage(4).laidOutWithInfo);
    EXPECT_EQ(view.GetCurrentPage(), 4);
}

TEST_F(Navigation, KeyboardAutoScroll)
{
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    QTest::keyClick(&view, Qt::Key_Z);
    EXPECT_TRUE(view.IsAutoScrollMode());
    EXPECT_EQ(view.GetAutoScrollSpeed(), 1);
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.GetAutoScrollSpeed(), 3);
    // Down changes the speed instead of scrolling.
    EXPECT_EQ(ScrollY(), 0);
    view.OnAutoScrollTick();
    EXPECT_EQ(ScrollY(), 3);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.GetAutoScrollSpeed(), 4);
    view.OnAutoScrollTick();
    EXPECT_EQ(ScrollY(), 7);
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.GetAutoScrollSpeed(), 75);
    // The timer scrolls on its own.
    const int y = ScrollY();
    EXPECT_TRUE(test::WaitUntil([&] { return ScrollY() > y; }));

    // Z ends the mode and keeps the speed; Up down to 0 ends it too.
    QTest::keyClick(&view, Qt::Key_Z);
    EXPECT_FALSE(view.IsAutoScrollMode());
    QTest::keyClick(&view, Qt::Key_Z);
    EXPECT_EQ(view.GetAutoScrollSpeed(), 75);
    for (int i = 0; i < 75; ++i)
        QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_FALSE(view.IsAutoScrollMode());
    QTest::keyClick(&view, Qt::Key_Z);
    EXPECT_EQ(view.GetAutoScrollSpeed(), 1);
}

TEST_F(Navigation, KeyboardAutoScrollTurnsPagesThatFit)
{
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    QTest::keyClick(&view, Qt::Key_Z);
    view.OnAutoScrollTick();
    EXPECT_EQ(view.GetCurrentPage(), 1);
}

TEST_F(Navigation, ADragScrollsTowardTheSideThePointerLeft)
{
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    view.SetZoom(ZoomCustom, 200);
    ASSERT_TRUE(view.HasHorizontalBar());
    view.ScrollToPosition({100, 100});
    const QWidget* client = view.viewport();
    const QPoint inside = client->mapToGlobal(QPoint(20, 20));
    const QPoint below = client->mapToGlobal(QPoint(20, client->height() + 30));
    const QPoint aboveLeft = client->mapToGlobal(QPoint(-5, -5));
    view.StartDragScroll();
    EXPECT_TRUE(view.IsDragScrolling());
    struct Case
    {
        QPoint pointer;
        Point expected;
    };
    for (const Case& c :
         {Case{inside, {100, 100}}, Case{below, {100, 150}}, Case{aboveLeft, {50, 100}}}) {
        QCursor::setPos(c.pointer);
        view.OnDragScrollTick();
        EXPECT_EQ(view.GetScrollPosition(), c.expected);
    }
    // The pages the scroll reaches are sized and asked for.
    QCursor::setPos(below);
    const int y = ScrollY();
    EXPECT_TRUE(test::WaitUntil([&] { return ScrollY() > y; }));
    EXPECT_EQ(view.GetCurrentPage(), view.GetTopPage(ScrollY()));
    view.EndDragScroll();
    EXPECT_FALSE(view.IsDragScrolling());
}

TEST_F(Navigation, TheFocusTellsTheObservers)
{
    CDjVuView& view = MakeView(SinglePage, ZoomFitPage);
    struct : Observer
    {
        void OnNotification(Observable* source, const Message* message) override
        {
            if (message->code == NOTE_VIEW_ACTIVE)
                sources.push_back(source);
        }
        std::vector<Observable*> sources;
    } observer;
    view.AddObserver(&observer);
    view.activateWindow();
    view.setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(test::WaitUntil([&] { return !observer.sources.empty(); }));
    EXPECT_EQ(observer.sources.front(), &view);
    view.RemoveObserver(&observer);
}
