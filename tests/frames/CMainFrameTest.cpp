// SPDX-License-Identifier: GPL-3.0-or-later
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CMySplitterWnd.h"
#include "IFrameHost.h"
#include "ModalWatcher.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

using test::ModalWatcher;

/// The application as the frames see it.
class FakeHost : public IFrameHost, public CommandTarget
{
public:
    CommandTarget* GetAppCommandTarget() override { return this; }
    Observable* GetAppObservable() override { return &observable; }
    bool IsInitialized() const override { return true; }
    void SaveAllSettings() override { ++saves; }
    void OpenDroppedFile(const QString& path) override { dropped.append(path); }
    QStringList GetRecentFiles() const override { return recent; }

    bool OnCommand(int) override { return false; }
    bool OnUpdateCommand(int id, CommandState& state) override
    {
        if (id < 57616 || id > 57631)
            return false;
        state.enabled = id - 57616 < recent.size();
        return true;
    }

    Observable observable;
    int saves = 0;
    QStringList dropped;
    QStringList recent;
};

class MainFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetAppSettings() = AppSettings();
        m_frame = std::make_unique<CMainFrame>(m_host);
        m_frame->resize(800, 600);
        m_frame->show();
    }
    void TearDown() override
    {
        ModalWatcher watcher;
        m_frame.reset();
    }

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
        return nullptr;
    }

    /// The item texts of popup after it has been prepared for showing.
    static QStringList ShownItems(QMenu* popup)
    {
        emit popup->aboutToShow();
        QStringList texts;
        for (QAction* action : popup->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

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

    FakeHost m_host;
    std::unique_ptr<CMainFrame> m_frame;
};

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
    EXPECT_TRUE(ShownItems(Popup("窗口(&W)")).contains("全屏(F&)\tCtrl+L"));

    child->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TopLevelTitles().size(), 3);
}

TEST_F(MainFrame, EnablesOnlyCommandsThatATargetHandles)
{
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

TEST_F(MainFrame, BindsTheAcceleratorsOfTable128)
{
    const auto keys = [](int id) { return CommandAction(id)->shortcuts(); };
    EXPECT_TRUE(keys(57601).contains(QKeySequence(Qt::CTRL | Qt::Key_O)));
    EXPECT_EQ(keys(57680),
              QList<QKeySequence>({QKeySequence(Qt::Key_F6), QKeySequence(Qt::Key_Tab)}));
    EXPECT_EQ(keys(32858).size(), 2);
    EXPECT_TRUE(keys(32842).contains(
        QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)));
    EXPECT_TRUE(keys(32784).contains(
        QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Asterisk)));
    EXPECT_TRUE(keys(33116).contains(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1)));
    EXPECT_EQ(keys(32793).size(), 3);
    for (int id : {57680, 57665, 32799, 32800, 32773, 32774, 33147, 33152})
        EXPECT_TRUE(m_frame->actions().contains(CommandAction(id))) << id;

    // Ctrl+W reaches the active document window along the command chain and closes it.
    Open("/docs/a.djvu");
    CChildFrame* second = Open("/docs/b.djvu");
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    m_frame->OnIdleUpdate();
    QTest::keyClick(second, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(m_frame->GetChildFrames().size(), 1u);
    EXPECT_EQ(m_frame->GetChildFrames()[0]->GetDocument()->GetTitle(), "a.djvu");
    EXPECT_GE(m_host.saves, 1);
}

TEST_F(MainFrame, ListsTheOpenDocumentsInTheWindowMenu)
{
    std::vector<CChildFrame*> children;
    for (int i = 1; i <= 17; ++i)
        children.push_back(Open(QStringLiteral("/docs/d%1.djvu").arg(i)));
    children.push_back(Open("/docs/R&D.djvu"));
    m_frame->ActivateChildFrame(children[1]);

    QMenu* window = Popup("窗口(&W)");
    const QStringList items = ShownItems(window);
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
    EXPECT_TRUE(ShownItems(Popup("窗口(&W)")).contains("&1 R&&D.djvu"));
}

TEST_F(MainFrame, ShowsTheRecentFilesInTheFileMenu)
{
    m_host.recent = {"/home/u/a.djvu", "/home/u/b&c.djvu"};
    QStringList items = ShownItems(Popup("文件(&F)"));
    EXPECT_EQ(items.mid(4, 3), QStringList({"&1 /home/u/a.djvu", "&2 /home/u/b&&c.djvu", "-"}));
    EXPECT_TRUE(CommandAction(57617)->isEnabled());

    m_host.recent.clear();
    items = ShownItems(Popup("文件(&F)"));
    EXPECT_EQ(items.mid(4, 2), QStringList({"最近打开的10个文件", "-"}));
    EXPECT_FALSE(CommandAction(57616)->isEnabled());
}

TEST_F(MainFrame, PutsTheActiveDocumentBeforeTheApplicationsName)
{
    EXPECT_EQ(m_frame->windowTitle(), "Folioscope");
    GetAppSettings().childMaximized = false;
    CChildFrame* a = Open("/docs/a.djvu");
    CChildFrame* b = Open("/docs/b.djvu");
    EXPECT_EQ(m_frame->windowTitle(), "b.djvu – Folioscope");
    m_frame->ActivateChildFrame(a);
    EXPECT_EQ(m_frame->windowTitle(), "a.djvu – Folioscope");
    EXPECT_EQ(a->parentWidget()->windowTitle(), "a.djvu");

    // A maximised document window leaves its name to the main frame.
    qobject_cast<QMdiSubWindow*>(b->parentWidget())->showMaximized();
    m_frame->ActivateChildFrame(b);
    EXPECT_EQ(m_frame->windowTitle(), "b.djvu – Folioscope");
    EXPECT_EQ(b->parentWidget()->windowTitle(), "");
    EXPECT_TRUE(GetAppSettings().childMaximized);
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
        ModalWatcher watcher(QMessageBox::No);
        EXPECT_FALSE(m_frame->close());
        ASSERT_EQ(watcher.Boxes().size(), 1u);
        QString question = LoadString(264);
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
        m_frame.reset();
        SetUp();
        GetAppSettings().warnCloseMultiple = warn;
        Open("/docs/a.djvu");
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
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_frame.get(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_frame.get(), &drop);
    EXPECT_TRUE(test::WaitUntil([&] { return m_host.dropped.size() == 2; }));
    EXPECT_EQ(m_host.dropped, QStringList({"/docs/a.djvu", "/docs/c.djvu"}));
}

TEST(ChildFrame, GivesTheNavigationColumnItsStoredWidth)
{
    struct Case
    {
        bool hidden;
        bool collapsed;
        int width;
        int expected;
    };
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

} // namespace
