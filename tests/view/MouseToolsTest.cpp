// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's mouse tools: their commands and setting, presses, drags and clicks with each
// tool, the keys held with them, double clicks, the cursor and the page context menu.
#include "AppSettings.h"
#include "CDjVuView.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "IViewHost.h"
#include "MouseTestSupport.h"
#include "PageMenu.h"
#include "StringTable.h"
#include "TestSupport.h"
#include "ViewTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

using test::MouseViewTest;

TEST_F(MouseViewTest, HandAndTextCommandsLeadToEachOtherAndTheNormalViewKeepsTheTool)
{
    CDjVuView& view = MakeView(Continuous, ZoomFitWidth);
    EXPECT_EQ(view.GetMouseTool(), ToolHand);
    EXPECT_TRUE(Checked(ID_MODE_DRAG));
    struct Step
    {
        int command;
        int tool;
    };
    for (const Step& step :
         {Step{ID_MODE_DRAG, ToolSelectText}, Step{ID_MODE_DRAG, ToolHand},
          Step{ID_MODE_SELECT, ToolSelectText}, Step{ID_MODE_SELECT, ToolHand},
          Step{ID_MODE_ZOOM_RECT, ToolZoomRect}, Step{ID_MODE_DRAG, ToolHand},
          Step{ID_MODE_MAGNIFY, ToolMagnifier}, Step{ID_MODE_SELECT, ToolSelectText},
          Step{ID_MODE_SELECT_RECT, ToolSelectRect}}) {
        view.OnCommand(step.command);
        EXPECT_EQ(view.GetMouseTool(), step.tool) << step.command;
        EXPECT_EQ(GetAppSettings().displayMode, step.tool);
        EXPECT_TRUE(Checked(ID_MODE_DRAG + step.tool));
    }
    // The full-screen clicks are not kept, and views of another kind start with the tool their
    // window prepared and keep nothing.
    view.SetMouseTool(ToolFullScreenClicks);
    EXPECT_EQ(GetAppSettings().displayMode, ToolSelectRect);
    CDjVuView other(m_document.get(), &m_application, nullptr);
    ViewPreparation preparation;
    preparation.kind = CDjVuView::FullScreenView;
    preparation.mouseTool = ToolZoomRect;
    other.Prepare(preparation);
    other.resize(300, 300);
    other.OnInitialUpdate();
    EXPECT_EQ(other.GetMouseTool(), ToolZoomRect);
    other.OnCommand(ID_MODE_DRAG);
    EXPECT_EQ(GetAppSettings().displayMode, ToolSelectRect);
}

TEST_F(MouseViewTest, AStoredToolTheSettingCannotHoldStartsWithTheHand)
{
    for (int stored : {int{ToolZoomRect}, int{ToolFullScreenClicks}, -1, 9}) {
        GetAppSettings().displayMode = stored;
        CDjVuView view(m_document.get(), &m_application, nullptr);
        view.resize(300, 300);
        view.OnInitialUpdate();
        EXPECT_EQ(view.GetMouseTool(), stored == ToolZoomRect ? ToolZoomRect : ToolHand) << stored;
    }
}

TEST_F(MouseViewTest, APlainClickClearsTheSelectionExceptTheClickThatGaveTheFocus)
{
    CDjVuView& view = MakeFocusedView(Continuous, ZoomFitWidth);
    bool changed = false;
    view.SelectTextRange(0, 0, -1, changed);
    ASSERT_TRUE(view.HasTextSelection());
    // The first click after the view got the focus keeps it.
    Click(PointOnPage(0, 0.5, 0.5));
    EXPECT_TRUE(view.HasTextSelection());
    // A click that moves is a drag of the hand, and keeps it too.
    Press(PointOnPage(0, 0.5, 0.5));
    Move(PointOnPage(0, 0.5, 0.4));
    Release(PointOnPage(0, 0.5, 0.4));
    EXPECT_TRUE(view.HasTextSelection());
    Click(PointOnPage(0, 0.5, 0.5));
    EXPECT_FALSE(view.HasTextSelection());
}

