// SPDX-License-Identifier: GPL-3.0-or-later
// Links from one document into another DjVu file: the file opens at the link's target or at
// its remembered place, and Back returns to where the link was followed.
#include "AppTestSupport.h"
#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "CMainFrame.h"
#include "CMyDocManager.h"
#include "CommandIds.h"
#include "PathIdentity.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <string>

namespace {

using test::App;
using test::ModalWatcher;

class LinkFollowing : public test::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        m_book = CopyFixture(QStringLiteral("book.djvu"), QStringLiteral("book.djvu"));
        // The indirect book in a folder with a space in its name, beside the bundled one.
        const QDir source(test::FixturePath(QStringLiteral("book-indirect")));
        const QString folder = Folder() + QStringLiteral("/other books");
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& name : source.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(name), folder + u'/' + name));
        m_other = folder + QStringLiteral("/index.djvu");
    }

    CChildFrame* Active() const { return App().GetMainFrame()->GetActiveChildFrame(); }

    QString m_book;
    QString m_other;
};

} // namespace

TEST_F(LinkFollowing, AnotherFileOpensAtTheTargetOrItsRememberedPlaceAndBackReturns)
{
    // The other book remembers its third page.
    CDjVuDoc* other = App().GetDocManager()->OpenDocumentFile(m_other, false, nullptr);
    ASSERT_NE(other, nullptr);
    App().GetDocManager()->GetFrame(other)->GetDjVuView()->GoToPage(2);
    App().GetDocManager()->GetFrame(other)->parentWidget()->close();
    ASSERT_TRUE(test::WaitUntil([this] { return FrameCount() == 0; }));

    CDjVuDoc* book = App().GetDocManager()->OpenDocumentFile(m_book, false, nullptr);
    ASSERT_NE(book, nullptr);
    CChildFrame* bookFrame = App().GetDocManager()->GetFrame(book);
    const std::string url = QUrl::fromLocalFile(m_other).toString(QUrl::FullyEncoded).toStdString();
    struct Case
    {
        std::string link;
        int page;
    };
    const Case cases[] = {
        {"other books/index.djvu#5", 4}, {m_other.toStdString() + "#5", 4}, {url + "#5", 4},
        {"other books/index.djvu", 2},   {m_other.toStdString(), 2},        {url, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        App().GetMainFrame()->ActivateChildFrame(bookFrame);
        CDjVuView* view = bookFrame->GetDjVuView();
        view->GoToPage(1);
        ModalWatcher watcher;
        view->FollowLink(c.link, CDjVuView::HistoryBefore | CDjVuView::HistoryAfter);
        EXPECT_TRUE(watcher.Boxes().empty());
        ASSERT_EQ(FrameCount(), 2);
        ASSERT_TRUE(IsSameFile(Active()->GetDocument()->GetPathName(), m_other));
        CDjVuView* otherView = Active()->GetDjVuView();
        EXPECT_EQ(otherView->GetCurrentPage(), c.page);

        // Back leads to the book's page the link was followed from.
        App().GetMainFrame()->OnCommand(ID_VIEW_BACK);
        EXPECT_EQ(Active(), bookFrame);
        EXPECT_EQ(view->GetCurrentPage(), 1);

        // The other book is left at its third page again.
        otherView->GoToPage(2);
        App().GetDocManager()->GetFrame(otherView->GetDocument())->parentWidget()->close();
        ASSERT_TRUE(test::WaitUntil([this] { return FrameCount() == 1; }));
    }

    // A DjVu file that is not there is named in the message.
    {
        ModalWatcher watcher;
        bookFrame->GetDjVuView()->FollowLink("other books/missing.djvu#2",
                                             CDjVuView::HistoryBefore);
        ASSERT_EQ(watcher.Boxes().size(), 1u);
        EXPECT_EQ(watcher.Boxes()[0].text,
                  LoadString(253) + QStringLiteral("other books/missing.djvu#2"));
        EXPECT_EQ(FrameCount(), 1);
    }

    // A file the link names that is no DjVu document: its name is shown as it is.
    const QString tricky =
        CopyFixture(QStringLiteral("not-djvu.djvu"), QStringLiteral("<i>slanted<i>.djvu"));
    ModalWatcher refused;
    bookFrame->GetDjVuView()->FollowLink("<i>slanted<i>.djvu", 0);
    ASSERT_EQ(refused.Boxes().size(), 1u);
    EXPECT_EQ(refused.Boxes()[0].text, LoadString(253) + tricky + LoadString(256));
    EXPECT_EQ(refused.Boxes()[0].textFormat, Qt::PlainText);
    EXPECT_EQ(FrameCount(), 1);
}
