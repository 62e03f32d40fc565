// SPDX-License-Identifier: GPL-3.0-or-later
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CBookmarksWnd.h"
#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "CFindDlg.h"
#include "CMyComboBox.h"
#include "CMySplitterWnd.h"
#include "CMyStatusBar.h"
#include "CMyToolBar.h"
#include "CNavPaneWnd.h"
#include "CPrintDlg.h"
#include "CSearchResultsView.h"
#include "CThumbnailsView.h"
#include "CommandIds.h"
#include "DictionaryBar.h"
#include "FrameTestSupport.h"
#include "IFrameHost.h"
#include "ModalWatcher.h"
#include "MouseState.h"
#include "PrintDialogIds.h"
#include "StringTable.h"
#include "TestSupport.h"
#include "ThreadCounter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

using test::ModalWatcher;

// The tests run a whole CMainFrame over a FakeHost, which stands for the application: it supplies
// recent files and dictionary groups and records commands, saves and dropped paths. Open adds a
// window whose document has just a path, OpenDocument one over a fixture file. Commands are driven
// by number through actions, ExecuteCommand or key events. OnIdleUpdate, called by hand, brings
// command states, boxes and status panes up to date. Closed document windows are deleted later, so
// tests deliver the DeferredDelete events before they count what is left.
const Message kDictionariesChanged(NOTE_DICTIONARIES_CHANGED);

using test::FakeHost;

class MainFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are shared by the whole program and many tests change them. They are reset
        // before the frame is made, since the frame and its windows take their start from them.
        GetAppSettings() = AppSettings();
        test::ResetDocumentRecords();
        m_frame = std::make_unique<CMainFrame>(m_host);
        m_frame->resize(800, 600);
        m_frame->show();
    }
    void TearDown() override { test::DestroyMainFrame(m_frame); }

    /// A document window over a real document.
    CChildFrame* OpenDocument(const QString& path)
    {
        CChildFrame* child = test::OpenDocumentWindow(*m_frame, path);
        // No idle time passes between the steps of a test, so the update is run here; command
        // states, boxes and status panes then fit the new window.
        m_frame->OnIdleUpdate();
        return child;
    }

    bool Executed(int id) const
    {
        // Looks through the commands that reached the host, so it answers for those and not for
        // what the frame did by itself.
        return std::find(m_host.commands.begin(), m_host.commands.end(), id) !=
               m_host.commands.end();
    }

    // The document gets a path and is not loaded, which is enough for titles, menus and the order
    // of windows. Unlike OpenDocument this runs no idle update, so a test that reads command
    // states calls it itself. The pointer returned is good until the window has been closed and
    // its deferred deletion delivered.
    CChildFrame* Open(const QString& path)
    {
        auto document = std::make_unique<CDjVuDoc>();
        document->SetPathName(path);
        auto* child = new CChildFrame(*m_frame, std::move(document));
        m_frame->AddChildFrame(child);
        return child;
    }

    QStringList TopLevelTitles() const
    {
        QStringList titles;
        for (QAction* action : m_frame->menuBar()->actions())
            titles.append(action->text());
        return titles;
    }

    /// The popup of the shown menu whose title is title, as the menu bar shows it.
    QMenu* Popup(const QString& title) const
    {
        for (QMenu* top : m_frame->GetCurrentMenu()) {
            if (top->title() == title)
                return top;
        }
        // ShownItems dereferences what it is given, so a title passed here has to match the menu's
        // exactly, mnemonic included.
        return nullptr;
    }

    /// The item texts of popup after it has been prepared for showing.
    static QStringList ShownItems(QMenu* popup)
    {
        // A popup that is not really shown does not send this signal. Recent files, open windows
        // and the dictionary bar's entry appear in the items read afterwards because the menu is
        // prepared at this point.
        emit popup->aboutToShow();
        QStringList texts;
        for (QAction* action : popup->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    // Gathers the numbers from the menus and their submenus. Being a set, the result ignores order
    // and counts a command offered in two menus once; actions without a number, such as
    // separators, are passed over.
    static std::set<int> CommandsIn(const std::vector<QMenu*>& menu)
    {
        std::set<int> ids;
        for (QMenu* top : menu) {
            for (QMenu* popup : AllPopups(top)) {
                for (QAction* action : popup->actions()) {
                    if (action->data().isValid())
                        ids.insert(action->data().toInt());
                }
            }
        }
        return ids;
    }

    // The frame is given a reference to the host, so the host is declared first: members are
    // destroyed in reverse order, and the host is still there when the frame goes.
    FakeHost m_host;
    std::unique_ptr<CMainFrame> m_frame;
};

// The bar has three menus without a document and six with one, and closing the last document
// window has to bring the three back.
TEST_F(MainFrame, ShowsMenu128WithoutADocumentAnd129WithOne)
{
    EXPECT_EQ(TopLevelTitles(), QStringList({"文件(&F)", "查看(&V)", "帮助(&H)"}));
    EXPECT_EQ(ShownItems(Popup("文件(&F)")),
              QStringList({"打开(&O)...\tCtrl+O", "-", "设置(&S)...\tCtrl+,", "-",
                           "最近打开的10个文件", "-", "退出(&X)\tCtrl+Q"}));
    EXPECT_EQ(CommandsIn(m_frame->GetCurrentMenu()),
              std::set<int>({57601, 32813, 57616, 57665, 59392, 59393, 32860, 32852, 57664}));

    CChildFrame* child = Open("/docs/a.djvu");
    EXPECT_EQ(TopLevelTitles(), QStringList({"文件(&F)", "编辑(&E)", "查看(&V)", "工具(&T)",
                                             "窗口(&W)", "帮助(&H)"}));
    const std::set<int> expected = {
        57601, 57611, 57602, 32850, 57607, 32813, 57616, 57665, // File
        57634, 33143, 33124, 32816, 57636,                      // Edit
        59392, 59393, 33145, 32858, 32784, 32782, 32786, 32785, // View
        32842, 32843, 32777, 32778, 32779, 32780, 32781, 32787, // Zoom
        32797, 32772, 32771, 32798, 32859, 32819, 32820,        // Go To
        32793, 32790, 32794, 33116, 33117, 33118, 33119, 33120, // Rotate, Layout
        32854, 32855, 32856, 32857, 32860,                      // Display, Language
        32844, 32845, 32847, 32846, 32848,                      // Tools
        57650, 57651, 57652, 57649, 32826,                      // Window
        32852, 57664};                                          // Help
    EXPECT_EQ(CommandsIn(m_frame->GetCurrentMenu()), expected);

    // The item of the Window menu keeps its own text beside the View menu's.
    EXPECT_TRUE(ShownItems(Popup("查看(&V)")).contains("全屏显示(&F)\tCtrl+L"));
    EXPECT_TRUE(ShownItems(Popup("窗口(&W)")).contains("全屏(&F)\tCtrl+L"));

    // The child frame sits in a subwindow of the document area, which is its parent widget and the
    // one to close. Its deletion is deferred, so the events are delivered before the menus are
    // counted.
    child->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TopLevelTitles().size(), 3);
}

TEST_F(MainFrame, EnablesOnlyCommandsThatATargetHandles)
{
    // This document has a path and no content. Command 57611 is therefore off here, while the next
    // test finds it on for files that are really opened.
    Open("/docs/a.djvu");
    m_frame->OnIdleUpdate();
    for (int id : {57611, 32842, 32858, 33116, 32844, 57634})
        EXPECT_FALSE(CommandAction(id)->isEnabled()) << id;
    for (int id : {57602, 57650, 57651, 57652, 57649, 32826, 59392, 59393, 33145})
        EXPECT_TRUE(CommandAction(id)->isEnabled()) << id;
    // The status text and tooltip come from the string of the command's number.
    EXPECT_EQ(CommandAction(57611)->statusTip(), CommandStatusText(57611));
    EXPECT_EQ(CommandAction(57611)->toolTip(), CommandTooltip(57611));
}

TEST_F(MainFrame, TheDocumentTakesTheCommandsOfTheWholeDocumentAfterItsView)
{
    // Saving a copy always, exporting the text once a page is known to have some.
    ASSERT_NE(OpenDocument(test::FixturePath("photo.djvu")), nullptr);
    m_frame->OnIdleUpdate();
    EXPECT_TRUE(CommandAction(57611)->isEnabled());
    // The two files differ in their text: 32850 is off for photo.djvu and on for book.djvu, while
    // 57611 is on for both.
    EXPECT_FALSE(CommandAction(32850)->isEnabled());
    ASSERT_NE(OpenDocument(test::FixturePath("book.djvu")), nullptr);
    m_frame->OnIdleUpdate();
    EXPECT_TRUE(CommandAction(57611)->isEnabled());
    EXPECT_TRUE(CommandAction(32850)->isEnabled());
}

