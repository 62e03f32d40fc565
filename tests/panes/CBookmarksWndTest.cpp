// SPDX-License-Identifier: GPL-3.0-or-later
#include "CBookmarksWnd.h"

#include "AppSettings.h"
#include "CBookmarkDlg.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "ModalWatcher.h"
#include "TestSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::ModalWatcher;

/// What the page view hears from a tree.
class ChosenRecorder : public Observer
{
public:
    // The code tells which message type stands behind the pointer, so each cast is valid only
    // under its own check. Messages with other codes are ignored.
    void OnNotification(Observable*, const Message* message) override
    {
        if (message->code == NOTE_LINK_CHOSEN)
            links.push_back(static_cast<const LinkMsg*>(message)->link);
        if (message->code == NOTE_BOOKMARK_CHOSEN)
            bookmarks.push_back(static_cast<const BookmarkMsg*>(message)->bookmark);
    }
    std::vector<std::string> links;
    // Addresses, not copies: a test can check that the very record in the settings was chosen.
    // They are compared or counted but not followed, since a bookmark may be deleted after it was
    // chosen.
    std::vector<const Bookmark*> bookmarks;
};

// Sets no parent: whoever nests the result under another bookmark has to do that once both are in
// their final place.
Bookmark MakeBookmark(const std::string& title, int page)
{
    Bookmark bookmark;
    bookmark.title = title;
    bookmark.type = Bookmark::Page;
    bookmark.page = page;
    return bookmark;
}

// Lists one level only; sub-bookmarks need a call of their own on the children.
std::vector<std::string> Titles(const std::list<Bookmark>& bookmarks)
{
    std::vector<std::string> titles;
    for (const Bookmark& bookmark : bookmarks)
        titles.push_back(bookmark.title);
    return titles;
}

// Panes made here share one source, one settings record, one application observable and one
// recorder, so a test can open several trees on the same bookmarks and see what each does when
// another changes them.
class BookmarksWnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetAppSettings() = AppSettings();
        m_source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(test::FixturePath("book.djvu")));
        ASSERT_TRUE(m_source);
        m_settings = m_source->GetSettings();
        ASSERT_NE(m_settings, nullptr);
    }
    void TearDown() override
    {
        // The panes go first, because their link records point at the bookmarks cleared next.
        m_panes.clear();
        // The settings record lives for the run: the next test starts without bookmarks.
        m_settings->bookmarks.clear();
    }

    // The mode is set before filling, and the recorder is attached before it too, so a choice
    // wrongly announced while the tree fills would show up in the tests that expect none. The
    // reference returned stays valid when further panes are made, as the vector moves only the
    // owning pointers.
    CBookmarksWnd& MakePane(bool userBookmarks)
    {
        auto pane = std::make_unique<CBookmarksWnd>(m_source.get(), &m_application);
        pane->SetUserBookmarkMode(userBookmarks);
        pane->resize(220, 300);
        pane->show();
        pane->AddObserver(&m_chosen);
        if (userBookmarks)
            pane->FillUserBookmarks();
        else
            pane->FillOutline();
        m_panes.push_back(std::move(pane));
        return *m_panes.back();
    }

    /// Top level A (with A1 and A2), B and C.
    void AddBookmarks()
    {
        Bookmark a = MakeBookmark("A", 0);
        a.children.push_back(MakeBookmark("A1", 1));
        a.children.push_back(MakeBookmark("A2", 2));
        m_settings->bookmarks.push_back(a);
        // Parents are set only now because push_back copied A with its children: the pointer has
        // to name the bookmark in the list, not the local one. List nodes keep their address, so
        // adding B and C afterwards does not disturb it.
        for (Bookmark& child : m_settings->bookmarks.back().children)
            child.parent = &m_settings->bookmarks.back();
        m_settings->bookmarks.push_back(MakeBookmark("B", 3));
        m_settings->bookmarks.push_back(MakeBookmark("C", 4));
    }

    // Item rectangles are in content coordinates, mouse events in those of the viewport, hence the
    // conversion. A text from 20 to 60 across and 0 to 20 down gives the point (40, 10).
    static QPoint CentreOf(const CBookmarksWnd& pane, const TreeItem* item)
    {
        const Rect text = pane.ContentToClient(item->GetTextRect());
        return QPoint((text.left + text.right) / 2, (text.top + text.bottom) / 2);
    }

    // Finds only items whose parents are expanded: "A1" gives null until "A" is open. With equal
    // texts the topmost wins.
    static TreeItem* Item(const CBookmarksWnd& pane, const QString& text)
    {
        for (TreeItem* item : pane.GetVisibleItems()) {
            if (item->GetText() == text)
                return item;
        }
        return nullptr;
    }

    Observable m_application;
    ChosenRecorder m_chosen;
    RefPtr<DjVuSource> m_source;
    DocumentSettings* m_settings = nullptr;
    // Declared last and so destroyed first, before the source, recorder and observable that the
    // panes were given.
    std::vector<std::unique_ptr<CBookmarksWnd>> m_panes;
};

} // namespace

