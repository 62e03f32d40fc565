// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's user highlights and bookmarks: creating highlights of a selection, editing
// and deleting them from the context menu, the three kinds of bookmark, and what is stored.
#include "AppSettings.h"
#include "CAnnotationDlg.h"
#include "CBookmarkDlg.h"
#include "CDjVuView.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "IApplication.h"
#include "ModalWatcher.h"
#include "MouseTestSupport.h"
#include "SettingsStore.h"
#include "TestSupport.h"
#include "UserMarks.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

/// The page-menu host that also records the bookmarks it is asked to show.
class MarksHost : public test::PageMenuHost
{
public:
    // Keeps the address, not a copy, so a test can check that the very record stored in the
    // document's bookmark list was passed on. The pointers hold until TearDown clears that list.
    void ShowUserBookmark(Bookmark* bookmark) override { shown.push_back(bookmark); }
    std::vector<Bookmark*> shown;
};

/// What the dialog that comes up is to do.
struct DialogAnswer
{
    // Applied as a combo box index; the editing test expects the same number back as the
    // highlight's type.
    int borderType = -1; // -1: as it is
    int fillType = -1;
    // Written into the highlight dialog even when empty, so the default wipes a comment the dialog
    // was filled with. An empty bookmarkTitle, by contrast, leaves the offered title alone.
    QString comment = {};
    QString bookmarkTitle = {}; // for the highlight dialog: opens the bookmark part
    bool accept = true;
};

/// The settings store as the application's, on the test's own settings file.
class StoreApplication : public IApplication
{
public:
    bool LoadDocumentSettings(const QString& key, DocumentSettings* settings) override
    {
        return store.LoadDocumentSettings(key, settings);
    }
    const InstalledDictionary* FindInstalledDictionary(const QString&, bool) override
    {
        return nullptr;
    }
    void ReportFatalError() override {}
    bool SaveDocumentSettings(const QString& key, const DocumentSettings& settings) override
    {
        // Counted before the write, so saves tells how often a save was asked for, whatever its
        // outcome.
        ++saves;
        return store.SaveDocumentSettings(key, settings);
    }
    SettingsStore store;
    int saves = 0;
};

// Fixture for commands that open modal dialogs. A test fills m_answer, then runs the command;
// Answer records what the dialog offered, applies m_answer and closes it, so the results can be
// checked as soon as the command returns. Highlights and bookmarks live in the document's settings
// record, which outlasts a test and is therefore reset in TearDown.
class Highlights : public test::MouseViewTest
{
protected:
    void SetUp() override
    {
        MouseViewTest::SetUp();
        m_host = &m_marks;
        m_watcher.onDialog = [this](QWidget* modal) { Answer(modal); };
        // The context menu's commands go to the view, as the main window sends them on.
        SetCommandChain([this] { return std::vector<CommandTarget*>{m_view.get()}; });
    }

    void TearDown() override
    {
        // The chain's function captures this fixture, so it has to be replaced before the fixture
        // goes.
        SetCommandChain({});
        // The view holds pointers to highlights (its hover and context highlight), so it goes
        // before the records they point to are cleared.
        m_view.reset();
        // The settings record lives for the run: what the test made goes with it.
        if (DocumentSettings* settings = Settings()) {
            settings->pageSettings.clear();
            settings->bookmarks.clear();
            settings->startPage = -1;
            settings->offset = {};
            settings->zoomType = -10;
            settings->zoom = 100.0;
            settings->layout = -1;
            settings->firstPageAlone = false;
            settings->displayMode = -1;
            settings->rotate = 0;
        }
        MouseViewTest::TearDown();
    }

    // Null without an open document, which TearDown allows for. The other helpers dereference the
    // result directly, so a test must have opened its document before it calls them.
    DocumentSettings* Settings() const
    {
        return m_document && m_document->GetSource() ? m_document->GetSource()->GetSettings()
                                                     : nullptr;
    }

    // Returns the live list, not a snapshot: a reference kept across a command shows what the
    // command added or removed.
    const std::list<Annotation>& HighlightsOf(int page)
    {
        return Settings()->pageSettings[page].annotations;
    }

