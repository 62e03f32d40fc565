// SPDX-License-Identifier: GPL-3.0-or-later
// Document windows side by side and split: every page on screen sharp after tiling, the row of
// a split window that shows is the one worked in, and a damaged page reported as such.
#include "AppSettings.h"
#include "CChildFrame.h"
#include "CDjVuView.h"
#include "CMainFrame.h"
#include "CMyComboBox.h"
#include "CMyStatusBar.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "FrameTestSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class DocumentWindows : public test::ActiveMainFrameTest
{
protected:
    CChildFrame* Open(const QString& name)
    {
        CChildFrame* child = test::OpenDocumentWindow(*m_frame, test::FixturePath(name));
        m_frame->OnIdleUpdate();
        return child;
    }

    /// Waits until every view of children shows its pages rendered, with the main frame's
    /// idle pass after each event, as the application runs it.
    bool WaitUntilSharp(const std::vector<CChildFrame*>& children)
    {
        return test::WaitUntil([&] {
            m_frame->OnIdleUpdate();
            for (CChildFrame* child : children) {
                if (!child->GetDjVuView()->AreVisiblePagesRendered())
                    return false;
            }
            return true;
        });
    }
};

} // namespace

TEST_F(DocumentWindows, AfterTilingEveryPageOnScreenIsSharp)
{
    GetAppSettings().childMaximized = false;
    std::vector<CChildFrame*> children;
    for (const char* name : {"book.djvu", "bilevel.djvu", "photo.djvu"}) {
        children.push_back(Open(QString::fromLatin1(name)));
        ASSERT_NE(children.back(), nullptr) << name;
    }
    ASSERT_TRUE(WaitUntilSharp(children));

    // New sizes: the windows that are not active have stale bitmaps too, which they render
    // again once the active one shows its pages.
    for (int id : {57651, 57652}) {
        CommandAction(id)->trigger();
        for (CChildFrame* child : children) {
            if (child != m_frame->GetActiveChildFrame()) {
                EXPECT_FALSE(child->GetDjVuView()->AreVisiblePagesRendered());
            }
        }
        EXPECT_TRUE(WaitUntilSharp(children)) << id;
    }
}

TEST_F(DocumentWindows, TheRowOfASplitWindowThatShowsIsTheActiveOne)
{
    // As after a restart with "splitter-view" on and a saved page.
    GetAppSettings().splitterView = true;
    {
        RefPtr<DjVuSource> source =
            RefPtr<DjVuSource>::Adopt(DjVuSource::Open(test::FixturePath("book.djvu")));
        source->GetSettings()->startPage = 3;
        source->GetSettings()->offset = {0, 700}; // the page's top edge
    }
    CChildFrame* child = Open("book.djvu");
    ASSERT_NE(child, nullptr);
    const std::vector<CDjVuView*> rows = child->GetViews();
    ASSERT_EQ(rows[0]->height(), 0);
    // The activation gives the focus to the window; it goes to the lower row, which shows.
    child->parentWidget()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(child->GetDjVuView(), rows[1]);
    EXPECT_TRUE(rows[1]->hasFocus());
    EXPECT_EQ(rows[1]->GetCurrentPage(), 3);
    m_frame->OnIdleUpdate();
    EXPECT_EQ(m_frame->GetPageBox()->currentText(), "4");
    EXPECT_EQ(m_frame->GetStatusBar()->GetPaneText(33135), "  页4 /  页5  ");

    // Keys move the row the user sees.
    const int before = rows[1]->GetScrollPosition().y;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(rows[1]->GetScrollPosition().y, before);
}

TEST_F(DocumentWindows, ADamagedPageShowsNoSize)
{
    CChildFrame* child = Open("bad-component/index.djvu");
    ASSERT_NE(child, nullptr);
    CMyStatusBar* bar = m_frame->GetStatusBar();
    EXPECT_FALSE(bar->GetPaneText(33136).isEmpty());
    // The third page's file is not a DjVu file.
    child->GetDjVuView()->GoToPage(2);
    m_frame->OnIdleUpdate();
    EXPECT_EQ(bar->GetPaneText(33135), "  页3 /  页5  ");
    EXPECT_EQ(bar->GetPaneText(33136), "");
    child->GetDjVuView()->GoToPage(3);
    m_frame->OnIdleUpdate();
    EXPECT_FALSE(bar->GetPaneText(33136).isEmpty());
}
