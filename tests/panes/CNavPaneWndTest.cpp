// SPDX-License-Identifier: GPL-3.0-or-later
#include "CNavPaneWnd.h"

#include "StringTable.h"
#include "SystemColors.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

QRgb Rgb(const QColor& colour)
{
    return colour.rgb();
}

// Splits the ColorRef with its own accessors, so the order in which it stores the channels does
// not matter to the comparison.
QRgb Rgb(SystemColor colour)
{
    const ColorRef c = GetSystemColor(colour);
    return qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

/// The document window as the pane sees it: it counts the pane's requests.
class FrameStandIn : public QWidget
{
public:
    int expands = 0;
    int collapses = 0;

protected:
    bool event(QEvent* event) override
    {
        // The pane's two requests end here, counted and accepted; other events keep their normal
        // handling.
        if (event->type() == kPaneExpandEvent) {
            ++expands;
            event->accept();
            return true;
        }
        if (event->type() == kPaneCollapseEvent) {
            ++collapses;
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }
};

class NavPane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = std::make_unique<FrameStandIn>();
        m_frame->resize(300, 500);
        // Between the pane and the frame, as in a document window.
        auto* between = new QWidget(m_frame.get());
        between->resize(300, 500);
        m_pane = new CNavPaneWnd(&m_app, between);
        m_pane->setGeometry(0, 0, 200, 500);
        m_frame->show();
    }

    QWidget* AddTab(const QString& title)
    {
        auto* window = new QWidget;
        // Lets the page window take the keyboard focus, which the click test looks for.
        window->setFocusPolicy(Qt::StrongFocus);
        m_pane->AddTab(title, window);
        return window;
    }

    // The expected length of a tab, which is its title's width in 13-pixel bold Arial. It is
    // measured rather than written as a number because the font actually found, and so the width,
    // differs between machines.
    static int BoldWidth(const QString& title)
    {
        QFont font = QApplication::font();
        font.setFamily("Arial");
        font.setPixelSize(13);
        font.setWeight(QFont::Bold);
        return QFontMetrics(font).horizontalAdvance(title);
    }

    // Declared before the frame so that it is destroyed after it: the pane is given a pointer to
    // this object and must not outlive it.
    Observable m_app;
    std::unique_ptr<FrameStandIn> m_frame;
    CNavPaneWnd* m_pane = nullptr;
};

TEST_F(NavPane, PlacesTabsDownTheStripTwentyPixelsApart)
{
    QWidget* outline = AddTab("书签");
    QWidget* thumbnails = AddTab("缩略图");
    ASSERT_EQ(m_pane->GetTabCount(), 2);
    const Rect first = m_pane->GetTab(0).rect;
    const Rect second = m_pane->GetTab(1).rect;
    // A title 26 pixels wide would give a tab from 25 to 51, and the next would start at 71.
    EXPECT_EQ(first, (Rect{1, 25, 20, 25 + BoldWidth("书签")}));
    EXPECT_EQ(second, (Rect{1, first.bottom + 20, 20, first.bottom + 20 + BoldWidth("缩略图")}));

    // The first tab is the active one; only its window shows, in the framed area.
    EXPECT_EQ(m_pane->GetActiveTab(), 0);
    EXPECT_TRUE(outline->isVisible());
    EXPECT_FALSE(thumbnails->isVisible());
    // The page takes what is left of the pane, here 172 by 477. Without the frame it gains the
    // one-pixel line at its left and top, which gives 173 by 478.
    EXPECT_EQ(outline->geometry(), QRect(28, 23, 200 - 28, 500 - 23));

    m_pane->SetTabFramed(outline, false);
    EXPECT_EQ(outline->geometry(), QRect(27, 22, 200 - 27, 500 - 22));
}

TEST_F(NavPane, ALongerTitleMovesTheLaterTabsDown)
{
    QWidget* first = AddTab("书签");
    AddTab("缩略图");
    AddTab("搜索结果");
    // Copies, not references, so they keep the positions from before the title changes.
    const Rect secondBefore = m_pane->GetTab(1).rect;
    const Rect thirdBefore = m_pane->GetTab(2).rect;

    m_pane->SetTabTitle(first, "书签书签书签");
    const int change = BoldWidth("书签书签书签") - BoldWidth("书签");
    ASSERT_GT(change, 0);
    EXPECT_EQ(m_pane->GetTab(0).title, "书签书签书签");
    EXPECT_EQ(m_pane->GetTab(0).rect.bottom, 25 + BoldWidth("书签书签书签"));
    // Later tabs move by the difference in width and keep their own length, so the gap of 20
    // survives.
    EXPECT_EQ(m_pane->GetTab(1).rect, secondBefore.Translated(0, change));
    EXPECT_EQ(m_pane->GetTab(2).rect, thirdBefore.Translated(0, change));
    EXPECT_EQ(m_pane->GetTab(2).rect.top - m_pane->GetTab(1).rect.bottom, 20);
}