    // Handles one modal dialog. The caption and the offered contents are recorded before any
    // control is touched, so m_offered and m_offeredTitles show what the view supplied, not what
    // the test typed.
    void Answer(QWidget* modal)
    {
        m_captions.push_back(modal->windowTitle());
        if (auto* dialog = qobject_cast<CAnnotationDlg*>(modal)) {
            m_offered.push_back(dialog->GetAnnotation());
            // The dialog's controls are found by object name, which is the control's number
            // written as a string.
            const auto box = [dialog](int id) {
                return dialog->findChild<QComboBox*>(QString::number(id));
            };
            if (m_answer.borderType >= 0)
                box(1061)->setCurrentIndex(m_answer.borderType);
            if (m_answer.fillType >= 0)
                box(1062)->setCurrentIndex(m_answer.fillType);
            dialog->findChild<QPlainTextEdit*>(QStringLiteral("1074"))
                ->setPlainText(m_answer.comment);
            if (!m_answer.bookmarkTitle.isEmpty()) {
                // The bookmark part is opened before its title is filled in. With an empty
                // bookmarkTitle it stays as it was, and accepting makes just the highlight.
                dialog->ToggleBookmark();
                dialog->findChild<QPlainTextEdit*>(QStringLiteral("1075"))
                    ->setPlainText(m_answer.bookmarkTitle);
            }
            m_answer.accept ? dialog->accept() : dialog->reject();
        } else if (auto* bookmark = qobject_cast<CBookmarkDlg*>(modal)) {
            m_offeredTitles.push_back(bookmark->GetEdit()->toPlainText());
            // An empty title accepts the one offered, which is how a test sees the view's own
            // title reach the stored bookmark.
            if (!m_answer.bookmarkTitle.isEmpty())
                bookmark->GetEdit()->setPlainText(m_answer.bookmarkTitle);
            m_answer.accept ? bookmark->accept() : bookmark->reject();
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            ADD_FAILURE() << "unexpected dialog " << other->windowTitle().toStdString();
            // Closes the unexpected dialog as well as failing, so that the test is not left
            // waiting in its modal loop.
            other->reject();
        }
    }

    /// Chooses command from the page context menu opened at point.
    void ChooseFromMenu(Point point, int command)
    {
        // Queued before the click, because an open menu may hold up the code below until it
        // closes. The timer fires once events are processed, when the menu is the active popup.
        QTimer::singleShot(0, [command] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            bool offered = false;
            for (QAction* action : menu->actions()) {
                // Actions are matched by the command number in their data, so the menu's texts and
                // order do not matter.
                if (action->data().toInt() == command) {
                    menu->setActiveAction(action);
                    offered = true;
                }
            }
            EXPECT_TRUE(offered) << command;
            // Escape closes a menu that lacks the command, so the test fails at the check above
            // instead of waiting on an open menu.
            QTest::keyClick(menu, offered ? Qt::Key_Return : Qt::Key_Escape);
        });
        Press(point, Qt::RightButton);
        Release(point, Qt::RightButton);
    }

    /// A client point of a point of page (page coordinates).
    Point ClientPointAt(int page, Point at) const
    {
        // The view maps rectangles, so the point is widened to a rectangle one unit on each side
        // and the mapped left top corner is taken. That result still includes the scroll position:
        // a mapped left of 240 with the view scrolled by 37 is client column 203.
        const Rect mapped =
            m_view->PageToScreenCoords(page, {at.x, at.y, at.x + 1, at.y + 1}, true);
        const Point scroll = m_view->GetScrollPosition();
        return {mapped.left - scroll.x, mapped.top - scroll.y};
    }

    // The range from 0 to -1 takes the whole text of a page. Calling it page by page builds one
    // selection that spans all of first to last.
    void SelectWholePages(int first, int last)
    {
        bool changed = false;
        for (int page = first; page <= last; ++page)
            m_view->SelectTextRange(page, 0, -1, changed);
        ASSERT_TRUE(m_view->HasTextSelection());
    }

    // Puts a highlight straight into the record, without dialog or view. The returned pointer is
    // to the stored highlight, so it can be compared with the view's hover and read again after an
    // edit, until the highlight is deleted.
    const Annotation* AddHighlight(const Rect& rect, const std::string& comment, int page = 0)
    {
        Annotation highlight = GetAppSettings().annoTemplate;
        highlight.rects = {rect};
        // The bounds are derived from the rectangles and must be refreshed after these are
        // replaced; otherwise they would still be the template's.
        highlight.UpdateBounds();
        highlight.comment = comment;
        return Settings()->AddAnnotation(highlight, page);
    }

    MarksHost m_marks;
    // Yes is the answer given to message boxes, so a deletion that asks first goes ahead.
    test::ModalWatcher m_watcher{QMessageBox::Yes};
    // Stays in force for every later dialog until the test assigns a new one.
    DialogAnswer m_answer;
    std::vector<QString> m_captions;
    std::vector<Annotation> m_offered;
    std::vector<QString> m_offeredTitles;
};