TEST_F(MainFrame, ThePageMenuOffersItsItemsInOrderAsTheirCommandsAreNow)
{
    CChildFrame* child = OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_NE(child, nullptr);
    child->GetDjVuView()->setFocus();
    // The caller owns the menu, although it has the frame as its parent; the unique_ptr deletes it
    // at the end of the test.
    const std::unique_ptr<QMenu> menu(m_frame->CreatePageMenu(m_frame.get()));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "页面");
    EXPECT_EQ(ShownItems(menu.get()),
              QStringList({"删除注释(&A)", "编辑注释(&d)...", "-", "复制文本(&C)\tCtrl+C",
                           "高亮显示文本(&H)...", "高亮显示选中区域(&H)...",
                           "将选中区域设为书签(&B)...", "导出选中区域(&S)...", "缩放选中区域(&Z)",
                           "-", "导出页面(&E)...", "页面信息(&I)..."}));
    std::vector<int> enabled;
    for (const QAction* action : menu->actions()) {
        // A separator is an enabled action as well, so it has to be left out explicitly.
        if (action->isEnabled() && !action->isSeparator())
            enabled.push_back(action->data().toInt());
    }
    // Nothing is selected, so nothing is highlighted or exported, and no highlight is under a
    // context menu; a bookmark can always be made.
    EXPECT_EQ(enabled, std::vector<int>({33143, 33144, 32815, 32809}));
}

TEST_F(MainFrame, BindsTheAcceleratorsOfTable128)
{
    const auto keys = [](int id) { return CommandAction(id)->shortcuts(); };
    EXPECT_TRUE(keys(57601).contains(QKeySequence(Qt::CTRL | Qt::Key_O)));
    EXPECT_EQ(keys(57680),
              QList<QKeySequence>({QKeySequence(Qt::Key_F6), QKeySequence(Qt::Key_Tab)}));
    EXPECT_EQ(keys(32858).size(), 2);
    // The keypad's keys are looked up from the key events.
    const auto keypad = [](Qt::KeyboardModifiers modifiers, Qt::Key key) {
        // The lambda adds the keypad modifier, which is what makes the function answer: the same
        // Ctrl+Plus without it gives 0 further down, and 0 stands for no command.
        return KeypadAccelerator(QKeyEvent(QEvent::KeyPress, key, modifiers | Qt::KeypadModifier));
    };
    EXPECT_EQ(keypad(Qt::ControlModifier, Qt::Key_Plus), 32842);
    EXPECT_EQ(keypad(Qt::ControlModifier, Qt::Key_Asterisk), 32784);
    EXPECT_EQ(keypad(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Minus), 32793);
    EXPECT_EQ(keypad(Qt::ShiftModifier, Qt::Key_Minus), 0);
    EXPECT_EQ(KeypadAccelerator(QKeyEvent(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier)), 0);
    EXPECT_TRUE(keys(33116).contains(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1)));
    EXPECT_EQ(keys(32793).size(), 1);
    // Qt triggers the shortcut of an action that belongs to a widget of the active window. The
    // frame therefore holds the actions itself, including those such as 57680 that no menu lists.
    for (int id : {57680, 57665, 32799, 32800, 32773, 32774, 33147, 33152})
        EXPECT_TRUE(m_frame->actions().contains(CommandAction(id))) << id;

    // Ctrl+W reaches the active document window along the command chain and closes it.
    Open("/docs/a.djvu");
    CChildFrame* second = Open("/docs/b.djvu");
    m_frame->activateWindow();
    // Shortcuts work in an active window, and activation takes its time, so the key has to wait
    // for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    m_frame->OnIdleUpdate();
    QTest::keyClick(second, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(m_frame->GetChildFrames().size(), 1u);
    // The second window was the active one, so closing it must leave a.djvu.
    EXPECT_EQ(m_frame->GetChildFrames()[0]->GetDocument()->GetTitle(), "a.djvu");
    EXPECT_GE(m_host.saves, 1);
}

TEST_F(MainFrame, PlusAndMinusWithCtrlZoomAndWithShiftOnTheKeypadTurnThePage)
{
    CChildFrame* child = OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_NE(child, nullptr);
    CDjVuView* view = child->GetDjVuView();
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    view->setFocus();
    // The key events as Qt reports them on a US keyboard: Ctrl+Plus as the menu shows it is
    // Ctrl+Shift+= there, which comes as Plus with Shift (and minus with Shift as underscore).
    constexpr auto ctrl = Qt::ControlModifier;
    constexpr auto shift = Qt::ShiftModifier;
    constexpr auto pad = Qt::KeypadModifier;
    // A case names the one effect its key has; the checks in the loop also make sure that the
    // other effects stay away.
    enum Effect
    {
        ZoomedIn,
        ZoomedOut,
        TurnedLeft,
        TurnedRight,
        Fitted
    };
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Effect effect;
    };
    const Case cases[] = {
        {Qt::Key_Equal, ctrl, ZoomedIn},
        {Qt::Key_Plus, ctrl | shift, ZoomedIn},
        {Qt::Key_Plus, ctrl, ZoomedIn},
        {Qt::Key_Plus, ctrl | pad, ZoomedIn},
        {Qt::Key_Minus, ctrl, ZoomedOut},
        {Qt::Key_Underscore, ctrl | shift, ZoomedOut},
        {Qt::Key_Minus, ctrl | shift, ZoomedOut},
        {Qt::Key_Minus, ctrl | pad, ZoomedOut},
        {Qt::Key_Plus, ctrl | shift | pad, TurnedRight},
        {Qt::Key_Minus, ctrl | shift | pad, TurnedLeft},
        {Qt::Key_Right, ctrl | shift, TurnedRight},
        {Qt::Key_Left, ctrl | shift, TurnedLeft},
        {Qt::Key_Asterisk, ctrl | pad, Fitted},
    };
    for (const Case& c : cases) {
        const std::string name = QKeySequence(c.modifiers | c.key).toString().toStdString();
        // Each round starts from a custom zoom of 100 and no rotation. Rotate is relative, so
        // turning by the negative of the present rotation leads back to 0: after a right turn,
        // which reads 3, that is Rotate(-3).
        view->SetZoom(ZoomCustom, 100);
        view->Rotate(-view->GetRotation());
        // The command states have to fit the reset view before the key is sent, since a disabled
        // action would ignore its shortcut.
        m_frame->OnIdleUpdate();
        QTest::keyClick(view, c.key, c.modifiers);
        if (c.effect == Fitted) {
            EXPECT_EQ(view->GetZoomType(), ZoomFitPage) << name;
        } else {
            // Two comparisons cover three outcomes: for a turning key both sides are expected to
            // be false, so the zoom must still be exactly 100.
            EXPECT_EQ(view->GetZoom() > 100, c.effect == ZoomedIn) << name;
            EXPECT_EQ(view->GetZoom() < 100, c.effect == ZoomedOut) << name;
        }
        // The rotation counts quarter turns to the left and wraps at 4, so one turn left is 1 and
        // one turn right is 3.
        EXPECT_EQ(view->GetRotation(), c.effect == TurnedLeft    ? 1
                                       : c.effect == TurnedRight ? 3
                                                                 : 0)
            << name;
    }
}

// Press and release are sent apart because they can reach different widgets: whoever takes the
// press may hand over the focus, and the main window then sees a release without its press. Such a
// release must not close it, even with closeOnEsc set.
TEST_F(MainFrame, EscClosesOnlyWhenItsPressReachedTheMainWindow)
{
    GetAppSettings().closeOnEsc = true;
    CChildFrame* child = OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_NE(child, nullptr);
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    QWidget* view = child->GetViewPane();
    const auto closed = [this] {
        // A close may be queued instead of carried out at once, so posted events are delivered
        // before the window is looked at.
        QCoreApplication::sendPostedEvents();
        return !m_frame->isVisible();
    };

    // Esc in the page box gives the focus back to the view, whose release closes nothing.
    m_frame->GetPageBox()->setFocus();
    // The press goes to whatever widget holds the focus inside the box. The focus must then be
    // back in the view, which gets the release alone.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), view);
    QTest::keyRelease(view, Qt::Key_Escape);
    EXPECT_FALSE(closed());
    // Nor does the release of an Esc that closed a dialog.
    QDialog dialog(m_frame.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyPress(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    view->activateWindow();
    view->setFocus();
    QTest::keyRelease(view, Qt::Key_Escape);
    EXPECT_FALSE(closed());

    // An Esc pressed and released in the window closes it.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(closed());
}

TEST_F(MainFrame, CtrlF6GoesThroughTheWindowsAndClosingOneBringsBackThePreviousOne)
{
    GetAppSettings().childMaximized = false;
    CChildFrame* a = Open("/docs/a.djvu");
    CChildFrame* b = Open("/docs/b.djvu");
    CChildFrame* c = Open("/docs/c.djvu");
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    m_frame->ActivateChildFrame(a);
    // Opening leaves c, b, a from front to back; activating a gives a, c, b, and activating c
    // gives c, a, b.
    m_frame->ActivateChildFrame(c);
    // Front to back: c, a, b. Each Ctrl+F6 shows the window behind and sends the active one to
    // the back; Ctrl+Shift+F6 fetches the one at the back.
    const auto press = [](Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, modifiers);
    };
    // Starting from c, a, b the first press gives a, b, c and the second b, c, a. With Shift the
    // one at the back comes forward, a, b, c, and two more presses lead over b to c.
    press(Qt::ControlModifier);
    EXPECT_EQ(m_frame->GetActiveChildFrame(), a);
    press(Qt::ControlModifier);
    EXPECT_EQ(m_frame->GetActiveChildFrame(), b);
    press(Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_frame->GetActiveChildFrame(), a);
    press(Qt::ControlModifier);
    press(Qt::ControlModifier);
    EXPECT_EQ(m_frame->GetActiveChildFrame(), c);

    // Closing the active window with its Ctrl+F4 brings back the one used before it, not the
    // next one opened.
    m_frame->ActivateChildFrame(a);
    // The order is now b, a, c. Closing b must show a, whereas going by the order of opening would
    // show c.
    m_frame->ActivateChildFrame(b);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_frame->GetChildFrames().size(), 2u);
    EXPECT_EQ(m_frame->GetActiveChildFrame(), a);
}