TEST_F(NavPane, HitTestsBodiesCapsAndOverlapsInFavourOfTheActiveAndNearerTab)
{
    std::vector<QWidget*> windows;
    for (const char* title : {"书签", "缩略图", "搜索结果"})
        windows.push_back(AddTab(title));
    const Rect a = m_pane->GetTab(0).rect;
    const Rect b = m_pane->GetTab(1).rect;

    struct Case
    {
        Point point;
        int active;
        int expected;
    };
    // The gap is 20, so a point 8 below one tab is 12 above the next and within its 18-pixel cap.
    // If neither of the two is active, the one nearer to the active tab wins: below the first tab
    // with the third active that is tab 1, and below the second with the first active it is tab 1
    // again.
    const std::vector<Case> cases = {
        {{10, (a.top + a.bottom) / 2}, 0, 0}, // body
        {{5, a.top - 5}, 0, -1},              // left of the slanted edge
        {{18, a.top - 5}, 0, 0},              // in the cap
        {{19, a.top - 18}, 0, 0},             // the cap's tip
        {{19, a.top - 19}, 0, -1},            // above the cap
        {{20, a.top + 1}, 0, -1},             // right edge is exclusive
        {{0, a.top + 1}, 0, -1},              // left of the tab
        // Eight pixels below the first tab the second tab's cap begins: where both reach, the
        // active tab wins, and with a third tab active the nearer one.
        {{18, a.bottom + 8}, 0, 0},
        {{18, a.bottom + 8}, 1, 1},
        {{18, a.bottom + 8}, 2, 1},
        {{18, b.bottom + 8}, 0, 1},
        {{18, b.bottom + 8}, 2, 2},
        {{10, 2000}, 0, -1},
    };
    for (const Case& c : cases) {
        // Activated before each query because the answer in the overlaps depends on the active
        // tab.
        m_pane->ActivateTab(windows[static_cast<size_t>(c.active)], false);
        EXPECT_EQ(m_pane->GetTabFromPoint(c.point), c.expected)
            << c.point.x << "," << c.point.y << " active " << c.active;
    }
}

TEST_F(NavPane, ClickingATabActivatesItAndAsksToExpandAlsoWhenActive)
{
    QWidget* outline = AddTab("书签");
    QWidget* thumbnails = AddTab("缩略图");
    const Rect second = m_pane->GetTab(1).rect;

    QTest::mouseClick(m_pane, Qt::LeftButton, {}, QPoint(10, (second.top + second.bottom) / 2));
    EXPECT_EQ(m_pane->GetActiveTab(), 1);
    EXPECT_TRUE(thumbnails->isVisible());
    EXPECT_FALSE(outline->isVisible());
    // Focus can be checked only while the application has an active window; some platforms never
    // activate one in a test run.
    EXPECT_TRUE(thumbnails->hasFocus() || !QApplication::activeWindow());
    EXPECT_EQ(m_frame->expands, 1);

    QTest::mouseClick(m_pane, Qt::LeftButton, {}, QPoint(10, (second.top + second.bottom) / 2));
    EXPECT_EQ(m_frame->expands, 2);

    // A click off every tab asks for nothing.
    QTest::mouseClick(m_pane, Qt::LeftButton, {}, QPoint(100, 300));
    EXPECT_EQ(m_frame->expands, 2);
    EXPECT_EQ(m_frame->collapses, 0);
}

