// SPDX-License-Identifier: GPL-3.0-or-later
// The view history: its rules for adding, going back and forward, and the main frame retracing
// it through open and closed documents, with the zoom of zoomed positions undone.
#include "ViewHistory.h"

#include "AppSettings.h"
#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "FrameTestSupport.h"
#include "IFrameHost.h"
#include "ModalWatcher.h"
#include "TestSupport.h"
#include "ThreadCounter.h"

#include <QCoreApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

/// An entry of document whose target and view position are page.
HistoryEntry Entry(const char* document, int page, int y = 0)
{
    ViewPosition position;
    position.type = Bookmark::View;
    position.page = page;
    position.offset = {0, y};
    return {QString::fromLatin1(document), position, position};
}

std::vector<int> Pages(const ViewHistory& history)
{
    std::vector<int> pages;
    for (const HistoryEntry& entry : history.GetEntries())
        pages.push_back(entry.target.page);
    return pages;
}

} // namespace

TEST(ViewHistory, RepeatsOfTheCurrentEntryAreNotAdded)
{
    ViewHistory history;
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_TRUE(history.Add(Entry("a", 1), false, false));
    EXPECT_FALSE(history.Add(Entry("a", 1), false, false));
    // Another offset, another document, or force: added.
    EXPECT_TRUE(history.Add(Entry("a", 1, 5), false, false));
    EXPECT_TRUE(history.Add(Entry("b", 1, 5), false, false));
    EXPECT_TRUE(history.Add(Entry("b", 1, 5), true, false));
    // The document path is compared exactly.
    EXPECT_TRUE(history.Add(Entry("B", 1, 5), false, false));
    EXPECT_EQ(history.GetEntries().size(), 5u);
    EXPECT_EQ(history.GetCurrent(), 4u);
    EXPECT_TRUE(history.CanGoBack());
    EXPECT_FALSE(history.CanGoForward());
}

TEST(ViewHistory, GoingBackAndAddingDropsWhatCameAfter)
{
    ViewHistory history;
    for (int page : {1, 2, 3})
        history.Add(Entry("a", page), false, false);
    std::optional<ViewHistory::Step> step = history.Back();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->entry.target.page, 2);
    ASSERT_TRUE(step->left);
    EXPECT_EQ(step->left->target.page, 3);
    EXPECT_TRUE(history.CanGoForward());
    step = history.Forward();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->entry.target.page, 3);
    EXPECT_FALSE(step->left);
    EXPECT_FALSE(history.Forward());

    history.Back();
    history.Back();
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_FALSE(history.Back());
    history.Add(Entry("a", 7), false, false);
    EXPECT_EQ(Pages(history), (std::vector<int>{1, 7}));
}

TEST(ViewHistory, AClosingViewThatRepeatsTheCurrentEntryMovesToTheEnd)
{
    ViewHistory history;
    history.Add(Entry("a", 1), false, false);
    history.Add(Entry("b", 2), false, false);
    // The closing view adds nothing, and the history stands after its last entry.
    EXPECT_FALSE(history.Add(Entry("b", 2), false, true));
    EXPECT_EQ(history.GetCurrent(), 2u);
    EXPECT_FALSE(history.CanGoForward());
    // Back from the end goes to the last entry, leaving no entry behind.
    std::optional<ViewHistory::Step> step = history.Back();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->entry.target.page, 2);
    EXPECT_FALSE(step->left);

    // From the end, an addition first takes the last entry as current.
    history.Add(Entry("b", 2), false, true);
    EXPECT_EQ(history.GetCurrent(), 2u);
    EXPECT_FALSE(history.Add(Entry("b", 2), false, false));
    EXPECT_EQ(history.GetCurrent(), 1u);
    // A closing view somewhere else is an entry like any other.
    EXPECT_TRUE(history.Add(Entry("b", 4), false, true));
    EXPECT_EQ(Pages(history), (std::vector<int>{1, 2, 4}));
}

namespace {

/// The application as the main frame sees it: opens documents into the main frame.
class OpeningHost : public IFrameHost, public CommandTarget
{
public:
    CommandTarget* GetAppCommandTarget() override { return this; }
    Observable* GetAppObservable() override { return &observable; }
    bool IsInitialized() const override { return true; }
    void SaveAllSettings() override {}
    CDjVuDoc* OpenDocumentAt(const QString& path, const QString&, bool, bool = true) override
    {
        ++opens;
        CChildFrame* frame = open(path);
        return frame ? frame->GetDocument() : nullptr;
    }
    void OpenDroppedFile(const QString&) override {}
    QStringList GetRecentFiles() const override { return {}; }
    bool OnCommand(int) override { return false; }
    bool OnUpdateCommand(int, CommandState&) override { return false; }