TEST_F(MainFrame, ListsTheOpenDocumentsInTheWindowMenu)
{
    std::vector<CChildFrame*> children;
    for (int i = 1; i <= 17; ++i)
        children.push_back(Open(QStringLiteral("/docs/d%1.djvu").arg(i)));
    children.push_back(Open("/docs/R&D.djvu"));
    // The numbers of the window items run on from 32826 for the first window. The second window is
    // therefore 32827, checked below, and 32830 further down activates the fifth, children[4].
    m_frame->ActivateChildFrame(children[1]);

    QMenu* window = Popup("窗口(&W)");
    const QStringList items = ShownItems(window);
    // From the first window entry the comparison runs to the end of the menu, so it also shows
    // that 18 open windows give 16 entries with nothing behind them. The digit is the mnemonic up
    // to 9, ten uses its zero, and from 11 on there is none.
    const qsizetype first = items.indexOf("&1 d1.djvu");
    ASSERT_GE(first, 0);
    EXPECT_EQ(items.mid(first),
              QStringList({"&1 d1.djvu", "&2 d2.djvu", "&3 d3.djvu", "&4 d4.djvu", "&5 d5.djvu",
                           "&6 d6.djvu", "&7 d7.djvu", "&8 d8.djvu", "&9 d9.djvu", "1&0 d10.djvu",
                           "11 d11.djvu", "12 d12.djvu", "13 d13.djvu", "14 d14.djvu",
                           "15 d15.djvu", "16 d16.djvu"}));
    EXPECT_TRUE(CommandAction(32827)->isChecked());
    EXPECT_FALSE(CommandAction(32826)->isChecked());

    CommandAction(32830)->trigger();
    EXPECT_EQ(m_frame->GetActiveChildFrame(), children[4]);

    // Titles with "&" keep it as a character.
    for (int i = 0; i < 17; ++i)
        children[i]->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With the other 17 closed, this window moves from the unlisted 18th place to the first and
    // gets the number 1. Qt shows a doubled "&" in a menu as one character.
    EXPECT_TRUE(ShownItems(Popup("窗口(&W)")).contains("&1 R&&D.djvu"));
}

TEST_F(MainFrame, ShowsTheRecentFilesInTheFileMenu)
{
    m_host.recent = {"/home/u/a.djvu", "/home/u/b&c.djvu"};
    QStringList items = ShownItems(Popup("文件(&F)"));
    // Four entries stand before the recent files: open, a separator, settings and another
    // separator. The second file has the number 57617, one above the first.
    EXPECT_EQ(items.mid(4, 3), QStringList({"&1 /home/u/a.djvu", "&2 /home/u/b&&c.djvu", "-"}));
    EXPECT_TRUE(CommandAction(57617)->isEnabled());

    m_host.recent.clear();
    items = ShownItems(Popup("文件(&F)"));
    EXPECT_EQ(items.mid(4, 2), QStringList({"最近打开的10个文件", "-"}));
    // With an empty list the first number, 57616, is what is left for the text standing in for the
    // files, and it must not be clickable.
    EXPECT_FALSE(CommandAction(57616)->isEnabled());
}

TEST_F(MainFrame, PutsTheActiveDocumentBeforeTheApplicationsName)
{
    EXPECT_EQ(m_frame->windowTitle(), "Folioscope");
    // The windows start restored, so that their own captions can be checked before one is
    // maximised below.
    GetAppSettings().childMaximized = false;
    CChildFrame* a = Open("/docs/a.djvu");
    CChildFrame* b = Open("/docs/b.djvu");
    EXPECT_EQ(m_frame->windowTitle(), "b.djvu – Folioscope");
    m_frame->ActivateChildFrame(a);
    EXPECT_EQ(m_frame->windowTitle(), "a.djvu – Folioscope");
    EXPECT_EQ(a->parentWidget()->windowTitle(), "a.djvu");

    // A maximised document window leaves its name to the main frame, also after tiling: the
    // document area adds nothing to the main frame's title.
    m_frame->ActivateChildFrame(b);
    CommandAction(57651)->trigger();
    qobject_cast<QMdiSubWindow*>(b->parentWidget())->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_frame->windowTitle(), "b.djvu – Folioscope");
    // Qt's document area joins the caption of a maximised subwindow to the title of the main
    // window. An empty caption gives it nothing to add, so the document's name appears once.
    EXPECT_EQ(b->parentWidget()->windowTitle(), "");
    // The state is written back to the settings, from which document windows opened later take
    // theirs.
    EXPECT_TRUE(GetAppSettings().childMaximized);
    qobject_cast<QMdiSubWindow*>(b->parentWidget())->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_frame->windowTitle(), "b.djvu – Folioscope");
}

TEST_F(MainFrame, DocumentWindowsGetUsableSizesAndThePaneAtMostHalf)
{
    const QSize area = m_frame->GetDocumentArea()->viewport()->size();
    // Usable means at least two thirds of the document area in both directions.
    const auto usable = [&](QWidget* subWindow) {
        return subWindow->width() >= area.width() * 2 / 3 &&
               subWindow->height() >= area.height() * 2 / 3;
    };
    // Opened maximised, a window is restored to a usable size.
    CChildFrame* a = OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_NE(a, nullptr);
    qobject_cast<QMdiSubWindow*>(a->parentWidget())->showNormal();
    EXPECT_TRUE(usable(a->parentWidget())) << a->parentWidget()->width();
    // Opened restored, and cascaded.
    GetAppSettings().childMaximized = false;
    CChildFrame* b = OpenDocument(test::FixturePath("bilevel.djvu"));
    CChildFrame* c = OpenDocument(test::FixturePath("photo.djvu"));
    ASSERT_TRUE(b && c);
    EXPECT_TRUE(usable(b->parentWidget()));
    CommandAction(57650)->trigger();
    for (CChildFrame* child : {a, b, c}) {
        EXPECT_TRUE(usable(child->parentWidget()))
            << child->GetDocument()->GetTitle().toStdString();
        // A cascaded window also has to lie completely inside the area, so the offsets of the
        // cascade must not push it over an edge.
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(child->parentWidget()->geometry()))
            << child->GetDocument()->GetTitle().toStdString();
    }
    // The active one in front.
    EXPECT_EQ(m_frame->GetDocumentArea()->subWindowList(QMdiArea::StackingOrder).last(),
              c->parentWidget());

    // A narrow window's pane takes half of it at most, and its stored width once it is wide
    // again.
    a->parentWidget()->resize(300, 300);
    // The stored width of 200 is more than half of a window 300 wide, so the pane is cut down. At
    // 700 it fits again, and the check below expects 200: the narrow phase must not have
    // overwritten the stored width.
    EXPECT_LE(a->GetSplitter()->GetColumnWidth(), a->GetSplitter()->width() / 2);
    a->parentWidget()->resize(700, 500);
    EXPECT_EQ(a->GetSplitter()->GetColumnWidth(), 200);
}

