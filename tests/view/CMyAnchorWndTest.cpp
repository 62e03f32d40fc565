// SPDX-License-Identifier: GPL-3.0-or-later
// The middle-button auto-scroll: its speeds, directions and cursors, and how it starts and
// ends on a page view.
#include "CMyAnchorWnd.h"

#include "CDjVuView.h"
#include "TestSupport.h"
#include "ViewTestSupport.h"

#include <QCursor>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

TEST(AnchorSpeed, GrowsSlowlyThenWithTheSquareOfTheDistance)
{
    const std::pair<int, int> cases[] = {{0, 0},    {7, 0},    {8, 1},     {80, 10},  {159, 19},
                                         {160, 20}, {164, 21}, {200, 120}, {240, 420}};
    for (const auto& [distance, speed] : cases)
        EXPECT_EQ(AnchorSpeed(distance), speed) << distance;
}

TEST(AnchorStep, ScrollsTowardThePointerAlongTheEnabledAxes)
{
    const QRect zone(QPoint(95, 95), QPoint(105, 105));
    struct Case
    {
        QPoint cursor;
        bool horizontal;
        bool vertical;
        AnchorStep step;
    };
    const Case cases[] = {
        {{100, 100}, true, true, {{0, 0}, AnchorCursor::AllDirections}},
        {{105, 95}, true, true, {{0, 0}, AnchorCursor::AllDirections}},
        {{100, 100}, false, true, {{0, 0}, AnchorCursor::VerticalOnly}},
        {{100, 100}, true, false, {{0, 0}, AnchorCursor::HorizontalOnly}},
        {{100, 185}, true, true, {{0, 10}, AnchorCursor::Down}},
        {{100, 305}, true, true, {{0, 120}, AnchorCursor::Down}},
        {{15, 100}, true, true, {{-10, 0}, AnchorCursor::Left}},
        {{185, 15}, true, true, {{10, -10}, AnchorCursor::UpRight}},
        {{15, 185}, true, true, {{-10, 10}, AnchorCursor::DownLeft}},
        // A disabled axis neither scrolls nor turns the cursor.
        {{185, 185}, false, true, {{0, 10}, AnchorCursor::Down}},
        {{185, 100}, false, true, {{0, 0}, AnchorCursor::VerticalOnly}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComputeAnchorStep(c.cursor, zone, c.horizontal, c.vertical), c.step)
            << c.cursor.x() << "," << c.cursor.y();
    }
}

TEST(AnchorCursorImage, EveryCursorIsDrawn)
{
    for (int i = 0; i <= static_cast<int>(AnchorCursor::HorizontalOnly); ++i) {
        const QImage& image = AnchorCursorImage(static_cast<AnchorCursor>(i));
        ASSERT_EQ(image.size(), QSize(32, 32)) << i;
        // Something dark at the centre, the hot spot; the corners are clear.
        EXPECT_LT(qGray(image.pixel(16, 16)), 64) << i;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << i;
    }
}

class AnchorOnAView : public test::BookViewTest
{
protected:
    void SetUp() override
    {
        BookViewTest::SetUp();
        MakeView(Continuous, ZoomCustom);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    }

    /// A middle-button press at the view's point (200, 200).
    void MiddlePress()
    {
        QTest::mousePress(m_view->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(200, 200));
    }
    QPoint PressPoint() const { return m_view->viewport()->mapToGlobal(QPoint(200, 200)); }
};

TEST_F(AnchorOnAView, ScrollsEveryTickTowardThePointer)
{
    ASSERT_TRUE(m_view->HasVerticalBar());
    ASSERT_FALSE(m_view->HasHorizontalBar());
    MiddlePress();
    ASSERT_TRUE(m_view->IsAutoScrolling());
    CMyAnchorWnd* anchor = m_view->GetAnchorWnd();
    EXPECT_TRUE(anchor->isVisible());
    EXPECT_EQ(anchor->geometry(), QRect(PressPoint() - QPoint(16, 16), QSize(32, 32)));
    EXPECT_EQ(anchor->GetDeadZone().center(), PressPoint());
    // The window is round: its corners are not part of it.
    EXPECT_TRUE(anchor->mask().contains(QPoint(16, 16)));
    EXPECT_TRUE(anchor->mask().contains(QPoint(16, 1)));
    EXPECT_FALSE(anchor->mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(anchor->mask().contains(QPoint(31, 31)));
    // Only the vertical axis scrolls: its resting cursor.
    EXPECT_EQ(anchor->GetCursorShape(), AnchorCursor::VerticalOnly);

    // 80 pixels below the dead zone: 10 pixels per tick; 200 pixels: 120.
    QCursor::setPos(PressPoint().x() + 300, anchor->GetDeadZone().bottom() + 80);
    const int y = m_view->GetScrollPosition().y;
    anchor->Tick();
    EXPECT_EQ(m_view->GetScrollPosition().y, y + 10);
    EXPECT_EQ(anchor->GetCursorShape(), AnchorCursor::Down);
    QCursor::setPos(PressPoint().x(), anchor->GetDeadZone().bottom() + 200);
    anchor->Tick();
    EXPECT_EQ(m_view->GetScrollPosition().y, y + 130);
    QCursor::setPos(PressPoint());
    anchor->Tick();
    EXPECT_EQ(m_view->GetScrollPosition().y, y + 130);
    EXPECT_EQ(anchor->GetCursorShape(), AnchorCursor::VerticalOnly);
}

TEST_F(AnchorOnAView, EndsOnButtonsKeysAndEscape)
{
    // A click of another button ends it at the next tick; releasing the middle button over the
    // anchor does not.
    MiddlePress();
    CMyAnchorWnd* anchor = m_view->GetAnchorWnd();
    QTest::mouseRelease(anchor, Qt::MiddleButton, Qt::NoModifier, QPoint(16, 16));
    anchor->Tick();
    EXPECT_TRUE(m_view->IsAutoScrolling());
    QTest::mousePress(anchor, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_TRUE(m_view->IsAutoScrolling());
    anchor->Tick();
    EXPECT_FALSE(m_view->IsAutoScrolling());
    EXPECT_FALSE(anchor->isVisible());

    // A key does the same; Escape ends it at once, and so does a second middle press.
    MiddlePress();
    QTest::keyClick(m_view.get(), Qt::Key_A);
    EXPECT_TRUE(m_view->IsAutoScrolling());
    anchor->Tick();
    EXPECT_FALSE(m_view->IsAutoScrolling());
    MiddlePress();
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_view->IsAutoScrolling());
    MiddlePress();
    MiddlePress();
    EXPECT_FALSE(m_view->IsAutoScrolling());
    // The ticks run by themselves.
    MiddlePress();
    QTest::mousePress(anchor, Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_TRUE(test::WaitUntil([&] { return !m_view->IsAutoScrolling(); }));
}

TEST_F(AnchorOnAView, NeedsAScrollBarAndAPlainMiddleButton)
{
    QTest::mousePress(m_view->viewport(), Qt::MiddleButton, Qt::ShiftModifier, QPoint(200, 200));
    EXPECT_FALSE(m_view->IsAutoScrolling());
    m_view->SetZoom(ZoomCustom, 10);
    ASSERT_FALSE(m_view->HasVerticalBar());
    MiddlePress();
    EXPECT_FALSE(m_view->IsAutoScrolling());
}
