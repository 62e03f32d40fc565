// SPDX-License-Identifier: GPL-3.0-or-later
// Full screen and the magnifier in the main frame: entering from the normal view's bitmaps,
// the keys, history and links while it shows, leaving where the user paged to, closing, and
// the magnifier's zoom and centre.
#include "AppSettings.h"
#include "CChildFrame.h"
#include "CDjVuView.h"
#include "CFullscreenWnd.h"
#include "CMagnifyWnd.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "CursorHider.h"
#include "FrameTestSupport.h"
#include "MouseState.h"
#include "TestSupport.h"

#include <QCursor>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FullScreen : public test::ActiveMainFrameTest
{
protected:
    /// A document window of name whose view has rendered what it shows.
    CChildFrame* Open(const QString& name)
    {
        CChildFrame* child = test::OpenDocumentWindow(*m_frame, test::FixturePath(name));
        EXPECT_NE(child, nullptr);
        if (!child)
            return nullptr;
        m_frame->OnIdleUpdate();
        CDjVuView* view = child->GetDjVuView();
        EXPECT_TRUE(test::WaitUntil([view] { return view->AreVisiblePagesRendered(); }));
        return child;
    }

    /// Enters full screen from child's view; the full-screen view, none when it did not show.
    CDjVuView* Enter(CChildFrame* child)
    {
        child->GetDjVuView()->setFocus();
        ExecuteCommand(ID_VIEW_FULLSCREEN);
        CDjVuView* view = m_frame->GetFullscreenViewOf(child);
        if (view) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(m_frame->GetFullscreenWnd()));
            // The idle pass enables what the full-screen view offers.
            m_frame->OnIdleUpdate();
        }
        return view;
    }

    /// Presses and releases key where the keyboard focus is, as a user types it.
    static void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
};

/// Whether a window watched got a close request while it showed: Qt ends the program only when
/// a window that shows closes.
class CloseWhileShown : public QObject
{
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && static_cast<QWidget*>(watched)->isVisible())
            seen = true;
        return false;
    }
};

} // namespace

TEST_F(FullScreen, EnteringShowsTheCopiesAtOnceThenSharpBitmapsOfTheNewSize)
{
    GetAppSettings().layout = Continuous;
    GetAppSettings().zoomType = ZoomFitWidth;
    CChildFrame* child = Open("book.djvu");
    ASSERT_NE(child, nullptr);
    CDjVuView* owner = child->GetDjVuView();
    const QSize ownerBitmap(owner->GetPage(0).bitmap->GetWidth(),
                            owner->GetPage(0).bitmap->GetHeight());

    // Before any event is handled: the sharp bitmaps come only with the events.
    owner->setFocus();
    ExecuteCommand(ID_VIEW_FULLSCREEN);
    CDjVuView* view = m_frame->GetFullscreenViewOf(child);
    ASSERT_NE(view, nullptr);
    CFullscreenWnd* window = m_frame->GetFullscreenWnd();
    EXPECT_FALSE(m_frame->isVisible());
    EXPECT_EQ(window->geometry(), window->screen()->geometry());
    EXPECT_EQ(view->geometry(), window->rect());
    EXPECT_EQ(window->windowTitle(), m_frame->windowTitle());
    // At once: the owner's bitmap, stretched to the fitted page on black.
    const ViewPage& page = view->GetPage(0);
    ASSERT_TRUE(page.bitmap);
    EXPECT_EQ(QSize(page.bitmap->GetWidth(), page.bitmap->GetHeight()), ownerBitmap);
    EXPECT_NE(QSize(page.displaySize.cx, page.displaySize.cy), ownerBitmap);
    EXPECT_EQ(view->GetZoomType(), ZoomFitPage);
    const QImage first = view->viewport()->grab().toImage();
    EXPECT_EQ(first.pixelColor(2, 2).rgb(), qRgb(0, 0, 0));
    EXPECT_EQ(first.pixelColor(page.imageOrigin.x + 5, page.imageOrigin.y + 5).rgb(),
              qRgb(255, 255, 255));

    // Then the sharp bitmap of the new size.
    ASSERT_TRUE(test::WaitUntil([view] { return view->AreVisiblePagesRendered(); }));
    EXPECT_EQ(view->GetPage(0).bitmap->GetWidth(), view->GetPage(0).displaySize.cx);
}