TEST_F(BookmarksWnd, TheOutlineFillsCollapsedWithOneLinkRecordPerEntry)
{
    CBookmarksWnd& pane = MakePane(false);
    const TreeItem* first = pane.GetFirstItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetText(), "Part one");
    EXPECT_EQ(first->GetFirstChild()->GetText(), "Page two");
    EXPECT_EQ(first->GetLastChild()->GetText(), "Page three");
    EXPECT_EQ(first->GetNextSibling()->GetText(), "Part two");
    EXPECT_FALSE(first->IsExpanded());
    // Two rows show while five link records exist: the records are made for the whole outline when
    // it is filled, not when a branch is opened.
    EXPECT_EQ(pane.GetVisibleItems().size(), 2u);
    EXPECT_EQ(pane.GetSelectedItem(), nullptr);
    EXPECT_EQ(pane.GetLinkRecordCount(), 5u);
    EXPECT_EQ(pane.GetLinkRecord(first->GetLastChild())->link, "#book-p3.djvu");
    // An outline entry carries its target as link text; only user bookmarks have a bookmark behind
    // their record.
    EXPECT_EQ(pane.GetLinkRecord(first)->bookmark, nullptr);
    EXPECT_EQ(first->GetRowRect().Height(), 20);
}

TEST_F(BookmarksWnd, ClicksAndEnterOrSpaceChooseButArrowsAndTheRightButtonDoNot)
{
    CBookmarksWnd& pane = MakePane(false);
    TreeItem* partOne = Item(pane, "Part one");
    TreeItem* partTwo = Item(pane, "Part two");
    struct Step
    {
        std::function<void()> act;
        std::vector<std::string> chosen;
    };
    // Each step lists everything chosen since the start, so an unchanged list means that the step
    // chose nothing. Down moves from "Part one" straight to "Part two", as the first is collapsed,
    // and "#4" appears only with the Enter that follows.
    const Step steps[] = {
        {[&] { QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, CentreOf(pane, partOne)); },
         {"#1"}},
        // The entry already selected goes to its target again.
        {[&] { QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, CentreOf(pane, partOne)); },
         {"#1", "#1"}},
        {[&] { QTest::keyClick(&pane, Qt::Key_Down); }, {"#1", "#1"}},
        {[&] { QTest::keyClick(&pane, Qt::Key_Return); }, {"#1", "#1", "#4"}},
        {[&] { QTest::keyClick(&pane, Qt::Key_Space); }, {"#1", "#1", "#4", "#4"}},
        {[&] { QTest::mouseClick(pane.viewport(), Qt::RightButton, {}, CentreOf(pane, partOne)); },
         {"#1", "#1", "#4", "#4"}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(m_chosen.links, step.chosen);
    }
    // The right click, which chose nothing, has still moved the selection back from "Part two".
    EXPECT_EQ(pane.GetSelectedItem(), partOne);
    EXPECT_NE(partTwo, nullptr);
}

