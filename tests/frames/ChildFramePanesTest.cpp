// SPDX-License-Identifier: GPL-3.0-or-later
// The document window's outline and user-bookmark panes: made at open or on request, following
// the active view, and leading it where the user chooses.
#include "AppSettings.h"
#include "CBookmarksWnd.h"
#include "CChildFrame.h"
#include "CDjVuView.h"
#include "CMainFrame.h"
#include "CNavPaneWnd.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "FrameTestSupport.h"
#include "ModalWatcher.h"
#include "TestSupport.h"
#include "ThreadCounter.h"

#include <QCoreApplication>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ChildFramePanes : public test::ActiveMainFrameTest
{
protected:
    CChildFrame* OpenBook()
    {
        CChildFrame* child = test::OpenDocumentWindow(*m_frame, test::FixturePath("book.djvu"));
        m_frame->OnIdleUpdate();
        return child;
    }

    /// The book's settings record, shared by every window of it.
    static DocumentSettings& BookSettings()
    {
        RefPtr<DjVuSource> source =
            RefPtr<DjVuSource>::Adopt(DjVuSource::Open(test::FixturePath("book.djvu")));
        return *source->GetSettings();
    }

    static void Click(CBookmarksWnd* pane, const TreeItem* item)
    {
        const Rect text = pane->ContentToClient(item->GetTextRect());
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {},
                          QPoint((text.left + text.right) / 2, (text.top + text.bottom) / 2));
    }
};

} // namespace

TEST_F(ChildFramePanes, TheOutlineLeadsTheViewByClicksAndEnterButNotByArrows)
{
    CChildFrame* child = OpenBook();
    ASSERT_NE(child, nullptr);
    CBookmarksWnd* outline = child->GetOutlinePane();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(child->GetNavigationPane()->GetActiveWindow(), outline);
    EXPECT_EQ(child->GetUserBookmarksPane(), nullptr);
    CDjVuView* view = child->GetDjVuView();
    const TreeItem* partTwo = outline->GetFirstItem()->GetNextSibling();

    Click(outline, partTwo);
    EXPECT_EQ(view->GetCurrentPage(), 3);
    view->GoToPage(0);
    // The entry already selected leads there again.
    Click(outline, partTwo);
    EXPECT_EQ(view->GetCurrentPage(), 3);
    EXPECT_EQ(m_frame->GetViewHistory().GetEntries().back().target.page, 3);

    QTest::keyClick(outline, Qt::Key_Up);
    EXPECT_EQ(outline->GetSelectedItem(), outline->GetFirstItem());
    EXPECT_EQ(view->GetCurrentPage(), 3);
    QTest::keyClick(outline, Qt::Key_Return);
    EXPECT_EQ(view->GetCurrentPage(), 0);
}

TEST_F(ChildFramePanes, UserBookmarksGetTheirTabAtOpenOrOnRequest)
{
    {
        CChildFrame* child = OpenBook();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetUserBookmarksPane(), nullptr);
        EXPECT_EQ(child->GetNavigationPane()->GetTabCount(), 2);
        // The first bookmark: its tab comes and is activated.
        Bookmark bookmark;
        bookmark.title = "Third page";
        bookmark.type = Bookmark::Page;
        bookmark.page = 2;
        BookSettings().bookmarks.push_back(bookmark);
        CBookmarksWnd* pane = child->GetOrCreateUserBookmarksPane(true);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(child->GetOrCreateUserBookmarksPane(false), pane);
        EXPECT_TRUE(pane->IsUserBookmarkMode());
        EXPECT_EQ(child->GetNavigationPane()->GetActiveWindow(), pane);
        EXPECT_EQ(child->GetNavigationPane()->GetTab(2).title, "书签");
        pane->AddUserBookmark(&BookSettings().bookmarks.back());
        EXPECT_EQ(pane->GetLinkRecordCount(), 1u);
        EXPECT_EQ(child->GetDjVuView()->GetCurrentPage(), 0);

        // Chosen, it leads the view; re-pointed, it takes the view's position.
        Click(pane, pane->GetFirstItem());
        EXPECT_EQ(child->GetDjVuView()->GetCurrentPage(), 2);
        child->GetDjVuView()->GoToPage(4);
        {
            test::ModalWatcher watcher(QMessageBox::Yes);
            const CommandOwnerScope owner(pane);
            ASSERT_TRUE(ExecuteCommand(ID_BOOKMARK_SET_POSITION));
        }
        EXPECT_EQ(BookSettings().bookmarks.back().type, Bookmark::View);
        EXPECT_EQ(BookSettings().bookmarks.back().page, 4);
        m_frame->OnCommand(ID_FILE_CLOSE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Opened again with bookmarks: the tab is there, filled, but not activated.
    CChildFrame* child = OpenBook();
    ASSERT_NE(child, nullptr);
    CBookmarksWnd* pane = child->GetUserBookmarksPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetLinkRecordCount(), 1u);
    EXPECT_EQ(child->GetNavigationPane()->GetActiveWindow(), child->GetOutlinePane());
}

TEST_F(ChildFramePanes, InSplitViewThePanesFollowTheActiveView)
{
    GetAppSettings().splitterView = true;
    CChildFrame* child = OpenBook();
    ASSERT_NE(child, nullptr);
    const std::vector<CDjVuView*> views = child->GetViews();
    ASSERT_EQ(views.size(), 2u);
    CBookmarksWnd* outline = child->GetOutlinePane();
    CBookmarksWnd* bookmarks = child->GetOrCreateUserBookmarksPane(false);
    // Both rows open, so that each can be worked in.
    child->GetNestedSplitter()->setSizes({200, 200});
    for (CDjVuView* active : {views[0], views[1], views[0]}) {
        CDjVuView* other = active == views[0] ? views[1] : views[0];
        active->setFocus();
        ASSERT_EQ(child->GetDjVuView(), active);
        m_frame->OnIdleUpdate();
        for (CBookmarksWnd* pane : {outline, bookmarks}) {
            EXPECT_TRUE(pane->HasObserver(active));
            EXPECT_FALSE(pane->HasObserver(other));
            EXPECT_TRUE(active->HasObserver(pane));
            EXPECT_FALSE(other->HasObserver(pane));
        }
        // The main frame still hears from both views.
        EXPECT_TRUE(active->HasObserver(m_frame.get()));
        EXPECT_TRUE(other->HasObserver(m_frame.get()));
    }
    Click(outline, outline->GetFirstItem()->GetNextSibling());
    EXPECT_EQ(views[0]->GetCurrentPage(), 3);
    EXPECT_EQ(views[1]->GetCurrentPage(), 0);
}