TEST_F(MainFrame, AsksBeforeClosingSeveralDocumentsWhenSetTo)
{
    GetAppSettings().warnCloseMultiple = true;
    Open("/docs/a.djvu");
    {
        ModalWatcher watcher; // one document: no question
        Open("/docs/b.djvu");
    }
    {
        // The message box runs inside close(), which returns once the box is answered; the watcher
        // gives the answer. It lives as long as its block, so No belongs to this attempt and Yes
        // to the next.
        ModalWatcher watcher(QMessageBox::No);
        EXPECT_FALSE(m_frame->close());
        ASSERT_EQ(watcher.Boxes().size(), 1u);
        QString question = LoadString(264);
        // The string has %d in the place of the number of documents, which is 2 here.
        question.replace("%d", "2");
        EXPECT_EQ(watcher.Boxes()[0].text, question);
        EXPECT_EQ(watcher.Boxes()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(m_frame->GetChildFrames().size(), 2u);
    }
    {
        ModalWatcher watcher(QMessageBox::Yes);
        EXPECT_TRUE(m_frame->close());
        EXPECT_EQ(watcher.Boxes().size(), 1u);
        EXPECT_TRUE(m_frame->GetChildFrames().empty());
        EXPECT_EQ(m_host.saves, 2); // once per document window
    }
}

TEST_F(MainFrame, ClosesWithoutAskingWhenNotSetToOrWithOneDocument)
{
    for (bool warn : {false, true}) {
        // The previous round ended with its frame closed, so each round needs a new one. The old
        // frame is destroyed before SetUp resets the settings and builds the next.
        m_frame.reset();
        SetUp();
        GetAppSettings().warnCloseMultiple = warn;
        Open("/docs/a.djvu");
        // Two combinations must stay silent: the setting off with two documents, and the setting
        // on with a single one.
        if (!warn)
            Open("/docs/b.djvu");
        ModalWatcher watcher;
        EXPECT_TRUE(m_frame->close());
        EXPECT_TRUE(watcher.Boxes().empty());
    }
}

TEST_F(MainFrame, OpensDroppedFilesThroughTheApplication)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/docs/a.djvu"), QUrl("https://example.com/b.djvu"),
                  QUrl::fromLocalFile("/docs/c.djvu")});
    // A drag enters a window before it drops there, so both events are sent with the same data.
    // The web address among the files has to be left out of what reaches the host.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_frame.get(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_frame.get(), &drop);
    // The host may get the files after the drop event has returned, so the test waits for the two
    // local ones.
    EXPECT_TRUE(test::WaitUntil([&] { return m_host.dropped.size() == 2; }));
    EXPECT_EQ(m_host.dropped, QStringList({"/docs/a.djvu", "/docs/c.djvu"}));
}

// This runs without the fixture because the settings have to be in place before the frame and its
// window are made, and each case needs its own pair of them.
TEST(ChildFrame, GivesTheNavigationColumnItsStoredWidth)
{
    struct Case
    {
        bool hidden;
        bool collapsed;
        int width;
        int expected;
    };
    // A collapsed column is 20 wide whatever width is stored, a stored width of 5 is raised to the
    // same 20, and a hidden column takes 0.
    for (const Case& c : {Case{false, false, 150, 150}, Case{false, true, 150, 20},
                          Case{false, false, 5, 20}, Case{true, false, 150, 0}}) {
        GetAppSettings() = AppSettings();
        GetAppSettings().navHidden = c.hidden;
        GetAppSettings().navCollapsed = c.collapsed;
        GetAppSettings().navWidth = c.width;
        FakeHost host;
        CMainFrame frame(host);
        frame.resize(800, 600);
        frame.show();
        auto document = std::make_unique<CDjVuDoc>();
        document->SetPathName("/docs/a.djvu");
        auto* child = new CChildFrame(frame, std::move(document));
        frame.AddChildFrame(child);
        EXPECT_EQ(child->GetSplitter()->GetColumnWidth(), c.expected) << c.width;
        EXPECT_GT(child->GetViewPane()->width(), 400);
    }
}

TEST_F(MainFrame, WithoutADocumentTheBoxesAreEmptyAndDisabledAndThePanesZeroWide)
{
    // The boxes and panes follow the active window at the idle update, so it runs before they are
    // read, here and again after the window has gone.
    m_frame->OnIdleUpdate();
    EXPECT_FALSE(m_frame->GetPageBox()->isEnabled());
    EXPECT_EQ(m_frame->GetPageBox()->count(), 0);
    EXPECT_EQ(m_frame->GetPageBox()->currentText(), "");
    EXPECT_FALSE(m_frame->GetZoomBox()->isEnabled());
    EXPECT_EQ(m_frame->GetZoomBox()->currentText(), "");
    for (int id : CMainFrame::StatusPaneIds()) {
        QWidget* pane = m_frame->GetStatusBar()->GetPane(id);
        ASSERT_NE(pane, nullptr) << id;
        EXPECT_EQ(pane->width(), 0) << id;
        EXPECT_FALSE(pane->isEnabled()) << id;
        // Zero width alone is not enough: the pane is to be disabled and invisible as well.
        EXPECT_FALSE(pane->isVisible()) << id;
    }

    // A window whose document is gone leaves them so again.
    CChildFrame* child = OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(m_frame->GetPageBox()->isEnabled());
    child->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_frame->OnIdleUpdate();
    EXPECT_FALSE(m_frame->GetPageBox()->isEnabled());
    EXPECT_EQ(m_frame->GetPageBox()->count(), 0);
    EXPECT_EQ(m_frame->GetZoomBox()->currentText(), "");
    EXPECT_EQ(m_frame->GetStatusBar()->GetPane(33135)->width(), 0);
}

TEST_F(MainFrame, ToolbarsHoldTheButtonsAndBoxesInOrder)
{
    // Turns a bar into one line of text, so that order and grouping are compared at once: "|" for
    // a separator, the number for a command, and the object name for a label or the holder of a
    // box.
    auto items = [](CMyToolBar* bar) {
        QStringList list;
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                list.append("|");
            else if (action->data().isValid())
                list.append(QString::number(action->data().toInt()));
            else
                list.append(bar->widgetForAction(action)->objectName());
        }
        return list.join(' ');
    };
    EXPECT_EQ(items(m_frame->GetMainToolBar()).toStdString(),
              "57601 | 57607 57636 57664 | 32844 32845 32847 32846 32848 | 32797 32772 "
              "placeholder1075 32771 32798 | 32819 32820 | 33116 33117 33118 33119 | 32843 "
              "placeholder1076 32842 32779 32784 32782 | 32793 32790");
    EXPECT_EQ(items(m_frame->GetDictionaryBar().GetToolBar()).toStdString(),
              "label1086 placeholder1085 33150 | label1091 placeholder1090 | label1088 "
              "placeholder1087 33148 33147 33149");
    EXPECT_EQ(m_frame->GetMainToolBar()->height(), 30);
    EXPECT_EQ(m_frame->GetMainToolBar()->windowTitle(), "工具栏");
    EXPECT_EQ(m_frame->GetDictionaryBar().GetToolBar()->windowTitle(), "词典");

    // 65 pixels, or wider where the bold font needs it for a five-digit page number.
    QWidget* pageHolder = m_frame->GetMainToolBar()->GetPlaceholder(1075);
    EXPECT_GE(pageHolder->width(), 65);
    EXPECT_EQ(m_frame->GetPageBox()->geometry().left(), 3);
    // The box starts 3 pixels in and leaves 3 on the right, which makes the 6.
    EXPECT_EQ(m_frame->GetPageBox()->width(), pageHolder->width() - 6);
    const QLineEdit* pageEdit = m_frame->GetPageBox()->lineEdit();
    ASSERT_TRUE(pageEdit);
    // The page box is bold, so the width of five digits has to be measured with the font of its
    // own edit; 15000 stands in for such a page number.
    EXPECT_GE(pageEdit->contentsRect().width() - 4,
              pageEdit->fontMetrics().horizontalAdvance(QStringLiteral("15000")));
    EXPECT_EQ(m_frame->GetMainToolBar()->GetPlaceholder(1076)->width(), 110);
    EXPECT_TRUE(m_frame->GetPageBox()->font().bold());
    EXPECT_FALSE(m_frame->GetDictionaryBar().GetLookupBox()->font().bold());

    // A right-button click on a bar offers no menu.
    QWidget* button = m_frame->GetMainToolBar()->widgetForAction(CommandAction(57601));
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                            button->mapToGlobal(QPoint(2, 2)));
    // A menu would be shown inside the event's delivery, where the timer closes it; without
    // one the timer runs right after.
    bool offered = false;
    QTimer::singleShot(0, [&offered] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            offered = true;
            popup->close();
        }
    });
    QCoreApplication::sendEvent(button, &click);
    QCoreApplication::processEvents();
    EXPECT_FALSE(offered);

    QWidget* label = m_frame->GetDictionaryBar().GetToolBar()->GetLabel(1086);
    EXPECT_EQ(label->width(), label->fontMetrics().horizontalAdvance("检索：") + 3);
    // Every button of both bars has an image and a tooltip.
    for (QAction* action : m_frame->GetMainToolBar()->actions() +
                               m_frame->GetDictionaryBar().GetToolBar()->actions()) {
        // Labels and holders of boxes carry no command number and need neither image nor tooltip.
        if (action->isSeparator() || !action->data().isValid())
            continue;
        EXPECT_FALSE(action->icon().isNull()) << action->data().toInt();
        // An icon can count as not null and still yield no picture, for example when its file
        // cannot be found, so a pixmap is asked for as well.
        EXPECT_FALSE(action->icon().pixmap(16, 16).isNull()) << action->data().toInt();
        EXPECT_FALSE(CommandTooltip(action->data().toInt()).isEmpty()) << action->data().toInt();
    }
}