TEST_F(BookmarksWnd, UserBookmarksAreChosenByTheirRecordUnlessTheyAreEmptyLinks)
{
    AddBookmarks();
    Bookmark empty;
    empty.title = "Nowhere";
    // A URL bookmark whose address is never filled in, so there is nowhere to go.
    empty.type = Bookmark::URL;
    m_settings->bookmarks.push_back(empty);
    CBookmarksWnd& pane = MakePane(true);
    // All levels count: A, A1, A2, B, C and "Nowhere".
    EXPECT_EQ(pane.GetLinkRecordCount(), 6u);
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, CentreOf(pane, Item(pane, "B")));
    ASSERT_EQ(m_chosen.bookmarks.size(), 1u);
    EXPECT_EQ(m_chosen.bookmarks[0], &*std::next(m_settings->bookmarks.begin()));
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, CentreOf(pane, Item(pane, "Nowhere")));
    // Still the one from B: the empty link was announced neither as a bookmark nor, as the next
    // check shows, as a link.
    EXPECT_EQ(m_chosen.bookmarks.size(), 1u);
    EXPECT_TRUE(m_chosen.links.empty());
}

TEST_F(BookmarksWnd, MovingUpAndDownStopsAtTheEndsAndKeepsTheSubBookmarks)
{
    AddBookmarks();
    CBookmarksWnd& pane = MakePane(true);
    // Without this, A1 and A2 would not be among the visible items and could not be looked up by
    // name.
    pane.Expand(Item(pane, "A"), TreeExpand);
    struct Case
    {
        const char* item;
        bool up;
        bool down;
    };
    // The ends are those of the item's own level: A1 cannot move up although A is above it, and A2
    // cannot move down although B follows.
    for (const Case& c : {Case{"A", false, true}, Case{"B", true, true}, Case{"C", true, false},
                          Case{"A1", false, true}, Case{"A2", true, false}}) {
        pane.SelectItem(Item(pane, c.item), TreeByUnknown);
        CommandState up;
        CommandState down;
        ASSERT_TRUE(pane.OnUpdateCommand(ID_BOOKMARK_MOVE_UP, up));
        ASSERT_TRUE(pane.OnUpdateCommand(ID_BOOKMARK_MOVE_DOWN, down));
        EXPECT_EQ(up.enabled, c.up) << c.item;
        EXPECT_EQ(down.enabled, c.down) << c.item;
    }

    // A moves down below B, with its sub-bookmarks; the moved entry stays selected, unchosen.
    pane.SelectItem(Item(pane, "A"), TreeByUnknown);
    ASSERT_TRUE(pane.OnCommand(ID_BOOKMARK_MOVE_DOWN));
    EXPECT_EQ(Titles(m_settings->bookmarks), (std::vector<std::string>{"B", "A", "C"}));
    const Bookmark& moved = *std::next(m_settings->bookmarks.begin());
    EXPECT_EQ(Titles(moved.children), (std::vector<std::string>{"A1", "A2"}));
    // The children must name their parent at its place after the move. A move that copies the
    // bookmark into a new list node has to set these pointers again, or they would refer to the
    // node that was removed.
    for (const Bookmark& child : moved.children)
        EXPECT_EQ(child.parent, &moved);
    EXPECT_TRUE(m_settings->bookmarks.front().children.empty());
    const TreeItem* second = pane.GetFirstItem()->GetNextSibling();
    EXPECT_EQ(pane.GetSelectedItem(), second);
    EXPECT_EQ(second->GetText(), "A");
    EXPECT_EQ(second->GetFirstChild()->GetText(), "A1");
    // The item's record has to follow the bookmark as well, or choosing A1 after the move would
    // use an outdated address.
    EXPECT_EQ(pane.GetLinkRecord(second->GetFirstChild())->bookmark, &moved.children.front());
    EXPECT_EQ(pane.GetLinkRecord(second)->bookmark, &moved);
    EXPECT_TRUE(m_chosen.bookmarks.empty());
}