TEST_F(FullScreen, TheKeysPageThereAndLeavingReturnsTheNormalViewToThePageReached)
{
    GetAppSettings().layout = SinglePage;
    CChildFrame* child = Open("fourteen.djvu");
    ASSERT_NE(child, nullptr);
    child->GetDjVuView()->GoToPageWithHistory(2);
    CDjVuView* view = Enter(child);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(view->GetCurrentPage(), 2);

    // The main window's accelerators and history work although it is hidden.
    Type(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->GetCurrentPage(), 13);
    Type(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(view->GetCurrentPage(), 0);
    EXPECT_TRUE(m_frame->IsFullscreenActive());
    // Find is not offered; the pane keys do nothing.
    EXPECT_FALSE(QueryCommandState(ID_EDIT_FIND).enabled);
    EXPECT_TRUE(ExecuteCommand(ID_NEXT_PANE));
    EXPECT_EQ(QApplication::focusWidget(), view);

    view->GoToPage(11);
    Type(Qt::Key_Escape);
    EXPECT_FALSE(m_frame->IsFullscreenActive());
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_FALSE(m_frame->GetFullscreenWnd()->isVisible());
    EXPECT_EQ(child->GetDjVuView()->GetCurrentPage(), 11);
    // The normal view renders again.
    CDjVuView* owner = child->GetDjVuView();
    EXPECT_TRUE(test::WaitUntil([owner] { return owner->AreVisiblePagesRendered(); }));
}

TEST_F(FullScreen, FTogglesAndGDoesNothingThere)
{
    CChildFrame* child = Open("book.djvu");
    ASSERT_NE(child, nullptr);
    child->GetDjVuView()->setFocus();
    Type(Qt::Key_F);
    ASSERT_TRUE(m_frame->IsFullscreenActive());
    CDjVuView* view = m_frame->GetFullscreenViewOf(child);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame->GetFullscreenWnd()));
    Type(Qt::Key_G);
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_TRUE(m_frame->IsFullscreenActive());
    Type(Qt::Key_F);
    EXPECT_FALSE(m_frame->IsFullscreenActive());
}