TEST_F(MainFrame, TheToolbarsExtensionButtonShowsTheButtonsANarrowWindowHides)
{
    // At this width the bar has no room for its last buttons. The button chosen below must really
    // be hidden, or its appearance after the click would prove nothing.
    m_frame->resize(420, 500);
    QCoreApplication::processEvents();
    CMyToolBar* bar = m_frame->GetMainToolBar();
    QWidget* last = bar->widgetForAction(CommandAction(ID_ROTATE_RIGHT));
    ASSERT_NE(last, nullptr);
    ASSERT_FALSE(last->isVisible());
    // This is the object name that Qt gives the extension button of a toolbar.
    auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(extension, nullptr);
    ASSERT_TRUE(extension->isVisible());
    QTest::mouseClick(extension, Qt::LeftButton);
    // The bar changes its height some time after the click, so opening and closing are both waited
    // for.
    EXPECT_TRUE(test::WaitUntil([&] { return last->isVisible(); }));
    EXPECT_GT(bar->height(), CMyToolBar::kBarHeight);
    QTest::mouseClick(extension, Qt::LeftButton);
    EXPECT_TRUE(test::WaitUntil([&] { return bar->height() == CMyToolBar::kBarHeight; }));
}

TEST_F(MainFrame, ShowsThePageNumberSizeAndNameOfTheActiveDocument)
{
    // With 0 the size is given in centimetres and with 2, set further down, in inches: a page of 5
    // x 7 in is 5 * 2.54 = 12.7 by 7 * 2.54 = 17.78 cm.
    GetAppSettings().units = 0;
    CChildFrame* child = OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_NE(child, nullptr);
    CMyStatusBar* bar = m_frame->GetStatusBar();
    EXPECT_EQ(bar->GetPaneText(33135), "  页1 /  页5  ");
    EXPECT_EQ(bar->GetPaneText(33136), "  12.7 x 17.78 cm  ");
    EXPECT_EQ(bar->GetPaneText(33156), "  book-p1            ");
    EXPECT_EQ(bar->GetPane(33156)->toolTip(), "book-p1.djvu");
    EXPECT_EQ(bar->GetPaneText(33138), "");
    EXPECT_EQ(bar->GetPaneText(33137), "");
    QWidget* number = bar->GetPane(33135);
    EXPECT_TRUE(number->isEnabled());
    EXPECT_EQ(number->width(), bar->fontMetrics().horizontalAdvance("  页1 /  页5  ") + 2);

    EXPECT_TRUE(m_frame->GetPageBox()->isEnabled());
    EXPECT_EQ(m_frame->GetPageBox()->count(), 5);
    EXPECT_EQ(m_frame->GetPageBox()->currentText(), "1");
    EXPECT_EQ(m_frame->GetZoomBox()->count(), 10);
    EXPECT_EQ(m_frame->GetZoomBox()->currentText(), "适合页面");

    // GoToPage counts from 0, so 3 is shown as page 4. The page box is expected to follow at once,
    // while the status panes are read after the idle update.
    child->GetDjVuView()->GoToPage(3);
    EXPECT_EQ(m_frame->GetPageBox()->currentText(), "4");
    GetAppSettings().units = 2;
    // Pane 33137 is empty while the display settings are at their defaults; this change is what
    // fills it.
    GetAppSettings().displaySettings.invert = true;
    m_frame->OnIdleUpdate();
    EXPECT_EQ(bar->GetPaneText(33135), "  页4 /  页5  ");
    EXPECT_EQ(bar->GetPaneText(33136), "  5 x 7 in  ");
    EXPECT_EQ(bar->GetPaneText(33156), "  book-p4            ");
    EXPECT_EQ(bar->GetPaneText(33137), "  调整            ");
}

TEST_F(MainFrame, PageBoxEntriesGoToPagesAndGiveTheFocusBack)
{
    CChildFrame* child = OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_NE(child, nullptr);
    CMyComboBox* box = m_frame->GetPageBox();
    struct Case
    {
        const char* text;
        int page; // the page shown afterwards, starting from page 2 (0-based)
    };
    // The book has five pages, so 12 and 0 are refused and the page stays. 004 counts as the
    // number 4, and an empty entry goes to the first page. Names work with or without "#", but
    // "#5" is taken as a name, and no page has it.
    for (const Case& c : {Case{"4", 3}, Case{"12", 1}, Case{"0", 1}, Case{"004", 3}, Case{"", 0},
                          Case{"book-p5", 4}, Case{"#book-p3", 2}, Case{"#5", 1}, Case{"abc", 1}}) {
        // No accepted entry leads to page index 1, so staying there always means that the entry
        // was refused.
        child->GetDjVuView()->GoToPage(1);
        box->setFocus();
        box->lineEdit()->setText(QString::fromUtf8(c.text));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(child->GetDjVuView()->GetCurrentPage(), c.page) << c.text;
        EXPECT_EQ(m_frame->focusWidget(), child->GetViewPane()) << c.text;
        // After a refused entry the box has to drop what was typed and show the real page again,
        // for example 2 after "abc".
        EXPECT_EQ(box->currentText(), QString::number(c.page + 1)) << c.text;
    }

    // Choosing an item goes there too; Esc only gives the focus back.
    emit box->activated(2);
    EXPECT_EQ(child->GetDjVuView()->GetCurrentPage(), 2);
    box->setFocus();
    // The typed 5 must be discarded by Esc: the view stays at index 2.
    box->lineEdit()->setText("5");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(child->GetDjVuView()->GetCurrentPage(), 2);
    EXPECT_EQ(m_frame->focusWidget(), child->GetViewPane());
}

TEST_F(MainFrame, ZoomBoxTakesNumbersWithOrWithoutPercentAndNames)
{
    CChildFrame* child = OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_NE(child, nullptr);
    CMyComboBox* box = m_frame->GetZoomBox();
    box->lineEdit()->setText("150");
    QTest::keyClick(box, Qt::Key_Return);
    // A typed number leaves the zoom type at 0; choosing the entry for the page width below sets
    // -1 instead.
    EXPECT_EQ(child->GetDjVuView()->GetZoomType(), 0);
    EXPECT_DOUBLE_EQ(child->GetDjVuView()->GetZoom(), 150.0);
    EXPECT_EQ(box->currentText(), "150%");

    box->lineEdit()->setText("250%");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(child->GetDjVuView()->GetZoom(), 250.0);

    // Text that is no zoom leaves the view as it is, the box returns to the zoom in force, and the
    // focus still goes back to the view.
    box->lineEdit()->setText("abc");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(child->GetDjVuView()->GetZoom(), 250.0);
    EXPECT_EQ(box->currentText(), "250%");
    EXPECT_EQ(m_frame->focusWidget(), child->GetViewPane());

    emit box->activated(box->findText("适合宽度"));
    EXPECT_EQ(child->GetDjVuView()->GetZoomType(), -1);
    EXPECT_EQ(box->currentText(), "适合宽度");
}

TEST_F(MainFrame, LetterKeysActOnTheViewButNotWhileTypingInABox)
{
    CChildFrame* child = OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_NE(child, nullptr);
    CMyComboBox* box = m_frame->GetPageBox();
    box->setFocus();
    box->lineEdit()->clear();
    // F and S are shortcuts in the view. In the box F has to arrive as a character, and neither
    // key may run its command.
    QTest::keyClick(box, Qt::Key_F);
    EXPECT_EQ(box->lineEdit()->text(), "f");
    QTest::keyClick(box, Qt::Key_S);
    EXPECT_FALSE(Executed(32858));
    EXPECT_FALSE(Executed(32813));
    // Nor while typing a word into the lookup box, which holds the focus for its edit.
    GetAppSettings().dictionaryBar = true;
    // The dictionary bar shows when there is a language group, so one is supplied, announced by
    // the notification and applied before the lookup box can take the focus.
    m_host.groups = {{"English", "中文", {{"/dict/a.djvu", "Alpha"}}}};
    m_frame->OnNotification(nullptr, &kDictionariesChanged);
    m_frame->ApplyBarVisibility();
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    CMyComboBoxEx* lookup = m_frame->GetDictionaryBar().GetLookupBox();
    lookup->setFocus();
    lookup->setEditText(QString());
    QTest::keyClicks(lookup, "fms");
    EXPECT_EQ(lookup->currentText(), "fms");
    EXPECT_FALSE(Executed(32858));
    EXPECT_FALSE(Executed(32813));

    child->GetViewPane()->setFocus();
    QTest::keyClick(child->GetViewPane(), Qt::Key_F);
    EXPECT_TRUE(m_frame->IsFullscreenActive());
    // Full screen is left before the next key, so that the remaining checks see the window in its
    // normal state.
    m_frame->LeaveFullScreen();
    QTest::keyClick(child->GetViewPane(), Qt::Key_S);
    EXPECT_TRUE(Executed(32813));

    // G puts the focus into the page box, T collapses and expands the navigation pane.
    QTest::keyClick(child->GetViewPane(), Qt::Key_G);
    EXPECT_EQ(m_frame->focusWidget(), box);
    child->GetViewPane()->setFocus();
    QTest::keyClick(child->GetViewPane(), Qt::Key_T);
    EXPECT_TRUE(child->GetSplitter()->IsCollapsed());
    EXPECT_EQ(child->GetSplitter()->GetColumnWidth(), 20);
    QTest::keyClick(child->GetViewPane(), Qt::Key_T);
    EXPECT_FALSE(child->GetSplitter()->IsCollapsed());
}