TEST_F(BookmarksWnd, RenamingTakesTheEditedTitleAndCancellingChangesNothing)
{
    // Mixes Cyrillic, Chinese and a four-byte UTF-8 sequence, which takes two UTF-16 units in a
    // QString, so a title damaged on its way through tree or dialog would be noticed.
    const std::string title = "Глава 1 · 第一章 · \xF0\x9F\x93\x96";
    m_settings->bookmarks.push_back(MakeBookmark(title, 0));
    CBookmarksWnd& pane = MakePane(true);
    pane.SelectItem(pane.GetFirstItem(), TreeByUnknown);
    const QString shown = pane.GetFirstItem()->GetText();
    {
        // The watcher has to be in place before the command, which does not return until its modal
        // dialog is closed.
        ModalWatcher watcher;
        watcher.onDialog = [](QWidget* dialog) {
            auto* bookmarkDialog = qobject_cast<CBookmarkDlg*>(dialog);
            ASSERT_NE(bookmarkDialog, nullptr);
            EXPECT_EQ(bookmarkDialog->windowTitle(), "重命名书签");
            // The text is changed before rejecting, so the checks below prove that an edit is
            // dropped and not merely that nothing was typed.
            bookmarkDialog->GetEdit()->setPlainText("Something else");
            bookmarkDialog->reject();
        };
        ASSERT_TRUE(pane.OnCommand(ID_BOOKMARK_RENAME));
    }
    EXPECT_EQ(m_settings->bookmarks.front().title, title);
    EXPECT_EQ(pane.GetFirstItem()->GetText(), shown);
    {
        ModalWatcher watcher;
        watcher.onDialog = [](QWidget* dialog) {
            auto* bookmarkDialog = static_cast<CBookmarkDlg*>(dialog);
            bookmarkDialog->GetEdit()->setPlainText("Второй · 第二");
            bookmarkDialog->accept();
        };
        ASSERT_TRUE(pane.OnCommand(ID_BOOKMARK_RENAME));
    }
    EXPECT_EQ(m_settings->bookmarks.front().title, "Второй · 第二");
    EXPECT_EQ(pane.GetFirstItem()->GetText(), "Второй · 第二");
}

TEST_F(BookmarksWnd, DeletingLeavesNoItemOrRecordOfTheBookmarkInAnyTree)
{
    AddBookmarks();
    CBookmarksWnd& first = MakePane(true);
    // A second window of a document with the same key shares the settings record.
    CBookmarksWnd& second = MakePane(true);
    second.Expand(Item(second, "A"), TreeExpand);
    // Hovering A1 in the second tree makes it the item that a deletion from the first tree must
    // not leave behind as the hot one.
    QTest::mouseMove(second.viewport(), CentreOf(second, Item(second, "A1")));
    first.SelectItem(Item(first, "A"), TreeByUnknown);
    {
        ModalWatcher watcher(QMessageBox::No);
        ASSERT_TRUE(first.OnCommand(ID_BOOKMARK_DELETE));
        ASSERT_EQ(watcher.Boxes().size(), 1u);
        EXPECT_EQ(watcher.Boxes()[0].text, "即将删除选中的书签，你确实要这样操作吗？");
        EXPECT_EQ(watcher.Boxes()[0].icon, QMessageBox::Warning);
    }
    // Answering No leaves all three top-level bookmarks in place.
    EXPECT_EQ(m_settings->bookmarks.size(), 3u);
    {
        ModalWatcher watcher(QMessageBox::Yes);
        ASSERT_TRUE(first.OnCommand(ID_BOOKMARK_DELETE));
    }
    EXPECT_EQ(Titles(m_settings->bookmarks), (std::vector<std::string>{"B", "C"}));
    for (CBookmarksWnd* pane : {&first, &second}) {
        // Five records less A, A1 and A2 leave two: the sub-bookmarks' records go along with their
        // parent's, also in the pane that did not issue the command.
        EXPECT_EQ(pane->GetLinkRecordCount(), 2u);
        EXPECT_EQ(pane->GetFirstItem()->GetText(), "B");
        EXPECT_EQ(pane->GetVisibleItems().size(), 2u);
    }
    EXPECT_EQ(second.GetHotItem(), nullptr);

    // Deleted elsewhere (the settings alone): the trees follow too.
    m_settings->DeleteBookmark(&m_settings->bookmarks.back());
    for (CBookmarksWnd* pane : {&first, &second}) {
        EXPECT_EQ(pane->GetLinkRecordCount(), 1u);
        // What is left can still be hovered, chosen and painted.
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {},
                          CentreOf(*pane, pane->GetFirstItem()));
        pane->viewport()->grab();
    }
    // One click in each of the two panes, both heard by the same recorder; the deletions
    // themselves chose nothing.
    EXPECT_EQ(m_chosen.bookmarks.size(), 2u);
}

