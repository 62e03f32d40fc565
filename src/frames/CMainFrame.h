// SPDX-License-Identifier: GPL-3.0-or-later
// The application's top-level window: the document area with its document windows and menus.
#pragma once

#include "Commands.h"
#include "MenuBuilder.h"

#include <QMainWindow>
#include <vector>

class CChildFrame;
class IFrameHost;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

/// The main frame: a multi-document window whose document area holds the document windows,
/// with menu 128 while no document is open and menu 129 while one is. It routes commands along
/// the active document window, itself and the application, lists the open documents in the
/// Window menu, puts the active document's title before the application's name, records its
/// placement in the settings and asks before closing several documents at once. Main thread.
class CMainFrame : public QMainWindow, public CommandTarget
{
    Q_OBJECT

public:
    explicit CMainFrame(IFrameHost& host);
    ~CMainFrame() override;

    IFrameHost& GetHost() const { return m_host; }
    QMdiArea* GetDocumentArea() const { return m_documentArea; }

    /// Puts frame into the document area as a new document window, shows it (maximised when
    /// "child-maximized" is on) and activates it. The document area owns it from then on.
    void AddChildFrame(CChildFrame* frame);
    /// The document windows that are open (not closing), in the order they were opened.
    std::vector<CChildFrame*> GetChildFrames() const;
    /// The active document window, or none.
    CChildFrame* GetActiveChildFrame() const;
    /// Makes frame the active document window and brings the main frame to the front.
    void ActivateChildFrame(CChildFrame* frame);

    /// The idle pass: refreshes the state of every command's menu items and buttons.
    void OnIdleUpdate();

    /// The popups of the menu shown now (128 or 129).
    const std::vector<QMenu*>& GetCurrentMenu() const;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

protected:
    // The platform's close request (window button, exit command).
    void closeEvent(QCloseEvent* event) override;
    // Position, size and window-state changes from the window system.
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Files dragged from a file manager.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::vector<CommandTarget*> CommandChainTargets() const;
    void OnSubWindowActivated();
    void OnSubWindowStateChanged(QMdiSubWindow* subWindow);
    void ChooseMenu();
    void UpdateFrameTitle();
    void RecordPlacement();
    void OnMenuAboutToShow(QMenu* popup);
    void FillRecentFiles(QMenu* fileMenu);
    void FillWindowList(QMenu* windowMenu);
    /// Tiles the document windows that are not minimised: stacking Qt::Vertical puts them one
    /// above the other (tile horizontally), Qt::Horizontal side by side (tile vertically).
    void TileSubWindows(Qt::Orientation stacking);
    void ArrangeIcons();
    QMdiSubWindow* SubWindowOf(const CChildFrame* frame) const;

    IFrameHost& m_host;
    QMdiArea* m_documentArea = nullptr;
    BuiltMenus m_menus;
    QMenu* m_windowMenu = nullptr; // the Window popup of menu 129, where the document list goes
    bool m_documentMenuShown = false;
    bool m_menuChosen = false;
};