TEST_F(MouseViewTest, TheHandKeepsTheGrabbedPointUnderThePointer)
{
    CDjVuView& view = MakeFocusedView(Continuous, ZoomCustom);
    view.SetZoom(ZoomCustom, 200);
    view.ScrollToPosition({100, 800});
    const Point start{300, 200};
    Press(start);
    EXPECT_EQ(view.GetDragKind(), DragKind::Hand);
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::ClosedHandCursor);
    Move({start.x - 30, start.y + 40});
    EXPECT_EQ(view.GetScrollPosition(), (Point{130, 760}));
    Move({start.x - 30, start.y - 500});
    EXPECT_EQ(view.GetScrollPosition(), (Point{130, 1300}));
    Release({start.x - 30, start.y - 500});
    EXPECT_EQ(view.GetDragKind(), DragKind::None);
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(MouseViewTest, ARectangleMustOpenAPagePixelBothWays)
{
    CDjVuView& view = MakeFocusedView(SinglePage, ZoomCustom);
    const double zoom = view.GetZoom();
    // 100 % on the 96-dpi screen: a page pixel of the 100-dpi book is 0.96 screen pixels.
    struct Case
    {
        int tool;
        Point move;
        bool kept;
    };
    for (const Case& c : {Case{ToolSelectRect, {0, 0}, false}, Case{ToolSelectRect, {3, 0}, false},
                          Case{ToolSelectRect, {0, 3}, false}, Case{ToolSelectRect, {3, 3}, true},
                          Case{ToolZoomRect, {1, 0}, false}, Case{ToolZoomRect, {0, 1}, false}}) {
        view.SetMouseTool(c.tool);
        const Point from = PointOnPage(0, 0.3, 0.3);
        Press(from);
        EXPECT_EQ(view.GetDragKind(), DragKind::Rectangle);
        Move({from.x + c.move.x, from.y + c.move.y});
        Release({from.x + c.move.x, from.y + c.move.y});
        EXPECT_EQ(!view.GetRectSelection().IsEmpty(), c.kept) << c.move.x << "," << c.move.y;
        EXPECT_DOUBLE_EQ(view.GetZoom(), zoom);
    }
}

TEST_F(MouseViewTest, TheZoomToolZoomsToTheRectangleAndDropsIt)
{
    CDjVuView& view = MakeFocusedView(SinglePage, ZoomFitPage);
    view.SetMouseTool(ToolZoomRect);
    const Point from = PointOnPage(0, 0.2, 0.2);
    const Point to = PointOnPage(0, 0.4, 0.3);
    Press(from);
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::BitmapCursor);
    Move(to);
    const Rect rect = view.GetRectSelection().rect;
    Release(to);
    EXPECT_TRUE(view.GetRectSelection().IsEmpty());
    EXPECT_EQ(view.GetZoomType(), ZoomCustom);
    // The rectangle fills the area left with both scroll bars in one direction.
    const Rect shown = view.PageToScreenCoords(0, rect, false);
    const Size client = view.GetClientSize();
    ASSERT_TRUE(view.HasHorizontalBar() && view.HasVerticalBar());
    EXPECT_LE(shown.Width(), client.cx + 1);
    EXPECT_LE(shown.Height(), client.cy + 1);
    EXPECT_GE(std::max(shown.Width() - client.cx, shown.Height() - client.cy), -2);
    // Its middle is the middle of the window.
    const Point scroll = view.GetScrollPosition();
    EXPECT_NEAR((shown.left + shown.right) / 2 - scroll.x, client.cx / 2, 10);
    EXPECT_NEAR((shown.top + shown.bottom) / 2 - scroll.y, client.cy / 2, 10);
}