TEST_F(MainFrame, StatusNoticeShowsTheBarAndEndsWithTheNextMessage)
{
    // The command switches the status bar off first. The notice then has to bring it back and also
    // turn its setting on again.
    CommandAction(59393)->trigger();
    ASSERT_TRUE(m_frame->GetStatusBar()->isHidden());
    EXPECT_FALSE(GetAppSettings().statusBar);

    m_frame->ShowStatusNotice("未找到该字符串！");
    CMyStatusBar* bar = m_frame->GetStatusBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(GetAppSettings().statusBar);
    EXPECT_EQ(bar->GetNotice(), "未找到该字符串！");
    // The colours are painted, so the bar is drawn into an image and single pixels are read: dark
    // blue inside the pane and also one pixel above it.
    const QImage image = bar->grab().toImage();
    const QRect pane = bar->GetMessagePaneRect();
    EXPECT_EQ(image.pixelColor(pane.left() + 2, pane.center().y()).rgb(), qRgb(0, 0, 128));
    EXPECT_EQ(image.pixelColor(pane.left() + 2, pane.top() - 1).rgb(), qRgb(0, 0, 128));
    int white = 0;
    // Counts light pixels along the middle line of the pane. One is enough to show light text on
    // the dark ground without depending on the shape of the letters.
    for (int x = pane.left() + 8; x < pane.left() + 60; ++x)
        white += image.pixelColor(x, pane.center().y()).lightness() > 200 ? 1 : 0;
    EXPECT_GT(white, 0);

    bar->showMessage("打开");
    EXPECT_EQ(bar->GetNotice(), "");
}

TEST_F(MainFrame, BarsFollowTheirSettingsAndTheDictionaryBarNeedsALanguageGroup)
{
    // The setting alone does not show the bar: while the host has no groups, it stays hidden, its
    // group index is -1 and the View menu leaves its entry out.
    GetAppSettings().dictionaryBar = true;
    m_frame->ApplyBarVisibility();
    EXPECT_TRUE(m_frame->GetDictionaryBar().GetToolBar()->isHidden());
    EXPECT_EQ(m_frame->GetDictionaryBar().GetCurrentLanguageGroup(), -1);
    EXPECT_FALSE(ShownItems(Popup("查看(&V)")).contains("词典工具栏(&C)"));

    CommandAction(59392)->trigger();
    EXPECT_TRUE(m_frame->GetMainToolBar()->isHidden());
    EXPECT_FALSE(GetAppSettings().toolbar);
    CommandAction(59392)->trigger();
    EXPECT_TRUE(GetAppSettings().toolbar);

    m_host.groups = {{"English", "中文", {{"/dict/a.djvu", "Alpha"}, {"/dict/b.djvu", "Beta"}}},
                     {"Deutsch", "中文", {{"/dict/c.djvu", "Gamma"}}}};
    // An index of 7 is out of range for two groups, and the bar is expected to fall back to the
    // first.
    GetAppSettings().currentLanguageGroup = 7;
    m_frame->OnNotification(nullptr, &kDictionariesChanged);
    m_frame->ApplyBarVisibility();
    EXPECT_FALSE(m_frame->GetDictionaryBar().GetToolBar()->isHidden());
    EXPECT_EQ(m_frame->GetDictionaryBar().GetLanguageBox()->count(), 2);
    EXPECT_EQ(m_frame->GetDictionaryBar().GetLanguageBox()->itemText(0), "English -> 中文");
    EXPECT_EQ(m_frame->GetDictionaryBar().GetCurrentLanguageGroup(), 0);
    EXPECT_EQ(m_frame->GetDictionaryBar().GetCurrentDictionary(), 0);
    EXPECT_EQ(m_frame->GetDictionaryBar().GetDictionaryBox()->count(), 2);
    EXPECT_EQ(m_frame->GetDictionaryBar().GetDictionaryBox()->itemText(1), "Beta");

    const QStringList view = ShownItems(Popup("查看(&V)"));
    EXPECT_EQ(view.indexOf("词典工具栏(&C)"), view.indexOf("状态栏(&S)") + 1);

    // Choosing another language has to refill the dictionary box: two entries for the first group,
    // one for the second.
    emit m_frame->GetDictionaryBar().GetLanguageBox()->activated(1);
    EXPECT_EQ(m_frame->GetDictionaryBar().GetCurrentLanguageGroup(), 1);
    EXPECT_EQ(m_frame->GetDictionaryBar().GetDictionaryBox()->count(), 1);
    EXPECT_EQ(m_frame->GetDictionaryBar().GetDictionaryBox()->itemText(0), "Gamma");

    m_host.groups.clear();
    m_frame->OnNotification(nullptr, &kDictionariesChanged);
    // Here the idle update by itself has to hide the bar, without the call to ApplyBarVisibility
    // used above.
    m_frame->OnIdleUpdate();
    EXPECT_TRUE(m_frame->GetDictionaryBar().GetToolBar()->isHidden());
    EXPECT_EQ(m_frame->GetDictionaryBar().GetCurrentLanguageGroup(), -1);
    EXPECT_FALSE(ShownItems(Popup("查看(&V)")).contains("词典工具栏(&C)"));
}

TEST_F(MainFrame, FocusingTheLookupBoxTakesTheFirstSelectedWord)
{
    m_host.groups = {{"English", "中文", {{"/dict/a.djvu", "Alpha"}}}};
    // Without a group the bar could not be shown, and the command is expected to show it at the
    // end.
    m_frame->OnNotification(nullptr, &kDictionariesChanged);
    CChildFrame* child = OpenDocument(test::FixturePath("text.djvu"));
    ASSERT_NE(child, nullptr);
    CMyComboBoxEx* box = m_frame->GetDictionaryBar().GetLookupBox();
    box->setEditText("typed");
    // Without a selection the box keeps its text.
    EXPECT_TRUE(ExecuteCommand(ID_FOCUS_LOOKUP));
    EXPECT_EQ(box->currentText(), "typed");
    bool changed = false;
    // The selection reaches beyond the first word of the page, so that the box taking just
    // "Hidden" means something.
    child->GetDjVuView()->SelectTextRange(0, 0, 11, changed);
    ASSERT_TRUE(child->GetDjVuView()->HasTextSelection());
    EXPECT_TRUE(ExecuteCommand(ID_FOCUS_LOOKUP));
    EXPECT_EQ(box->currentText(), "Hidden");
    EXPECT_FALSE(m_frame->GetDictionaryBar().GetToolBar()->isHidden());
}

TEST_F(MainFrame, LookupBoxListsTheSearchHistoryKeepingTheTypedText)
{
    GetAppSettings().searchHistory = {"apple", "pear"};
    CMyComboBoxEx* box = m_frame->GetDictionaryBar().GetLookupBox();
    box->setEditText("plum");
    // Sent directly to the box, the event refills the list without an active window. Filling a
    // combo box can change its edit text, so the typed word is checked afterwards.
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(box, &focus);
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), "apple");
    EXPECT_EQ(box->currentText(), "plum");
}

TEST_F(MainFrame, NavigationPaneCommandHidesAndShowsThePaneOfTheActiveWindow)
{
    CChildFrame* child = OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_NE(child, nullptr);
    // The command is checked while the pane shows, so its state is the opposite of the navHidden
    // setting.
    EXPECT_TRUE(CommandAction(33145)->isChecked());
    CommandAction(33145)->trigger();
    m_frame->OnIdleUpdate();
    EXPECT_TRUE(GetAppSettings().navHidden);
    EXPECT_EQ(child->GetSplitter()->GetColumnWidth(), 0);
    EXPECT_FALSE(CommandAction(33145)->isChecked());

    // T opens a hidden pane again, expanded.
    child->GetViewPane()->setFocus();
    QTest::keyClick(child->GetViewPane(), Qt::Key_T);
    EXPECT_FALSE(GetAppSettings().navHidden);
    EXPECT_FALSE(child->GetSplitter()->IsHidden());
    EXPECT_EQ(child->GetSplitter()->GetColumnWidth(), 200);

    // With the pane hidden in one window and shown in another, the command flips the pane of
    // the active window at the first click.
    CommandAction(33145)->trigger();
    CChildFrame* other = OpenDocument(test::FixturePath("bilevel.djvu"));
    ASSERT_NE(other, nullptr);
    // The new window starts hidden like the setting; showing its pane by hand makes the window and
    // the setting disagree.
    other->SetNavigationHidden(false);
    ASSERT_TRUE(GetAppSettings().navHidden);
    CommandAction(33145)->trigger();
    // Had the command flipped the setting, hidden would have become shown and this pane would have
    // stayed as it was. It goes by the pane of the active window, hides it and then stores that
    // state.
    EXPECT_TRUE(other->GetSplitter()->IsHidden());
    EXPECT_TRUE(GetAppSettings().navHidden);
    // The first window's pane is still hidden, so the same command shows this one and stores
    // false.
    m_frame->ActivateChildFrame(child);
    CommandAction(33145)->trigger();
    EXPECT_FALSE(child->GetSplitter()->IsHidden());
    EXPECT_FALSE(GetAppSettings().navHidden);
}