TEST_F(BookmarksWnd, PointingABookmarkAtTheCurrentPositionAsksFirst)
{
    m_settings->bookmarks.push_back(MakeBookmark("A", 0));
    // Stays valid throughout, as the command changes the bookmark in place rather than replacing
    // it in the list.
    Bookmark& bookmark = m_settings->bookmarks.front();
    CBookmarksWnd& pane = MakePane(true);
    ViewPosition current;
    current.type = Bookmark::View;
    current.page = 3;
    current.offset = {40, 500};
    // The pane asks for the position through this function, so no page view is needed here.
    pane.SetPositionSource([&current] { return current; });
    pane.SelectItem(pane.GetFirstItem(), TreeByUnknown);
    {
        ModalWatcher watcher(QMessageBox::No);
        ASSERT_TRUE(pane.OnCommand(ID_BOOKMARK_SET_POSITION));
        ASSERT_EQ(watcher.Boxes().size(), 1u);
        EXPECT_EQ(watcher.Boxes()[0].text, "将选中的书签指向当前位置，你确实要这样操作吗？");
    }
    EXPECT_EQ(bookmark.type, Bookmark::Page);
    {
        ModalWatcher watcher(QMessageBox::Yes);
        ASSERT_TRUE(pane.OnCommand(ID_BOOKMARK_SET_POSITION));
    }
    // The kind changes together with the place: a bookmark that named just a page now holds a
    // position within it.
    EXPECT_EQ(bookmark.type, Bookmark::View);
    EXPECT_EQ(bookmark.page, 3);
    EXPECT_EQ(bookmark.offset, (Point{40, 500}));
    EXPECT_FALSE(bookmark.margin);
}

TEST_F(BookmarksWnd, AWrapChangeInTheSettingsRewrapsEveryOpenTree)
{
    const std::string title = "A long bookmark title that takes more than one line in a pane";
    m_settings->bookmarks.push_back(MakeBookmark(title, 0));
    CBookmarksWnd& first = MakePane(true);
    // An outline pane next to a user bookmark pane: the option has to reach trees of both kinds.
    CBookmarksWnd& second = MakePane(false);
    // A single-line row is 20 high, so anything above that means the title was wrapped at this
    // pane's width.
    EXPECT_GT(first.GetFirstItem()->GetRowRect().Height(), 20);
    GetAppSettings().wrapLongBookmarks = false;
    // Assigning the setting tells nobody; the panes take it up on this notification from the
    // observable they were constructed with.
    m_application.Notify(Message(NOTE_OPTIONS_CHANGED));
    for (CBookmarksWnd* pane : {&first, &second})
        EXPECT_FALSE(pane->GetWrapLongItems());
    EXPECT_EQ(first.GetFirstItem()->GetRowRect().Height(), 20);
}