TEST_F(MouseViewTest, DraggingTextBackAcrossPagesAndForthAgain)
{
    CDjVuView& view = MakeFocusedView(Continuous, ZoomCustom, {400, 780});
    view.SetZoom(ZoomCustom, 20);
    view.SetMouseTool(ToolSelectText);
    const std::vector<const TextZone*> page5 = Words(4);
    const std::vector<const TextZone*> page3 = Words(2);
    ASSERT_GT(page5.size(), 10u);
    const int anchor = page5[5]->start;

    Press(PointOnZone(4, *page5[5]));
    EXPECT_EQ(view.GetDragKind(), DragKind::Text);
    Move(PointOnZone(2, *page3[3]));
    // The end of page 3 from the word reached, all of page 4, page 5 up to the anchor.
    EXPECT_EQ(view.GetPage(2).selection.start, page3[3]->start);
    EXPECT_EQ(view.GetPage(2).selection.end, page3.back()->End());
    EXPECT_EQ(view.GetPage(3).selection.start, Words(3).front()->start);
    EXPECT_EQ(view.GetPage(3).selection.end, Words(3).back()->End());
    EXPECT_EQ(view.GetPage(4).selection.start, 0);
    EXPECT_EQ(view.GetPage(4).selection.end, page5[4]->End());
    EXPECT_TRUE(view.HasTextSelection());

    // Back onto page 5, past the anchor: pages 3 and 4 are cleared.
    Move(PointOnZone(4, *page5[8]));
    EXPECT_TRUE(view.GetPage(2).selection.IsEmpty());
    EXPECT_TRUE(view.GetPage(3).selection.IsEmpty());
    EXPECT_EQ(view.GetPage(4).selection.start, anchor);
    EXPECT_EQ(view.GetPage(4).selection.end, page5[7]->End());
    Release(PointOnZone(4, *page5[8]));
    // Back to the anchor itself: nothing.
    Press(PointOnZone(4, *page5[5]));
    Move(PointOnZone(4, *page5[5]));
    EXPECT_FALSE(view.HasTextSelection());
    Release(PointOnZone(4, *page5[5]));
}

TEST_F(MouseViewTest, ATextDragBeyondTheEdgeScrollsAndSelectsOn)
{
    CDjVuView& view = MakeFocusedView(Continuous, ZoomFitWidth);
    view.SetMouseTool(ToolSelectText);
    const std::vector<const TextZone*> words = Words(0);
    Press(PointOnZone(0, *words[0]));
    Move(PointOnZone(0, *words[2]));
    const int end = view.GetPage(0).selection.end;
    // The pointer below the window: each tick scrolls and takes the selection along.
    const QPoint below = view.viewport()->mapToGlobal(QPoint(100, view.viewport()->height() + 20));
    QCursor::setPos(below);
    const int y = view.GetScrollPosition().y;
    view.OnDragScrollTick();
    EXPECT_EQ(view.GetScrollPosition().y, y + 50);
    EXPECT_GT(view.GetPage(0).selection.end, end);
    Release(PointOnZone(0, *words[2]));
    EXPECT_FALSE(view.IsDragScrolling());
}