TEST_F(MainFrame, DocumentWindowHostsTheTabsAndCarriesOutThePanesRequests)
{
    CChildFrame* child = OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_NE(child, nullptr);
    CNavPaneWnd* pane = child->GetNavigationPane();
    // The book has an outline: its tab comes first and is active.
    ASSERT_EQ(pane->GetTabCount(), 2);
    EXPECT_EQ(pane->GetTab(0).title, "书签");
    EXPECT_EQ(pane->GetTab(1).title, "缩略图");
    // The comparison is made on QWidget pointers, the type that both sides can be brought to.
    EXPECT_EQ(pane->GetActiveWindow(), static_cast<QWidget*>(child->GetOutlinePane()));

    // The pane asks its document window to collapse it by such an event. It is sent here in the
    // pane's place, and the focus has to move to the view, since the remaining strip is of no use
    // for the keyboard.
    QEvent collapse(kPaneCollapseEvent);
    QCoreApplication::sendEvent(child, &collapse);
    EXPECT_TRUE(child->GetSplitter()->IsCollapsed());
    EXPECT_EQ(pane->width(), 20);
    EXPECT_EQ(m_frame->focusWidget(), child->GetViewPane());

    const Rect tab = pane->GetTab(1).rect;
    // The collapsed strip is 20 wide, so x = 10 is its middle, and y is the middle of the second
    // tab. One click has to expand the pane, store that state and choose the tab.
    QTest::mouseClick(pane, Qt::LeftButton, {}, QPoint(10, (tab.top + tab.bottom) / 2));
    EXPECT_FALSE(child->GetSplitter()->IsCollapsed());
    EXPECT_FALSE(GetAppSettings().navCollapsed);
    EXPECT_EQ(pane->width(), 200);
    EXPECT_EQ(pane->GetActiveWindow(), child->GetThumbnailsPane());

    // F6 goes from the view into the pane and back; into a collapsed pane it does not.
    child->GetViewPane()->setFocus();
    CommandAction(57680)->trigger();
    EXPECT_EQ(m_frame->focusWidget(), child->GetThumbnailsPane());
    CommandAction(57681)->trigger();
    EXPECT_EQ(m_frame->focusWidget(), child->GetViewPane());
    child->GetSplitter()->SetCollapsed(true);
    CommandAction(57680)->trigger();
    EXPECT_EQ(m_frame->focusWidget(), child->GetViewPane());

    // Replaces the string with the number 204 and returns nothing for the others, which are then
    // not replaced. The tab titles are read again on the language notification.
    SetStringLookup([](int id) -> std::optional<QString> {
        if (id == 204)
            return QString("Thumbnails");
        return std::nullopt;
    });
    m_host.observable.Notify(Message(NOTE_LANGUAGE_CHANGED));
    EXPECT_EQ(pane->GetTab(1).title, "Thumbnails");
    // The lookup is shared by the whole program, so it is taken out again, and a second
    // notification restores the titles.
    SetStringLookup({});
    m_host.observable.Notify(Message(NOTE_LANGUAGE_CHANGED));
}

TEST_F(MainFrame, SplitViewShowsTwoRowsOfTheDocumentTheUpperClosed)
{
    GetAppSettings().splitterView = true;
    CChildFrame* split = OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_NE(split, nullptr);
    // The setting counts when a window is made. Switching it off right away shows that the open
    // window keeps its two rows.
    GetAppSettings().splitterView = false;
    ASSERT_TRUE(split->IsSplitView());
    // Focus changes take effect in an active window, and the checks on the active row depend on
    // them.
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    ASSERT_NE(split->GetNestedSplitter(), nullptr);
    const std::vector<CDjVuView*> views = split->GetViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0]->height(), 0);
    EXPECT_GT(views[1]->height(), 100);
    views[1]->setFocus();
    EXPECT_EQ(split->GetDjVuView(), views[1]);
    // Only the row the user works in counts as the active view.
    EXPECT_TRUE(views[1]->IsActiveView());
    EXPECT_FALSE(views[0]->IsActiveView());
    // The closed row cannot take the focus: it goes on to the row that shows.
    views[0]->setFocus();
    EXPECT_TRUE(views[1]->hasFocus());
    EXPECT_EQ(split->GetDjVuView(), views[1]);

    // Opened, the upper row is active once the user works in it.
    QSplitter* rows = split->GetNestedSplitter();
    // setSizes opens the upper row, but this alone does not make it the active one; the focus
    // does.
    rows->setSizes({200, 200});
    views[0]->setFocus();
    EXPECT_EQ(split->GetDjVuView(), views[0]);
    EXPECT_TRUE(views[0]->IsActiveView());
    EXPECT_FALSE(views[1]->IsActiveView());
    // Closed again by its divider, it hands over to the lower row with the focus.
    rows->setSizes({0, 400});
    // QSplitter sends splitterMoved when the user drags a divider and not from setSizes, so the
    // signal is emitted by hand.
    emit rows->splitterMoved(0, 1);
    EXPECT_EQ(split->GetDjVuView(), views[1]);
    EXPECT_TRUE(views[1]->hasFocus());

    // Only windows made after a change of the setting follow it.
    CChildFrame* single = OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_NE(single, nullptr);
    EXPECT_FALSE(single->IsSplitView());
    EXPECT_EQ(single->GetViews().size(), 1u);
    // The split window is in the background now: neither of its rows is active.
    EXPECT_TRUE(single->GetDjVuView()->IsActiveView());
    for (CDjVuView* view : views)
        EXPECT_FALSE(view->IsActiveView());
}