TEST_F(BookmarksWnd, AnAddedBookmarkIsSelectedWithoutBeingFollowed)
{
    AddBookmarks();
    CBookmarksWnd& pane = MakePane(true);
    m_settings->bookmarks.push_back(MakeBookmark("D", 2));
    // The pane is handed the bookmark's address inside the list, not that of a temporary, because
    // its link record keeps pointing there.
    Bookmark* added = &m_settings->bookmarks.back();
    pane.AddUserBookmark(added);
    ASSERT_NE(pane.GetSelectedItem(), nullptr);
    EXPECT_EQ(pane.GetSelectedItem()->GetText(), "D");
    EXPECT_EQ(pane.GetLinkRecord(pane.GetSelectedItem())->bookmark, added);
    // One the tree shows already is only selected.
    pane.AddUserBookmark(added);
    // A, A1, A2, B, C and D: the second call added no duplicate.
    EXPECT_EQ(pane.GetLinkRecordCount(), 6u);
    EXPECT_TRUE(m_chosen.bookmarks.empty());
}

TEST_F(BookmarksWnd, TheContextMenuOpensUnderTheItemAndShowsItsPromptsInTheStatusBar)
{
    AddBookmarks();
    QMainWindow window;
    window.statusBar();
    // Not made with MakePane because the window takes ownership as soon as the pane is its central
    // widget. Both are gone before TearDown clears the bookmarks.
    CBookmarksWnd* pane = new CBookmarksWnd(m_source.get(), &m_application);
    pane->SetUserBookmarkMode(true);
    pane->FillUserBookmarks();
    window.setCentralWidget(pane);
    window.resize(300, 400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    pane->setFocus();
    pane->SelectItem(Item(*pane, "B"), TreeByUnknown);

    // Taken before the menu opens: it should appear two pixels in from the left end of the
    // selected row's highlight, along its bottom edge.
    const Rect selection = pane->ContentToClient(Item(*pane, "B")->GetSelectionRect());
    const QPoint expected =
        pane->viewport()->mapToGlobal(QPoint(selection.left + 2, selection.bottom));
    QStringList prompts;
    QStringList items;
    QPoint shownAt;
    bool upEnabled = false;
    // Queued in advance because the menu runs its own event loop inside the sendEvent below; this
    // runs there, inspects the menu and closes it, which lets sendEvent return.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        shownAt = menu->pos();
        for (QAction* action : menu->actions()) {
            items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->isSeparator())
                continue;
            if (action->data().toInt() == ID_BOOKMARK_MOVE_UP)
                upEnabled = action->isEnabled();
            // Making an entry active is what puts its prompt in the status bar, so the message is
            // read straight afterwards. Separators were skipped, hence seven items but five
            // prompts.
            menu->setActiveAction(action);
            prompts.append(window.statusBar()->currentMessage());
        }
        menu->close();
    });
    // A keyboard request at (0, 0): the menu must nevertheless open at the selected item and not
    // at the position passed in.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0),
                              pane->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(pane, &request);
    EXPECT_EQ(shownAt, expected);
    EXPECT_EQ(items, (QStringList{"重命名(&R)", "删除(&D)", "-", "上移(&U)", "下移(&O)", "-",
                                  "将本书签与当前位置对应(&S)"}));
    EXPECT_EQ(prompts, (QStringList{"重命名该书签", "删除该书签", "将选中的书签向上移",
                                    "将选中的书签向下移", "将选中的书签指向当前位置"}));
    // B has A above it on its level, so it can move up.
    EXPECT_TRUE(upEnabled);
    // Closing the menu must take the last prompt away and give the focus back to the tree.
    EXPECT_EQ(window.statusBar()->currentMessage(), "");
    EXPECT_EQ(window.focusWidget(), pane);
}