TEST_F(MouseViewTest, CtrlMakesAnyToolTheMagnifierAndShiftTheSelectionToolsTheHand)
{
    CDjVuView& view = MakeFocusedView(Continuous, ZoomFitWidth);
    ASSERT_TRUE(view.HasVerticalBar());
    struct Case
    {
        int tool;
        int key; // 0 none, 16 Shift, 17 Ctrl
        DragKind drag;
    };
    for (const Case& c :
         {Case{ToolHand, 17, DragKind::Magnifier}, Case{ToolSelectText, 17, DragKind::Magnifier},
          Case{ToolZoomRect, 17, DragKind::Magnifier}, Case{ToolMagnifier, 0, DragKind::Magnifier},
          Case{ToolSelectText, 16, DragKind::Hand}, Case{ToolSelectRect, 16, DragKind::Hand},
          Case{ToolMagnifier, 16, DragKind::Hand}}) {
        view.SetMouseTool(c.tool);
        if (c.key != 0)
            m_application.Notify(KeyStateMsg(NOTE_KEY_STATE, c.key, true));
        const Point at = PointOnPage(0, 0.5, 0.5);
        if (c.key == 17 || (c.tool == ToolMagnifier && c.key == 0)) {
            EXPECT_EQ(view.viewport()->cursor().shape(), Qt::BitmapCursor);
        }
        Press(at);
        EXPECT_EQ(view.GetDragKind(), c.drag) << c.tool << " " << c.key;
        Release(at);
        if (c.key != 0)
            m_application.Notify(KeyStateMsg(NOTE_KEY_STATE, c.key, false));
    }
    // A document that fits the window has nothing to drag: Shift leaves the text tool.
    view.OnCommand(ID_ZOOM_FITPAGE);
    view.SetZoom(ZoomCustom, 10);
    ASSERT_FALSE(view.HasVerticalBar() || view.HasHorizontalBar());
    view.SetMouseTool(ToolSelectText);
    m_application.Notify(KeyStateMsg(NOTE_KEY_STATE, 16, true));
    Press(PointOnPage(0, 0.5, 0.5));
    EXPECT_EQ(view.GetDragKind(), DragKind::Text);
    Release(PointOnPage(0, 0.5, 0.5));
    m_application.Notify(KeyStateMsg(NOTE_KEY_STATE, 16, false));
}