    Observable observable;
    std::function<CChildFrame*(const QString&)> open;
    int opens = 0;
};

class MainFrameHistory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetAppSettings() = AppSettings();
        test::ResetDocumentRecords();
        GetAppSettings().restoreView = false;
        GetAppSettings().layout = SinglePage;
        m_host.open = [this](const QString& path) { return Open(path); };
        m_frame = std::make_unique<CMainFrame>(m_host);
        m_frame->resize(800, 600);
        m_frame->show();
    }
    void TearDown() override { test::DestroyMainFrame(m_frame); }

    /// Opens path in a new document window, as the application's open path does: the
    /// position it opens at goes into the history.
    CChildFrame* Open(const QString& path) { return test::OpenDocumentWindow(*m_frame, path); }
    CChildFrame* OpenRecorded(const QString& path)
    {
        CChildFrame* child = Open(path);
        m_frame->AddToHistory(child->GetDjVuView(), false);
        return child;
    }

    static void Close(CChildFrame* child)
    {
        child->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool Enabled(int command)
    {
        CommandState state;
        EXPECT_TRUE(m_frame->OnUpdateCommand(command, state));
        return state.enabled;
    }

    CDjVuView* ActiveView() const { return m_frame->GetActiveChildFrame()->GetDjVuView(); }

    OpeningHost m_host;
    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace

TEST_F(MainFrameHistory, GoingToAPageTwiceAddsOneEntryAndBackAndForwardRetraceIt)
{
    CDjVuView* view = OpenRecorded(test::FixturePath("book.djvu"))->GetDjVuView();
    EXPECT_FALSE(Enabled(ID_VIEW_BACK));
    view->GoToPageWithHistory(2);
    const std::size_t entries = m_frame->GetViewHistory().GetEntries().size();
    EXPECT_EQ(entries, 2u);
    view->GoToPageWithHistory(2);
    EXPECT_EQ(m_frame->GetViewHistory().GetEntries().size(), entries);

    EXPECT_TRUE(Enabled(ID_VIEW_BACK));
    EXPECT_FALSE(Enabled(ID_VIEW_FORWARD));
    EXPECT_TRUE(m_frame->OnCommand(ID_VIEW_BACK));
    EXPECT_EQ(view->GetCurrentPage(), 0);
    EXPECT_FALSE(Enabled(ID_VIEW_BACK));
    EXPECT_TRUE(Enabled(ID_VIEW_FORWARD));
    m_frame->OnCommand(ID_VIEW_FORWARD);
    EXPECT_EQ(view->GetCurrentPage(), 2);

    // Alt with the arrow keys, the keyboard's own back and forward keys and the mouse's back
    // and forward buttons retrace it; the view's own arrow keys do not see them. Each key comes
    // after the idle pass that follows every input, which enables the commands as they are
    // now (not as a window before this one left them).
    m_frame->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(test::WaitUntil([&] { return view->hasFocus(); }));
    const std::function<void()> back[] = {
        [&] { QTest::keyClick(view, Qt::Key_Left, Qt::AltModifier); },
        [&] { QTest::keyClick(view, Qt::Key_Back); },
        [&] { QTest::mouseClick(view->viewport(), Qt::BackButton, {}, QPoint(50, 50)); },
    };
    const std::function<void()> forward[] = {
        [&] { QTest::keyClick(view, Qt::Key_Right, Qt::AltModifier); },
        [&] { QTest::keyClick(view, Qt::Key_Forward); },
        [&] { QTest::mouseClick(view->viewport(), Qt::ForwardButton, {}, QPoint(50, 50)); },
    };
    for (int way = 0; way < 3; ++way) {
        m_frame->OnIdleUpdate();
        back[way]();
        EXPECT_EQ(view->GetCurrentPage(), 0) << way;
        m_frame->OnIdleUpdate();
        forward[way]();
        EXPECT_EQ(view->GetCurrentPage(), 2) << way;
    }
}

TEST_F(MainFrameHistory, BackFromAZoomedPositionRestoresTheZoomFromBefore)
{
    GetAppSettings().layout = Continuous;
    CDjVuView* view = OpenRecorded(test::FixturePath("book.djvu"))->GetDjVuView();
    ASSERT_EQ(view->GetZoomType(), ZoomFitPage);
    view->GoToPage(1);
    const ViewPosition before = view->GetCurrentPosition();

    // As zooming to a selection does: the position with the zoom it sets and the one it left.
    ViewPosition zoomed;
    zoomed.type = Bookmark::View;
    zoomed.page = 3;
    zoomed.offset = {200, 400};
    zoomed.hasZoom = true;
    zoomed.zoomType = ZoomCustom;
    zoomed.zoom = 300;
    zoomed.previousZoomType = view->GetZoomType();
    zoomed.previousZoom = view->GetZoom();
    view->GoToBookmark(zoomed, CDjVuView::HistoryBefore | CDjVuView::HistoryAfter);
    EXPECT_DOUBLE_EQ(view->GetZoom(), 300);
    EXPECT_EQ(view->GetCurrentPosition().page, 3);

    m_frame->OnCommand(ID_VIEW_BACK);
    EXPECT_EQ(view->GetZoomType(), ZoomFitPage);
    EXPECT_EQ(view->GetCurrentPosition(), before);
    // Forward applies the zoom again.
    m_frame->OnCommand(ID_VIEW_FORWARD);
    EXPECT_DOUBLE_EQ(view->GetZoom(), 300);
}

TEST_F(MainFrameHistory, BackAfterZoomingToASelectionRestoresTheZoomThenThePosition)
{
    CDjVuView* view = OpenRecorded(test::FixturePath("book.djvu"))->GetDjVuView();
    ASSERT_EQ(view->GetZoomType(), ZoomFitPage);
    view->GoToPage(1);
    const ViewPosition before = view->GetCurrentPosition();
    view->SetMouseTool(ToolSelectRect);
    const ViewPage& page = view->GetPage(1);
    const Point scroll = view->GetScrollPosition();
    const auto at = [&](double x, double y) {
        return QPoint(page.imageOrigin.x + static_cast<int>(page.displaySize.cx * x) - scroll.x,
                      page.imageOrigin.y + static_cast<int>(page.displaySize.cy * y) - scroll.y);
    };
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(0.3, 0.3));
    QTest::mouseMove(view->viewport(), at(0.5, 0.4));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at(0.5, 0.4));
    ASSERT_EQ(view->GetRectSelection().page, 1);

    view->OnCommand(ID_ZOOM_TO_SELECTION);
    EXPECT_EQ(view->GetZoomType(), ZoomCustom);
    EXPECT_GT(view->GetZoom(), 200);
    EXPECT_EQ(view->GetCurrentPage(), 1);
    m_frame->OnCommand(ID_VIEW_BACK);
    EXPECT_EQ(view->GetZoomType(), ZoomFitPage);
    EXPECT_EQ(view->GetCurrentPosition(), before);
}