TEST_F(NavPane, HideButtonCollapsesOnlyWhenReleasedOverItself)
{
    AddTab("书签");
    const Rect button = m_pane->GetHideButtonRect();
    // At a width of 200 the button spans 179 to 198 across and 2 to 20 down; it is placed from the
    // right edge and so moves with the pane's width.
    ASSERT_EQ(button, (Rect{200 - 21, 2, 200 - 2, 20}));
    const QPoint inside(button.left + 5, button.top + 5);
    const QPoint outside(100, 200);

    QTest::mousePress(m_pane, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(m_pane->IsHideButtonPressed());
    // Dragging off releases the button's look but not the press itself, so coming back presses it
    // again. What counts is where the mouse button is let go.
    QTest::mouseMove(m_pane, outside);
    EXPECT_FALSE(m_pane->IsHideButtonPressed());
    EXPECT_FALSE(m_pane->IsHideButtonHot());
    QTest::mouseMove(m_pane, inside);
    EXPECT_TRUE(m_pane->IsHideButtonPressed());
    QTest::mouseMove(m_pane, outside);
    QTest::mouseRelease(m_pane, Qt::LeftButton, {}, outside);
    EXPECT_EQ(m_frame->collapses, 0);
    EXPECT_FALSE(m_pane->IsHideButtonPressed());

    QTest::mousePress(m_pane, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(m_pane, Qt::LeftButton, {}, inside);
    EXPECT_EQ(m_frame->collapses, 1);
    EXPECT_FALSE(m_pane->IsHideButtonPressed());
}

TEST_F(NavPane, HasNoHideButtonAtFiftyPixelsOrLess)
{
    AddTab("书签");
    m_pane->resize(51, 500);
    EXPECT_FALSE(m_pane->GetHideButtonRect().IsEmpty());
    m_pane->resize(50, 500);
    EXPECT_TRUE(m_pane->GetHideButtonRect().IsEmpty());

    // Where the button would be, a click does nothing and nothing is drawn.
    const QImage before = m_pane->grab().toImage();
    QTest::mousePress(m_pane, Qt::LeftButton, {}, QPoint(50 - 10, 8));
    QTest::mouseRelease(m_pane, Qt::LeftButton, {}, QPoint(50 - 10, 8));
    EXPECT_EQ(m_frame->collapses, 0);
    const QImage after = m_pane->grab().toImage();
    EXPECT_EQ(before, after);
    const QRgb face = Rgb(SystemColor::ButtonFace);
    // The columns the button would cover at this width: 50 - 21 = 29 up to, but not including, 50
    // - 2 = 48.
    for (int x = 29; x < 48; ++x)
        EXPECT_EQ(Rgb(after.pixelColor(x, 8)), face) << x;
}

TEST_F(NavPane, HidesEveryPageWindowWhenThereIsNoRoomForOne)
{
    QWidget* outline = AddTab("书签");
    AddTab("缩略图");
    // A framed page starts at x = 28, so 27 pixels leave nothing for it.
    m_pane->resize(27, 500);
    EXPECT_FALSE(outline->isVisible());
    m_pane->SetTabFramed(outline, false);
    // Without the frame the page starts at x = 27, and 28 pixels leave it a single column, which
    // is enough to show it. Its top is at 22, so a height of 22 below hides it again.
    m_pane->resize(28, 500);
    EXPECT_TRUE(outline->isVisible());
    m_pane->resize(200, 22);
    EXPECT_FALSE(outline->isVisible());
}

TEST_F(NavPane, PaintsTheStripTabsAndFrameLines)
{
    AddTab("书签");
    AddTab("缩略图");
    const QImage image = m_pane->grab().toImage();
    const ColorRef shade = CNavPaneWnd::GetShadeColor();
    const QColor shadeColour(ColorRed(shade), ColorGreen(shade), ColorBlue(shade));
    const Rect a = m_pane->GetTab(0).rect;
    const Rect b = m_pane->GetTab(1).rect;

    // The first tab starts at 25 and its cap reaches 18 pixels up to 7, so y = 5 is still plain
    // strip.
    EXPECT_EQ(Rgb(image.pixelColor(10, 5)), Rgb(shadeColour)); // strip above the first cap
    EXPECT_EQ(Rgb(image.pixelColor(20, 400)), Rgb(SystemColor::WindowFrame));
    EXPECT_EQ(Rgb(image.pixelColor(21, 400)), Rgb(SystemColor::ButtonHighlight));
    // The active tab opens into the page area over the separator lines.
    EXPECT_EQ(Rgb(image.pixelColor(20, a.top + 2)), Rgb(SystemColor::ButtonFace));
    EXPECT_EQ(Rgb(image.pixelColor(1, a.top + 2)), Rgb(SystemColor::WindowFrame));
    EXPECT_EQ(Rgb(image.pixelColor(2, a.top + 2)), Rgb(SystemColor::ButtonHighlight));
    // An inactive tab is closed by the separator.
    EXPECT_EQ(Rgb(image.pixelColor(20, b.top + 2)), Rgb(SystemColor::WindowFrame));
    EXPECT_EQ(Rgb(image.pixelColor(2, b.top + 2)), Rgb(SystemColor::ButtonFace));
    // The title's dark pixels lie inside the tab.
    int dark = 0;
    for (int y = a.top; y < a.bottom; ++y) {
        // Leaves out the columns with the tab's own border and highlight, so that the dark pixels
        // counted come from the title.
        for (int x = 3; x < 18; ++x)
            dark += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 10);
    // Frame lines of the framed page window.
    EXPECT_EQ(Rgb(image.pixelColor(27, 300)), Rgb(SystemColor::ButtonShadow));
    EXPECT_EQ(Rgb(image.pixelColor(100, 22)), Rgb(SystemColor::ButtonShadow));
}

TEST_F(NavPane, ReloadsTheHideButtonTipOnALanguageChange)
{
    EXPECT_EQ(m_pane->GetHideButtonTip(), "隐藏");
    // The lookup is global, not part of the fixture. It answers for a single id and returns
    // nullopt for the rest.
    SetStringLookup([](int id) -> std::optional<QString> {
        if (id == 255)
            return QString("Hide");
        return std::nullopt;
    });
    // The tip text is fetched again in response to this message.
    m_app.Notify(Message(NOTE_LANGUAGE_CHANGED));
    EXPECT_EQ(m_pane->GetHideButtonTip(), "Hide");
    // Removes the lookup so that it does not reach into tests that run later in the same process.
    // The check above is an EXPECT, so this line is reached even if it fails.
    SetStringLookup({});
}

} // namespace