TEST_F(MouseViewTest, BothButtonsDragTheDocument)
{
    CDjVuView& view = MakeFocusedView(Continuous, ZoomFitWidth);
    view.SetMouseTool(ToolSelectText);
    const Point at = PointOnPage(0, 0.5, 0.5);
    // The right button joins a left press that has not moved.
    Press(at);
    EXPECT_EQ(view.GetDragKind(), DragKind::Text);
    Press(at, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(view.GetDragKind(), DragKind::Hand);
    Release(at, Qt::RightButton, Qt::LeftButton);
    Release(at);
    // A left press while the right button is held.
    Press(at, Qt::RightButton);
    Press(at, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(view.GetDragKind(), DragKind::Hand);
    Release(at);
}

TEST_F(MouseViewTest, TheFullScreenClicksTurnPages)
{
    CDjVuView view(m_document.get(), &m_application, nullptr);
    ViewPreparation preparation;
    preparation.kind = CDjVuView::FullScreenView;
    preparation.layout = SinglePage;
    view.Prepare(preparation);
    view.resize(600, 400);
    view.show();
    view.OnInitialUpdate();
    view.SetMouseTool(ToolFullScreenClicks);
    const QPoint at(300, 200);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(view.GetCurrentPage(), 2);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(view.GetCurrentPage(), 1);
    // With Shift held the clicks do nothing (a page that fits the window has nothing to drag).
    m_application.Notify(KeyStateMsg(NOTE_KEY_STATE, 16, true));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(view.GetCurrentPage(), 1);
    m_application.Notify(KeyStateMsg(NOTE_KEY_STATE, 16, false));
}

/// The double click's copy on text.djvu: the word under the pointer from its first to its last
/// ASCII letter, and only when those are two letters.
TEST_F(MouseViewTest, ADoubleClickSelectsTheWordAndCopiesItsLetters)
{
    OpenDocument("text.djvu");
    CDjVuView& view = MakeFocusedView(SinglePage, ZoomCustom);
    GetAppSettings().dblclkCopy = true;
    const std::shared_ptr<const PageText> text = view.GetSource()->GetPageInfo(0, true, false).text;
    ASSERT_TRUE(text);
    const TextZone& column = text->page.children[0];
    const TextZone& line1 = column.children[0].children[0].children[0];
    const TextZone& line2 = column.children[0].children[0].children[1];
    const TextZone& line3 = column.children[1].children[0].children[0];
    struct Case
    {
        const TextZone* zone;
        const char* selected;
        const char* copied; // none: the clipboard keeps what it had
    };
    const Case cases[] = {
        {&line1.children[0], "Hidden", "Hidden"},
        // A non-letter at the end is left out.
        {&line1.children[2], "hyphen-", "hyphen"},
        // Characters are the finest zones of this word: one letter copies nothing.
        {&line2.children[1].children[0], "G", nullptr},
        {&line2.children[1].children[2], "ü", nullptr},
        // No ASCII letter at all.
        {&line3.children[0], "第二", nullptr},
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        DoubleClick(PointOnZone(0, *c.zone));
        EXPECT_EQ(view.GetText(true), QString::fromUtf8(c.selected));
        EXPECT_EQ(QGuiApplication::clipboard()->text(),
                  QString::fromUtf8(c.copied ? c.copied : "before"))
            << c.selected;
    }
    // Without the setting nothing is copied.
    GetAppSettings().dblclkCopy = false;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    DoubleClick(PointOnZone(0, line1.children[0]));
    EXPECT_EQ(view.GetText(true), "Hidden");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    // Outside the page's image there is nothing to select.
    DoubleClick({view.GetClientSize().cx - 2, view.GetClientSize().cy - 2});
    EXPECT_FALSE(view.HasTextSelection());
}

TEST(ViewCursors, TheFirstRuleThatFitsChoosesTheCursor)
{
    struct Case
    {
        CursorSituation situation;
        ViewCursor cursor;
    };
    const Case cases[] = {
        {{.magnifierShown = true, .drag = DragKind::Hand}, ViewCursor::Magnifier},
        {{.drag = DragKind::Hand, .ctrlDown = true}, ViewCursor::ClosedHand},
        {{.drag = DragKind::Text}, ViewCursor::TextBeam},
        {{.drag = DragKind::Rectangle, .tool = ToolZoomRect}, ViewCursor::Zoom},
        {{.drag = DragKind::Rectangle, .tool = ToolSelectRect}, ViewCursor::Cross},
        {{.drag = DragKind::Link, .overLink = true}, ViewCursor::PointingHand},
        {{.drag = DragKind::Link, .ctrlDown = true}, ViewCursor::PointingHand},
        {{.tool = ToolHand, .ctrlDown = true, .overLink = true}, ViewCursor::Magnifier},
        {{.tool = ToolHand, .overLink = true}, ViewCursor::PointingHand},
        {{.tool = ToolSelectText, .overTextPage = true, .overLink = true},
         ViewCursor::PointingHand},
        {{.tool = ToolSelectText, .ctrlDown = true}, ViewCursor::Magnifier},
        {{.tool = ToolMagnifier}, ViewCursor::Magnifier},
        {{.tool = ToolMagnifier, .shiftDown = true}, ViewCursor::OpenHand},
        {{.tool = ToolMagnifier, .shiftDown = true, .documentFits = true}, ViewCursor::Arrow},
        {{.tool = ToolHand}, ViewCursor::OpenHand},
        {{.tool = ToolHand, .documentFits = true}, ViewCursor::Arrow},
        {{.tool = ToolSelectRect, .shiftDown = true}, ViewCursor::OpenHand},
        {{.tool = ToolSelectRect, .shiftDown = true, .documentFits = true}, ViewCursor::Cross},
        {{.tool = ToolZoomRect}, ViewCursor::Zoom},
        {{.tool = ToolSelectText, .overTextPage = true}, ViewCursor::TextBeam},
        {{.tool = ToolSelectText}, ViewCursor::Arrow},
        {{.tool = ToolFullScreenClicks}, ViewCursor::Arrow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseCursor(c.situation), c.cursor) << &c - cases;
}

/// The items of popup 0 of menu 131, in their order.
std::vector<int> Items(const QMenu& menu)
{
    std::vector<int> items;
    for (const QAction* action : menu.actions())
        items.push_back(action->isSeparator() ? 0 : action->data().toInt());
    return items;
}

TEST(PageMenu, OffersWhatTheSelectionAllows)
{
    struct Case
    {
        PageMenuContext context;
        std::vector<int> items;
    };
    const Case cases[] = {
        {{.textSelected = true}, {57634, 33125, 33143, 0, 32815, 32809}},
        {{.rectSelected = true}, {57634, 33124, 33143, 32816, 33144, 0, 32815, 32809}},
        {{}, {33143, 0, 32815, 32809}},
        {{.overUserHighlight = true}, {33131, 33130, 0, 33143, 0, 32815, 32809}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QMenu> menu = test::PageMenu();
        AdjustPageMenu(*menu, c.context);
        EXPECT_EQ(Items(*menu), c.items);
        if (c.context.rectSelected) {
            EXPECT_EQ(menu->actions().front()->text(), LoadString(299));
        }
    }
}

/// A host whose page menu is popup 0 of menu 131, and a command target that records what the
/// view's context page was when the chosen command reached it.
class MenuHost : public test::PageMenuHost, public CommandTarget
{
public:
    bool OnCommand(int id) override
    {
        commands.push_back({id, view->GetContextPage()});
        return true;
    }
    bool OnUpdateCommand(int, CommandState&) override { return true; }

    CDjVuView* view = nullptr;
    std::vector<std::pair<int, int>> commands; // command, context page
};

TEST_F(MouseViewTest, TheContextMenuComesWithTheRightReleaseAndItsCommandSeesThePage)
{
    MenuHost host;
    m_host = &host;
    CDjVuView& view = MakeFocusedView(Continuous, ZoomCustom, {600, 780});
    view.SetZoom(ZoomCustom, 30);
    host.view = &view;
    SetCommandChain([&host] { return std::vector<CommandTarget*>{&host}; });
    // Chooses the item of command from the menu while it is open, and records the items.
    std::vector<int> items;
    const auto choose = [&items](int command) {
        QTimer::singleShot(0, [&items, command] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            items = Items(*menu);
            for (QAction* action : menu->actions()) {
                if (action->data().toInt() == command)
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
    };

    // The press alone shows nothing, as X11's context-menu request at the press does.
    const Point onPage2 = PointOnPage(1, 0.5, 0.5);
    Press(onPage2, Qt::RightButton);
    QContextMenuEvent atPress(QContextMenuEvent::Mouse, onPage2.ToQPoint(),
                              view.viewport()->mapToGlobal(onPage2.ToQPoint()));
    QApplication::sendEvent(view.viewport(), &atPress);
    EXPECT_FALSE(QApplication::activePopupWidget());
    choose(32809);
    Release(onPage2, Qt::RightButton);
    EXPECT_EQ(items, (std::vector<int>{33143, 0, 32815, 32809}));
    ASSERT_EQ(host.commands, (std::vector<std::pair<int, int>>{{32809, 1}}));
    EXPECT_EQ(view.GetContextPage(), -1);

    // The keyboard's request asks about the client area's top-left corner, here on the first
    // page (the Menu key's request).
    view.SetZoom(ZoomCustom, 150);
    view.ScrollToPosition({10, 10});
    bool changed = false;
    view.SelectTextRange(0, 0, 10, changed);
    choose(57634);
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(200, 200),
                            view.viewport()->mapToGlobal(QPoint(200, 200)));
    QApplication::sendEvent(view.viewport(), &byKey);
    EXPECT_EQ(items, (std::vector<int>{57634, 33125, 33143, 0, 32815, 32809}));
    EXPECT_EQ(host.commands.back(), (std::pair<int, int>{57634, 0}));
    // With the margin there (Shift+F10 asks too), the current page.
    view.GoToPage(2);
    choose(32815);
    QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(host.commands.back(), (std::pair<int, int>{32815, 2}));

    // Outside every page image there is no menu.
    host.commands.clear();
    view.ScrollToPosition({0, 0});
    Press({1, 1}, Qt::RightButton);
    Release({1, 1}, Qt::RightButton);
    EXPECT_TRUE(host.commands.empty());
    SetCommandChain({});
    // The view records its last place with its host when it goes.
    m_view.reset();
}

} // namespace