TEST_F(MainFrameHistory, BackToAClosedDocumentOpensItAgain)
{
    OpenRecorded(test::FixturePath("bilevel.djvu"));
    CChildFrame* book = OpenRecorded(test::FixturePath("book.djvu"));
    book->GetDjVuView()->GoToPageWithHistory(3);
    Close(book);
    ASSERT_EQ(m_frame->GetChildFrames().size(), 1u);
    EXPECT_TRUE(Enabled(ID_VIEW_BACK));

    // The closed book's last place was the current entry: back shows it again.
    m_frame->OnCommand(ID_VIEW_BACK);
    EXPECT_EQ(m_host.opens, 1);
    ASSERT_EQ(m_frame->GetChildFrames().size(), 2u);
    EXPECT_EQ(m_frame->GetActiveChildFrame()->GetDocument()->GetPathName(),
              test::FixturePath("book.djvu"));
    EXPECT_EQ(ActiveView()->GetCurrentPage(), 3);
    // Going back through an open document activates its window.
    m_frame->OnCommand(ID_VIEW_BACK);
    m_frame->OnCommand(ID_VIEW_BACK);
    EXPECT_EQ(m_frame->GetActiveChildFrame()->GetDocument()->GetPathName(),
              test::FixturePath("bilevel.djvu"));
    EXPECT_EQ(m_host.opens, 1);
}

TEST_F(MainFrameHistory, AnEntryWhoseDocumentCannotBeOpenedIsSkipped)
{
    const QString path = test::TemporaryHome() + QStringLiteral("/gone.djvu");
    ASSERT_TRUE(QFile::copy(test::FixturePath("bilevel.djvu"), path));
    Close(OpenRecorded(path));
    OpenRecorded(test::FixturePath("book.djvu"));
    ASSERT_TRUE(QFile::remove(path));
    {
        test::ModalWatcher watcher;
        m_frame->OnCommand(ID_VIEW_BACK);
        m_frame->OnCommand(ID_VIEW_BACK);
    }
    EXPECT_EQ(m_frame->GetChildFrames().size(), 1u);
    EXPECT_FALSE(Enabled(ID_VIEW_BACK));
    EXPECT_TRUE(Enabled(ID_VIEW_FORWARD));
}