// For {100, 300, 300, 400} this gives {200, 350}, the point other tests click by hand.
Point Centre(const Rect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

/// The look of a highlight, without comment and places.
auto LookOf(const Annotation& a)
{
    // The tuple holds copies, so a look taken earlier does not follow later changes to the
    // highlight or the template.
    return std::tuple(a.hideInactive, a.borderType, a.borderColor, a.fillType, a.fillColor,
                      a.transparency);
}

TEST_F(Highlights, ASelectionOverThreePagesMakesAHighlightOnEachWithARectPerZone)
{
    CDjVuView& view = MakeFocusedView(Continuous, ZoomCustom, {600, 780});
    view.SetZoom(ZoomCustom, 30);
    SelectWholePages(0, 2);
    // Collected before the command runs, since making the highlights clears the selection.
    std::vector<std::vector<Rect>> zones(3);
    for (int page = 0; page < 3; ++page) {
        for (const TextZone* zone : view.GetPage(page).selection.zones)
            zones[static_cast<std::size_t>(page)].push_back(zone->rect);
        // With a single zone the test could not tell a rectangle per zone from one rectangle
        // around them all.
        ASSERT_GT(zones[static_cast<std::size_t>(page)].size(), 1u);
    }
    const Annotation look = GetAppSettings().annoTemplate;
    m_answer = {.comment = "Три", .bookmarkTitle = "Chapter"};
    view.OnCommand(ID_HIGHLIGHT_TEXT);

    // One dialog serves all three pages; its comment and look go to each page's highlight.
    ASSERT_EQ(m_captions, std::vector<QString>{"创建注释"});
    for (int page = 0; page < 5; ++page) {
        const std::list<Annotation>& highlights = HighlightsOf(page);
        if (page >= 3) {
            EXPECT_TRUE(highlights.empty()) << page;
            continue;
        }
        ASSERT_EQ(highlights.size(), 1u) << page;
        const Annotation& highlight = highlights.front();
        EXPECT_EQ(highlight.rects, zones[static_cast<std::size_t>(page)]) << page;
        Rect bounds = highlight.rects.front();
        for (const Rect& r : highlight.rects)
            bounds = bounds.United(r);
        EXPECT_EQ(highlight.bounds, bounds) << page;
        EXPECT_EQ(highlight.comment, "Три");
        EXPECT_EQ(LookOf(highlight), LookOf(look));
    }
    EXPECT_FALSE(view.HasTextSelection());
    // The bookmark leads to the first highlight, with room above and to the left of it.
    ASSERT_EQ(Settings()->bookmarks.size(), 1u);
    const Bookmark& bookmark = Settings()->bookmarks.front();
    EXPECT_EQ(bookmark.title, "Chapter");
    EXPECT_EQ(bookmark.type, Bookmark::View);
    EXPECT_EQ(bookmark.page, 0);
    const Rect first = HighlightsOf(0).front().bounds;
    // In page coordinates y grows upwards, so bottom, the larger y, is the highlight's upper edge
    // and this is its top left corner.
    EXPECT_EQ(bookmark.offset, (Point{first.left, first.bottom}));
    EXPECT_TRUE(bookmark.margin);
    EXPECT_EQ(m_marks.shown, std::vector<Bookmark*>{&Settings()->bookmarks.front()});

    // A rectangle selection makes one highlight of the rectangle, and no bookmark unless asked.
    view.SetMouseTool(ToolSelectRect);
    Press(PointOnPage(3, 0.2, 0.2));
    Move(PointOnPage(3, 0.6, 0.5));
    Release(PointOnPage(3, 0.6, 0.5));
    // Copied first, because the command empties the view's rectangle selection.
    const RectSelection selected = view.GetRectSelection();
    ASSERT_EQ(selected.page, 3);
    // Clears the title "Chapter" from before, which would otherwise ask for a second bookmark.
    m_answer = {};
    view.OnCommand(ID_HIGHLIGHT_SELECTION);
    ASSERT_EQ(HighlightsOf(3).size(), 1u);
    EXPECT_EQ(HighlightsOf(3).front().rects, std::vector<Rect>{selected.rect});
    EXPECT_TRUE(view.GetRectSelection().IsEmpty());
    EXPECT_EQ(Settings()->bookmarks.size(), 1u);
}

// Checks that an accepted edit changes the stored highlight in place and becomes the template for
// the next one, while a cancelled dialog leaves highlights, template and selection alone.
TEST_F(Highlights, EditingChangesTheLookOfferedNextAndCancellingChangesNothing)
{
    CDjVuView& view = MakeFocusedView(SinglePage, ZoomFitPage, {600, 800});
    const Annotation* highlight = AddHighlight({100, 300, 300, 400}, "old");
    m_answer = {.borderType = 1, .fillType = 2, .comment = "edited"};
    ChooseFromMenu(ClientPointAt(0, {200, 350}), ID_ANNOTATION_EDIT);
    ASSERT_EQ(m_captions, std::vector<QString>{"编辑注释"});
    ASSERT_EQ(m_offered.size(), 1u);
    EXPECT_EQ(m_offered[0].comment, "old");
    EXPECT_EQ(highlight->borderType, 1);
    EXPECT_EQ(highlight->fillType, 2);
    EXPECT_EQ(highlight->comment, "edited");
    EXPECT_EQ(LookOf(GetAppSettings().annoTemplate), LookOf(*highlight));
    EXPECT_EQ(view.GetContextHighlight().annotation, nullptr);

    // The next highlight is offered that look; cancelling keeps the selection and the default
    // even after the dialog's boxes were changed.
    const Annotation before = GetAppSettings().annoTemplate;
    SelectWholePages(0, 0);
    m_answer = {.borderType = 0, .fillType = 1, .comment = "no", .accept = false};
    view.OnCommand(ID_HIGHLIGHT_TEXT);
    ASSERT_EQ(m_offered.size(), 2u);
    EXPECT_EQ(LookOf(m_offered[1]), LookOf(before));
    // The template passes on the look but not the comment: "edited" must not turn up in a new
    // highlight.
    EXPECT_TRUE(m_offered[1].comment.empty());
    EXPECT_EQ(HighlightsOf(0).size(), 1u);
    EXPECT_EQ(LookOf(GetAppSettings().annoTemplate), LookOf(before));
    EXPECT_TRUE(view.HasTextSelection());

    // Edit and delete do nothing without a highlight under the context menu.
    view.OnCommand(ID_ANNOTATION_EDIT);
    view.OnCommand(ID_ANNOTATION_DELETE);
    EXPECT_EQ(m_offered.size(), 2u);
    EXPECT_TRUE(m_watcher.Boxes().empty());
    EXPECT_FALSE(Enabled(ID_ANNOTATION_EDIT));
}

TEST_F(Highlights, DeletingTheHoveredHighlightEndsItsTipAndHoverInEveryView)
{
    CDjVuView& view = MakeFocusedView(SinglePage, ZoomFitPage, {600, 800});
    // A second view on the same document, with no host, to show that a deletion reaches views
    // other than the one whose menu was used.
    CDjVuView other(m_document.get(), &m_application, nullptr);
    other.resize(600, 800);
    other.show();
    other.OnInitialUpdate();
    const Annotation* highlight = AddHighlight({100, 300, 300, 400}, "a note");
    const Point at = ClientPointAt(0, {200, 350});
    Move(at);
    // The fixture's mouse helpers act on its own view, so the other view's hover is set directly.
    other.UpdateHover(at);
    ASSERT_EQ(view.GetHover().annotation, highlight);
    ASSERT_EQ(other.GetHover().annotation, highlight);
    // Sent by hand, so the test does not depend on how long Qt waits before showing a tip.
    QHelpEvent help(QEvent::ToolTip, at.ToQPoint(), view.viewport()->mapToGlobal(at.ToQPoint()));
    QApplication::sendEvent(view.viewport(), &help);
    ASSERT_TRUE(QToolTip::isVisible());

    ChooseFromMenu(at, ID_ANNOTATION_DELETE);
    ASSERT_EQ(m_watcher.Boxes().size(), 1u);
    EXPECT_EQ(m_watcher.Boxes()[0].text, "即将删除选中的注疏，你确实要这样操作吗？");
    EXPECT_EQ(m_watcher.Boxes()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(m_watcher.Boxes()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(HighlightsOf(0).empty());
    // The highlight is gone by now, so a hover still holding its address would dangle; the local
    // pointer must not be read from here on either.
    EXPECT_EQ(view.GetHover().annotation, nullptr);
    EXPECT_EQ(other.GetHover().annotation, nullptr);
    // Qt hides a tip after a short delay, hence the wait instead of an immediate check.
    EXPECT_TRUE(test::WaitUntil([] { return !QToolTip::isVisible(); }));
    // The views look under the pointer again once the record is gone.
    QApplication::processEvents();
    EXPECT_EQ(view.GetHover().annotation, nullptr);
}

TEST_F(Highlights, TheBookmarkCommandMakesTheBookmarkOfWhatTheViewShows)
{
    CDjVuView& view = MakeFocusedView(SinglePage, ZoomFitPage, {600, 800});
    // The view's position: no title, no margin.
    m_answer = {.bookmarkTitle = "here"};
    view.OnCommand(ID_ADD_BOOKMARK);
    // A highlight under the context menu: its comment is the title.
    AddHighlight({100, 300, 300, 400}, "  two\r\nlines ");
    // Without a title of its own the answer accepts the offered one, here the highlight's comment.
    m_answer = {};
    ChooseFromMenu(ClientPointAt(0, {200, 350}), ID_ADD_BOOKMARK);
    // A selection: its text.
    SelectWholePages(0, 0);
    view.OnCommand(ID_ADD_BOOKMARK);
    // Cancelled: nothing.
    m_answer.accept = false;
    view.OnCommand(ID_ADD_BOOKMARK);

    // The cancelled dialog counts here too: four captions and four offered titles, but three
    // bookmarks.
    EXPECT_EQ(m_captions, (std::vector<QString>{"显示书签", "注释标签", "选择书签", "选择书签"}));
    ASSERT_EQ(m_offeredTitles.size(), 4u);
    EXPECT_EQ(m_offeredTitles[0], "");
    // Outer spaces are dropped and the line break becomes one space, as a title is a single line.
    EXPECT_EQ(m_offeredTitles[1], "two lines");
    EXPECT_TRUE(m_offeredTitles[2].startsWith("FOLIOSCOPE the quick brown fox"))
        << m_offeredTitles[2].toStdString();
    const std::list<Bookmark>& bookmarks = Settings()->bookmarks;
    ASSERT_EQ(bookmarks.size(), 3u);
    EXPECT_EQ(bookmarks.front().title, "here");
    EXPECT_FALSE(bookmarks.front().margin);
    EXPECT_TRUE(std::next(bookmarks.begin())->margin);
    // The left and bottom of the highlight {100, 300, 300, 400}, the same corner that a bookmark
    // made along with a highlight gets.
    EXPECT_EQ(std::next(bookmarks.begin())->offset, (Point{100, 400}));
    EXPECT_EQ(m_marks.shown.size(), 3u);
}

TEST_F(Highlights, APositionBookmarkBringsTheSameTopLeftBackAtAnotherZoom)
{
    CDjVuView& view = MakeFocusedView(Continuous, ZoomCustom, {600, 400});
    view.ScrollToPosition({37, 1234});
    const Bookmark bookmark = view.MakeBookmark();
    ASSERT_EQ(bookmark.type, Bookmark::View);
    EXPECT_FALSE(bookmark.margin);
    EXPECT_TRUE(bookmark.title.empty());
    for (const double zoom : {200.0, 50.0}) {
        view.SetZoom(ZoomCustom, zoom);
        // Moves away first, so that the position found afterwards must come from the bookmark.
        view.ScrollToPosition({0, 0});
        view.GoToBookmark(ViewPosition::FromBookmark(bookmark), 0);
        const ViewPosition back = view.GetCurrentPosition();
        EXPECT_EQ(back.page, bookmark.page) << zoom;
        // Within the page pixels one screen pixel covers at that zoom.
        const int slack = zoom < 100 ? 3 : 1;
        // Scrolling lands on whole screen pixels, so an exact match cannot be expected; the
        // allowance is 3 at zoom 50 and 1 at zoom 200.
        EXPECT_NEAR(back.offset.x, bookmark.offset.x, slack) << zoom;
        EXPECT_NEAR(back.offset.y, bookmark.offset.y, slack) << zoom;
    }
}

TEST_F(Highlights, ALongSelectionsTitleIsCutAtAHundredCharacters)
{
    CDjVuView& view = MakeFocusedView(Continuous, ZoomCustom, {600, 400});
    SelectWholePages(0, 1);
    const QString title = QString::fromStdString(view.MakeBookmark().title);
    // A hundred characters and the three dots.
    EXPECT_EQ(title.size(), 103);
    EXPECT_TRUE(title.endsWith("..."));
    EXPECT_FALSE(title.contains('\r') || title.contains('\n') || title.startsWith(' '));

    // One character to the reader but two in QString::size(), which shows whether the cut counts
    // characters or units.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\x96"); // two UTF-16 units
    struct Case
    {
        QString text;
        QString title;
    };
    // Runs of blanks, line breaks and control characters become one space and the ends are
    // trimmed. Exactly 100 characters stay whole; 101 are cut. In the fourth case the emoji is
    // character 100 and is kept whole, although it takes units 100 and 101. The last title keeps
    // 100 emoji, which is 200 units, before the dots.
    const Case cases[] = {
        {"\r\n\t  a\r\n\r\nb \x01 c  \n", "a b c"},
        {QString(100, 'x'), QString(100, 'x')},
        {QString(101, 'x'), QString(100, 'x') + "..."},
        {QString(99, 'x') + emoji + "y", QString(99, 'x') + emoji + "..."},
        {emoji.repeated(101), emoji.repeated(100) + "..."},
    };
    // The pointer difference prints the index of the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(MakeBookmarkTitle(c.text), c.title) << &c - cases;
}

TEST_F(Highlights, HighlightsAndBookmarksAreStoredAtOnceAndComeBack)
{
    StoreApplication application;
    IApplication* before = GetApplication();
    SetApplication(&application);
    CDjVuView& view = MakeFocusedView(SinglePage, ZoomFitPage, {600, 800});
    SelectWholePages(0, 0);
    m_answer = {.comment = "kept", .bookmarkTitle = "Mark"};
    view.OnCommand(ID_HIGHLIGHT_TEXT);
    // The highlight and its bookmark come from one dialog and are written in one save.
    EXPECT_EQ(application.saves, 1);
    const QString key = m_document->GetSource()->GetKey();

    // Another run reads the record back.
    DocumentSettings stored;
    // A fresh store and an empty record, so what is found here was really written and is not the
    // open document's memory.
    ASSERT_TRUE(SettingsStore().LoadDocumentSettings(key, &stored));
    ASSERT_EQ(stored.pageSettings[0].annotations.size(), 1u);
    EXPECT_EQ(stored.pageSettings[0].annotations.front().comment, "kept");
    EXPECT_EQ(stored.pageSettings[0].annotations.front().rects, HighlightsOf(0).front().rects);
    ASSERT_EQ(stored.bookmarks.size(), 1u);
    EXPECT_EQ(stored.bookmarks.front().title, "Mark");

    // Deleting writes too.
    ChooseFromMenu(ClientPointAt(0, Centre(HighlightsOf(0).front().rects.front())),
                   ID_ANNOTATION_DELETE);
    // The deletion adds exactly one save to the first.
    EXPECT_EQ(application.saves, 2);
    DocumentSettings after;
    ASSERT_TRUE(SettingsStore().LoadDocumentSettings(key, &after));
    EXPECT_TRUE(after.pageSettings[0].annotations.empty());
    SetApplication(before);
}

} // namespace