TEST_F(FullScreen, HiddenScrollBarsStillScrollByWheelAndKeys)
{
    GetAppSettings().layout = Continuous;
    for (bool hidden : {true, false}) {
        GetAppSettings().fullscreenHideScroll = hidden;
        CChildFrame* child = Open("book.djvu");
        ASSERT_NE(child, nullptr);
        CDjVuView* view = Enter(child);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->HasVerticalBar()) << hidden;
        EXPECT_EQ(view->verticalScrollBar()->isVisible(), !hidden);
        EXPECT_EQ(view->GetClientSize().cx,
                  view->width() - (hidden ? 0 : view->verticalScrollBar()->width()));

        const int top = view->GetScrollPosition().y;
        const QPoint centre = view->viewport()->rect().center();
        QWheelEvent wheel(centre, view->viewport()->mapToGlobal(centre), {}, {0, -120},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        const int wheeled = view->GetScrollPosition().y;
        EXPECT_GT(wheeled, top) << hidden;
        Type(Qt::Key_Down);
        EXPECT_GT(view->GetScrollPosition().y, wheeled) << hidden;
        m_frame->LeaveFullScreen();
        child->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FullScreen, DocumentWindowsStayWhileItShowsAndClosingItClosesTheMainWindow)
{
    CChildFrame* child = Open("book.djvu");
    ASSERT_NE(child, nullptr);
    CDjVuView* view = Enter(child);
    ASSERT_NE(view, nullptr);
    view->GoToPage(3);
    // Not even the last document window closes.
    EXPECT_FALSE(child->parentWidget()->close());
    EXPECT_EQ(m_frame->GetChildFrames().size(), 1U);
    EXPECT_TRUE(m_frame->IsFullscreenActive());

    // Alt+F4: the main window closes, after full screen is left and the normal view has
    // recorded where it was, and the program ends with it although it was hidden when asked.
    CloseWhileShown closes;
    m_frame->installEventFilter(&closes);
    m_frame->GetFullscreenWnd()->close();
    EXPECT_TRUE(m_frame->GetFullscreenWnd()->isVisible());
    ASSERT_TRUE(test::WaitUntil([this] { return m_frame->GetChildFrames().empty(); }));
    EXPECT_FALSE(m_frame->IsFullscreenActive());
    // The view records as it goes, with its document window.
    const std::vector<HistoryEntry>& entries = m_frame->GetViewHistory().GetEntries();
    ASSERT_TRUE(test::WaitUntil([&entries] { return !entries.empty(); }));
    EXPECT_EQ(entries.back().target.page, 3);
    EXPECT_TRUE(test::WaitUntil([&closes] { return closes.seen; }));
    EXPECT_FALSE(m_frame->isVisible());
}

TEST_F(FullScreen, HistoryAndLinksToAnotherDocumentLeaveIt)
{
    CChildFrame* book = Open("book.djvu");
    CChildFrame* other = Open("fourteen.djvu");
    ASSERT_TRUE(book && other);
    m_frame->AddToHistory(book->GetDjVuView(), false);
    m_frame->AddToHistory(other->GetDjVuView(), false);

    // Back to the book: full screen on the other document is left first.
    CDjVuView* view = Enter(other);
    ASSERT_NE(view, nullptr);
    view->GoToPage(5);
    Type(Qt::Key_Left, Qt::AltModifier);
    EXPECT_FALSE(m_frame->IsFullscreenActive());
    EXPECT_EQ(m_frame->GetActiveChildFrame(), book);
    EXPECT_EQ(other->GetDjVuView()->GetCurrentPage(), 5);

    // A link to another file: the normal view records where full screen was.
    view = Enter(book);
    ASSERT_NE(view, nullptr);
    view->GoToPage(2);
    view->FollowLink(test::FixturePath("fourteen.djvu").toStdString(), CDjVuView::HistoryBefore);
    EXPECT_FALSE(m_frame->IsFullscreenActive());
    EXPECT_EQ(book->GetDjVuView()->GetCurrentPage(), 2);
    EXPECT_EQ(m_frame->GetViewHistory().GetEntries().back().target.page, 2);
}

TEST_F(FullScreen, TheMagnifierShowsActualSizeOrTheLargerZoomCentredOnThePointer)
{
    GetAppSettings().layout = SinglePage;
    CChildFrame* child = Open("book.djvu");
    ASSERT_NE(child, nullptr);
    CDjVuView* owner = child->GetDjVuView();
    owner->SetMouseTool(ToolMagnifier);
    const double actual = owner->GetZoomForType(ZoomActualSize);
    struct Case
    {
        double zoom;
        int zoomType;
        double shown;
    };
    for (const Case& c : {Case{50, ZoomActualSize, actual}, Case{200, ZoomCustom, 200}}) {
        owner->SetZoom(ZoomCustom, c.zoom);
        ASSERT_TRUE(test::WaitUntil([owner] { return owner->AreVisiblePagesRendered(); }));
        // The pointer on the page's left edge, halfway down what shows of it.
        const ViewPage& page = owner->GetPage(0);
        const Point scroll = owner->GetScrollPosition();
        const QPoint at(page.imageOrigin.x - scroll.x, std::min(page.imageOrigin.y - scroll.y + 100,
                                                                owner->GetClientSize().cy / 2));
        QCursor::setPos(owner->viewport()->mapToGlobal(at));
        QTest::mousePress(owner->viewport(), Qt::LeftButton, {}, at);
        CMagnifyWnd* window = m_frame->GetMagnifyWnd();
        CDjVuView* view = window->GetView();
        ASSERT_NE(view, nullptr) << c.zoom;
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->pos() + QPoint(CMagnifyWnd::kWidth / 2, CMagnifyWnd::kHeight / 2),
                  owner->viewport()->mapToGlobal(at))
            << c.zoom;
        EXPECT_EQ(view->GetZoomType(), c.zoomType) << c.zoom;
        EXPECT_NEAR(view->GetZoom(), c.shown, 0.01) << c.zoom;
        // The page's edge is in the centre, with the wide margin around it.
        const ViewPage& shown = view->GetPage(0);
        EXPECT_EQ(shown.imageOrigin.x - view->GetScrollPosition().x, CMagnifyWnd::Centre().x())
            << c.zoom;
        // Something shows at once: the owner's bitmap, borrowed.
        EXPECT_TRUE(shown.bitmap) << c.zoom;
        // The wheel steps the magnifier's zoom, not the owner's.
        const QPoint global = owner->viewport()->mapToGlobal(at);
        QWheelEvent wheel(at, global, {}, {0, 120}, Qt::LeftButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(owner->viewport(), &wheel);
        EXPECT_EQ(view->GetZoomType(), ZoomCustom) << c.zoom;
        EXPECT_GT(view->GetZoom(), c.shown) << c.zoom;
        EXPECT_EQ(owner->GetZoom(), c.zoom);

        QTest::mouseRelease(owner->viewport(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->GetView(), nullptr);
    }
}

TEST_F(FullScreen, TheIdlePointerHidesAndComesBackWithTheMouse)
{
    CChildFrame* child = Open("book.djvu");
    ASSERT_NE(child, nullptr);
    CDjVuView* view = Enter(child);
    ASSERT_NE(view, nullptr);
    QWidget* viewport = view->viewport();
    QTest::mouseMove(viewport, {100, 100});
    ASSERT_TRUE(
        test::WaitUntil([view] { return view->IsPointerHidden(); }, std::chrono::seconds(20)));
    EXPECT_EQ(viewport->cursor().shape(), Qt::BlankCursor);
    QTest::mouseMove(viewport, {120, 110});
    EXPECT_FALSE(view->IsPointerHidden());
    EXPECT_NE(viewport->cursor().shape(), Qt::BlankCursor);
}

TEST(CursorHider, HidesAfterTheIdleTimeAndShowsAtActivity)
{
    CursorHider hider;
    EXPECT_FALSE(hider.Tick(1000, true)); // the idle time starts at the first tick
    EXPECT_FALSE(hider.Tick(1000 + CursorHider::kIdleTime, true));
    EXPECT_TRUE(hider.Tick(1001 + CursorHider::kIdleTime, true));
    EXPECT_TRUE(hider.IsHidden());
    EXPECT_FALSE(hider.Tick(9000, true)); // hidden once
    // A repeated move to the same place is no activity; another place is.
    EXPECT_TRUE(hider.MovedTo({5, 5}, 9100));
    EXPECT_FALSE(hider.IsHidden());
    EXPECT_FALSE(hider.MovedTo({5, 5}, 20000));
    EXPECT_TRUE(hider.Tick(20000, true));
    EXPECT_TRUE(hider.Activity(20100));
    // While hiding is not allowed (a drag, no focus) the idle time starts again.
    EXPECT_FALSE(hider.Tick(30000, false));
    EXPECT_FALSE(hider.Tick(30000 + CursorHider::kIdleTime, true));
    EXPECT_TRUE(hider.Tick(30001 + CursorHider::kIdleTime, true));
}