TEST_F(MainFrame, FindNeedsATextLayerAndShowsItsDialogCentredWithTheFocusInTheBox)
{
    // Three states are checked in turn: no document, one without a text layer, and one that has
    // it.
    EXPECT_FALSE(QueryCommandState(ID_EDIT_FIND).enabled);
    OpenDocument(test::FixturePath("photo.djvu"));
    EXPECT_FALSE(QueryCommandState(ID_EDIT_FIND).enabled);
    OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_TRUE(QueryCommandState(ID_EDIT_FIND).enabled);
    // The dialog does not exist before its first use; from then on the frame keeps it.
    EXPECT_EQ(m_frame->GetFindDialog(), nullptr);
    ASSERT_TRUE(ExecuteCommand(ID_EDIT_FIND));
    CFindDlg* dialog = m_frame->GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The two centres may differ by 8 pixels in all, which leaves room for rounding and for the
    // window frames.
    EXPECT_LE(
        (dialog->frameGeometry().center() - m_frame->frameGeometry().center()).manhattanLength(),
        8);
    EXPECT_TRUE(test::WaitUntil([dialog] { return dialog->GetTextBox()->hasFocus(); }));
    // Closing only hides it; the next use shows the same dialog.
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    ExecuteCommand(ID_EDIT_FIND);
    EXPECT_EQ(m_frame->GetFindDialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(MainFrame, FindAllFillsTheSearchResultsTabWhoseChoicesTheActiveViewShows)
{
    CChildFrame* child = OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_NE(child, nullptr);
    CDjVuView* view = child->GetDjVuView();
    EXPECT_EQ(child->GetSearchResultsPane(), nullptr);
    m_frame->ShowFindDialog();
    CFindDlg* dialog = m_frame->GetFindDialog();
    dialog->GetTextBox()->setEditText(QStringLiteral("folioscope"));
    dialog->OnFindAll();
    // The search goes on after OnFindAll has returned, so the results are looked at once the view
    // says that it has ended.
    ASSERT_TRUE(test::WaitUntil([view] { return !view->IsFindAllRunning(); }));
    CSearchResultsView* pane = child->GetSearchResultsPane();
    ASSERT_NE(pane, nullptr);
    // Five entries agree with the five matches that the notice below reports. The pane did not
    // exist before, so the search made it and brought its tab to the front.
    EXPECT_EQ(pane->topLevelItemCount(), 5);
    CNavPaneWnd* tabs = child->GetNavigationPane();
    EXPECT_EQ(tabs->GetActiveWindow(), pane);
    EXPECT_EQ(tabs->GetTab(tabs->GetActiveTab()).title, QString::fromUtf8("搜索结果"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(m_frame->GetStatusBar()->GetNotice(), QString::fromUtf8("找到 5 处匹配。"));

    // The view selects the result chosen.
    pane->setFocus();
    // The fifth result lies on the page with index 4. Return in the list has to select the match
    // in the view and scroll it into sight.
    pane->setCurrentItem(pane->topLevelItem(4));
    QTest::keyClick(pane, Qt::Key_Return);
    EXPECT_FALSE(view->GetPage(4).selection.IsEmpty());
    EXPECT_TRUE(view->IsMatchVisible(4, view->GetPage(4).selection.zones));

    // F3 repeats find next with the dialog's text: page 4 holds no more.
    EXPECT_TRUE(CommandAction(ID_FIND_NEXT)->shortcuts().contains(QKeySequence(Qt::Key_F3)));
    ASSERT_TRUE(ExecuteCommand(ID_FIND_NEXT));
    EXPECT_EQ(m_frame->GetStatusBar()->GetNotice(), LoadString(220));
    // A search that finds nothing leaves the list as it was.
    m_frame->ShowFindDialog();
    dialog->GetTextBox()->setEditText(QStringLiteral("nothing like it"));
    dialog->OnFindAll();
    ASSERT_TRUE(test::WaitUntil([view] { return !view->IsFindAllRunning(); }));
    EXPECT_EQ(pane->topLevelItemCount(), 5);
    EXPECT_EQ(m_frame->GetStatusBar()->GetNotice(), LoadString(220));
    // Closing the dialog returns the status bar to its idle text.
    dialog->reject();
    // An empty notice means that the status bar is back to normal; the message about the failed
    // search must not outlast the dialog.
    EXPECT_EQ(m_frame->GetStatusBar()->GetNotice(), QString());
}

TEST_F(MainFrame, InSplitViewTheResultsGoToTheRowTheUserWorksIn)
{
    GetAppSettings().splitterView = true;
    CChildFrame* child = OpenDocument(test::FixturePath("book.djvu"));
    ASSERT_NE(child, nullptr);
    GetAppSettings().splitterView = false;
    // The upper row is closed at first, so the search runs in the lower one, views[1].
    const std::vector<CDjVuView*> views = child->GetViews();
    ASSERT_EQ(views.size(), 2u);
    m_frame->ShowFindDialog();
    m_frame->GetFindDialog()->GetTextBox()->setEditText(QStringLiteral("folioscope"));
    m_frame->GetFindDialog()->OnFindAll();
    ASSERT_TRUE(test::WaitUntil([&views] { return !views[1]->IsFindAllRunning(); }));
    CSearchResultsView* pane = child->GetSearchResultsPane();
    ASSERT_NE(pane, nullptr);
    // The view that observes the pane is the one that carries out its choices, so this tells which
    // row the results belong to.
    EXPECT_TRUE(pane->HasObserver(views[1]));
    // The dialog hid itself; the main window is active again.
    m_frame->activateWindow();
    ASSERT_TRUE(test::WaitUntil([this] { return QApplication::activeWindow() == m_frame.get(); }));
    // The upper row, opened, is where the user works next.
    child->GetNestedSplitter()->setSizes({200, 200});
    views[0]->setFocus();
    ASSERT_EQ(child->GetDjVuView(), views[0]);
    // The pane is handed to the other row at the idle update, and the former row has to be taken
    // off, or both would answer a choice.
    m_frame->OnIdleUpdate();
    EXPECT_TRUE(pane->HasObserver(views[0]));
    EXPECT_FALSE(pane->HasObserver(views[1]));
}

TEST_F(MainFrame, TheDialogIsMadeAnewOnALanguageChangeAndItsSearchKeptAtTheClose)
{
    OpenDocument(test::FixturePath("book.djvu"));
    m_frame->ShowFindDialog();
    // A QPointer turns null when its object is deleted, which shows below that the dialog was
    // replaced and not just given new texts.
    QPointer<CFindDlg> old = m_frame->GetFindDialog();
    old->GetTextBox()->setEditText(QStringLiteral("brown"));
    old->GetMatchCaseBox()->setChecked(true);
    // Searching once stores the text and the check box state, from which the new dialog takes
    // them.
    old->OnFindNext();
    old->move(40, 50);
    const QPoint position = old->pos();
    m_host.observable.Notify(Message(NOTE_LANGUAGE_CHANGED));
    EXPECT_TRUE(old.isNull());
    CFindDlg* dialog = m_frame->GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->pos(), position);
    EXPECT_EQ(dialog->GetTextBox()->currentText(), QStringLiteral("brown"));
    EXPECT_TRUE(dialog->GetMatchCaseBox()->isChecked());
    // Shown again, it stays where it is.
    dialog->ShowAndActivate();
    EXPECT_EQ(dialog->pos(), position);

    dialog->GetMatchCaseBox()->setChecked(false);
    dialog->GetTextBox()->setEditText(QStringLiteral("fox"));
    dialog->OnFindNext();
    // The settings are spoilt on purpose after the search, so the values found after closing can
    // only come from what the dialog hands back at that moment.
    GetAppSettings().findText.clear();
    GetAppSettings().matchCase = true;
    EXPECT_TRUE(m_frame->close());
    EXPECT_EQ(m_frame->GetFindDialog(), nullptr);
    EXPECT_EQ(GetAppSettings().findText, QStringLiteral("fox"));
    EXPECT_FALSE(GetAppSettings().matchCase);
}

// The print tests open a document of their own: the reading position they leave behind stays
// with its document for the rest of the run.
TEST_F(MainFrame, ThePrintCommandsOpenThePrintDialogForTheActiveViewsPage)
{
    CDjVuView* view = OpenDocument(test::FixturePath("print-marks.djvu"))->GetDjVuView();
    // Page, rotation and display mode are moved away from their defaults, so that the job shows
    // whether they were taken from the view.
    view->GoToPage(3);
    view->Rotate(1);
    view->SetDisplayMode(BlackAndWhite);
    for (const int id : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT}) {
        EXPECT_TRUE(QueryCommandState(id).enabled) << id;
        std::optional<PrintJob> job;
        int page = -1;
        ModalWatcher watcher;
        // The print dialog is modal and keeps ExecuteCommand from returning, so it is read from
        // this callback. Rejecting it afterwards lets the command finish without printing.
        watcher.onDialog = [&](QWidget* modal) {
            if (auto* dialog = qobject_cast<CPrintDlg*>(modal)) {
                page = dialog->GetPage();
                job = dialog->MakeJob();
                dialog->reject();
            }
        };
        EXPECT_TRUE(ExecuteCommand(id)) << id;
        EXPECT_EQ(page, 3);
        ASSERT_TRUE(job);
        EXPECT_EQ(job->rotation, 1);
        EXPECT_EQ(job->mode, BlackAndWhite);
        EXPECT_EQ(job->title, "print-marks.djvu");
    }
}

TEST_F(MainFrame, ASelectedRectanglePrintsFromItsOwnPage)
{
    GetAppSettings().layout = Continuous;
    CDjVuView* view = OpenDocument(test::FixturePath("print-marks.djvu"))->GetDjVuView();
    view->SetMouseTool(ToolSelectRect);
    QWidget* client = view->viewport();
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // The buttons argument is the state after the event, hence the left button for press and
        // move and no button for the release.
        QMouseEvent event(type, at, client->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(client, &event);
    };
    // PageToScreenCoords gives a position in the scrolled content; taking off the scroll bar
    // values turns it into a point of the viewport, where the mouse events go.
    const QRect page =
        view->PageToScreenCoords(0, {0, 0, 850, 1100}, false)
            .Translated(-view->horizontalScrollBar()->value(), -view->verticalScrollBar()->value())
            .ToQRect();
    send(QEvent::MouseButtonPress, page.center(), Qt::LeftButton);
    send(QEvent::MouseMove, page.center() + QPoint(40, 30), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, page.center() + QPoint(40, 30), Qt::NoButton);
    const RectSelection selection = view->GetRectSelection();
    ASSERT_EQ(selection.page, 0);
    // The view moves on to page index 3 while the selection stays on page 0, so a job made for the
    // current page would be noticed.
    view->GoToPage(3);
    ASSERT_EQ(view->GetCurrentPage(), 3);

    std::optional<PrintJob> job;
    ModalWatcher watcher;
    watcher.onDialog = [&](QWidget* modal) {
        if (auto* dialog = qobject_cast<CPrintDlg*>(modal)) {
            auto* button = qobject_cast<QAbstractButton*>(dialog->GetControl(kIdRangeSelection));
            ASSERT_TRUE(button && button->isEnabled());
            button->click();
            // The click on print opens a second modal dialog, which the other branch of this
            // callback rejects while the click is still running. The print dialog is then asked
            // for its job.
            qobject_cast<QAbstractButton*>(dialog->GetControl(kIdPrint))->click();
            job = dialog->MakeJob();
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            other->reject(); // the PDF file is not chosen: nothing is printed
        }
    };
    EXPECT_TRUE(ExecuteCommand(ID_FILE_PRINT));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->sheets, (SheetList{{1, 0}}));
    EXPECT_EQ(job->crop, selection.rect);
}

} // namespace
