// SPDX-License-Identifier: GPL-3.0-or-later
// The application's top-level window: the document area with its document windows and menus.
#pragma once

#include "Commands.h"
#include "IFrameHost.h"
#include "MenuBuilder.h"
#include "Observer.h"
#include "ViewHistory.h"

#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <vector>

class CChildFrame;
class CDjVuView;
class CFindDlg;
class CFullscreenWnd;
class CMagnifyWnd;
class CMyComboBox;
class CMyComboBoxEx;
class CMyStatusBar;
class CMyToolBar;
class DictionaryBar;
class QMdiArea;
class QKeyEvent;
class QMdiSubWindow;
class QMenu;

/// The main frame: a multi-document window whose document area holds the document windows,
/// with menu 128 while no document is open and menu 129 while one is, the main toolbar with the
/// page and zoom boxes, the dictionary toolbar and the status bar. It routes commands along the
/// active document window, itself and the application, keeps the boxes and status panes in
/// step with the active view, turns single letter keys into commands, lists the open documents
/// in the Window menu, puts the active document's title before the application's name, records
/// its placement and the visibility of its bars in the settings and asks before closing several
/// documents at once. Observes the application object and the active view. Keeps the view
/// history of the whole application, which the page views record into through their document
/// windows while the main frame lives, and which the back and forward commands retrace. Main
/// thread.
class CMainFrame : public QMainWindow, public CommandTarget, public Observer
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
    void OnNotification(Observable* source, const Message* message) override;

    /// Shows text in the status bar's message pane, white on navy, until the next ordinary
    /// prompt; shows the status bar first if it is hidden.
    void ShowStatusNotice(const QString& text);
    /// Returns the status bar's message pane to its idle text, ending a notice.
    void ShowIdleStatus();
    /// Shows text in the status bar's message pane until the next prompt; empty: the idle text.
    void SetStatusMessage(const QString& text);
    /// Shows the bars as the settings say; the dictionary toolbar only while a language group
    /// exists.
    void ApplyBarVisibility();
    /// Refills the language and dictionary boxes (rebuild) and selects the group and dictionary
    /// of the view's document when it is an installed dictionary. view is the document window
    /// of the view, none for the active one.
    void UpdateDictionaryBar(CChildFrame* view, bool rebuild);
    /// Looks text up in the dictionary of path: opens its document (or activates its window)
    /// without a recent-file entry, records the view's position in the history, makes the page
    /// index the active tab and lets it look the text up.
    void LookUp(const QString& path, const QString& text);

    CMyStatusBar* GetStatusBar() const { return m_statusBar; }
    CMyToolBar* GetMainToolBar() const { return m_mainToolBar; }
    DictionaryBar& GetDictionaryBar() const { return *m_dictionaryBar; }
    CMyComboBox* GetPageBox() const { return m_pageBox; }
    CMyComboBox* GetZoomBox() const { return m_zoomBox; }

    // The view history (CMainFrame_History.cpp), as IViewHost describes its records.
    void AddToHistory(CDjVuView* view, bool closing);
    void AddPageToHistory(CDjVuView* view, int page);
    void AddBookmarkToHistory(CDjVuView* view, const ViewPosition& position, bool force);
    const ViewHistory& GetViewHistory() const { return m_history; }
    /// The page context menu the views show.
    QMenu* CreatePageMenu(QWidget* parent);

    /// The find dialog, none before its first use (CMainFrame_Find.cpp).
    CFindDlg* GetFindDialog() const { return m_findDlg; }
    /// Shows and activates the find dialog (command 57636), making it on first use.
    void ShowFindDialog();

    // The full-screen and magnifier windows (CMainFrame_FullScreen.cpp).
    /// The windows, made hidden on their first use and kept until the frame goes.
    CFullscreenWnd* GetFullscreenWnd();
    CMagnifyWnd* GetMagnifyWnd();
    /// Whether the full-screen window shows a view.
    bool IsFullscreenActive() const;
    /// The full-screen view while it shows the document of frame, else none.
    CDjVuView* GetFullscreenViewOf(const CChildFrame* frame) const;
    /// Leaves full screen when it shows: the main window shows again.
    void LeaveFullScreen();
    /// The window the frame's dialogs and message boxes belong to: the full-screen window
    /// while it shows (the frame is hidden then), else the frame.
    QWidget* GetDialogParent();

    /// The status panes after the message pane, in order.
    static const std::vector<int>& StatusPaneIds();
    /// The main toolbar's buttons as made from its resource: command ids, 0 for a separator.
    static const std::vector<int>& MainToolBarButtons();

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
    // Key releases anywhere in the frame, before the focus widget sees them: the letter keys.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Bars, boxes and status panes (CMainFrame_Bars.cpp).
    void CreateBars();
    void SetToolBarIcons(bool set);
    void CreateMainToolBar();
    void UpdatePageBox(CDjVuView* view);
    void UpdateZoomBox(CDjVuView* view);
    void OnViewActive(CDjVuView* view);
    /// The active document window's active view, or none.
    CDjVuView* GetActiveView() const;
    void OnBoxNotification(int controlId, int code);
    void OnPageBoxSelected(int index);
    void OnZoomBoxText(const QString& text);
    void FocusView();
    void UpdateStatusPanes();
    bool HandleLetterKey(int key);
    /// The first word of the active view's text selection goes into the lookup box (command
    /// 33152, before the box gets the focus); without a selection the box keeps its text.
    void FillLookupBoxFromSelection();
    /// The install command's File-menu item, present while the active document is a dictionary
    /// that is not installed (the command's state says so).
    void UpdateInstallMenuItem();
    /// The letter keys in the full-screen window: Esc leaves, the keys of hidden boxes and
    /// panes do nothing, the others are the main window's.
    bool HandleFullScreenLetterKey(int key);
    /// Whether window is the frame or its full-screen window.
    bool IsFrameWindow(const QWidget* window) const;
    /// A key pressed at receiver (in any window): notes whether an Esc went down in the frame,
    /// for its release, and switches document windows with Ctrl+F6 and Ctrl+Shift+F6. Whether
    /// the key is used up.
    bool OnFrameKeyPress(QWidget* receiver, QKeyEvent* key);
    bool OnBarCommand(int id);
    bool OnUpdateBarCommand(int id, CommandState& state);

    // The view history (CMainFrame_History.cpp).
    bool OnHistoryCommand(int id);
    bool OnUpdateHistoryCommand(int id, CommandState& state);
    /// Shows entry's target in its document's window, reopening the document when it was
    /// closed; left is the entry the history leaves, whose zoom is undone.
    void GoToHistoryEntry(const HistoryEntry& entry, const std::optional<HistoryEntry>& left);

    // The find dialog (CMainFrame_Find.cpp).
    bool OnFindCommand(int id);
    bool OnUpdateFindCommand(int id, CommandState& state);
    void MakeFindDialog();
    /// Stores the dialog's text and match case in the settings and destroys the dialog.
    void DestroyFindDialog();
    /// Makes the dialog anew in the interface language now active, where the old one was.
    void RecreateFindDialog();

    std::vector<CommandTarget*> CommandChainTargets() const;
    /// Builds menus 128 and 129 anew in the interface language now active and shows the one
    /// that fits.
    void BuildMenuSets();
    /// The Language popup: the interface languages in place of its placeholder item.
    void FillLanguageMenu(QMenu* languageMenu);
    void OnSubWindowActivated();
    /// Lets the views other than active (the active view) that are on screen render their
    /// stale pages again once active shows all its pages rendered.
    void RenderInactiveViews(CDjVuView* active);
    void OnSubWindowStateChanged(QMdiSubWindow* subWindow);
    void ChooseMenu();
    void UpdateFrameTitle();
    /// The active document's title before the application's name, or the name alone.
    QString FrameTitle() const;
    void RecordPlacement();
    void OnMenuAboutToShow(QMenu* popup);
    void FillRecentFiles(QMenu* fileMenu);
    void FillWindowList(QMenu* windowMenu);
    /// Tiles the document windows that are not minimised: stacking Qt::Vertical puts them one
    /// above the other (tile horizontally), Qt::Horizontal side by side (tile vertically).
    void TileSubWindows(Qt::Orientation stacking);
    /// Cascades the document windows that are not minimised, from the back to the front.
    void CascadeSubWindows();
    /// The place of the index-th window of a cascade of windows of size in an area.
    QRect CascadeSlot(int index, QSize area, QSize size) const;
    void ArrangeIcons();
    QMdiSubWindow* SubWindowOf(const CChildFrame* frame) const;

    IFrameHost& m_host;
    QMdiArea* m_documentArea = nullptr;
    BuiltMenus m_menus;
    QMenu* m_windowMenu = nullptr; // the Window popup of menu 129, where the document list goes
    bool m_documentMenuShown = false;
    bool m_menuChosen = false;

    CMyStatusBar* m_statusBar = nullptr;
    CMyToolBar* m_mainToolBar = nullptr;
    DictionaryBar* m_dictionaryBar = nullptr; // a child of the frame
    CMyComboBox* m_pageBox = nullptr;         // control IDC_PAGE_BOX
    CMyComboBox* m_zoomBox = nullptr;         // control IDC_ZOOM_BOX
    QFont m_normalFont;
    QFont m_boldFont;
    bool m_escapePressed = false; // an Esc went down in the frame, outside a box's edit
    // The view whose page, size and name the status panes show, and its page.
    QPointer<CDjVuView> m_statusView;
    int m_statusPage = -1;
    int m_statusRotate = 0;
    int m_statusUnits = 0;

    ViewHistory m_history;
    CFindDlg* m_findDlg = nullptr;                   // a window of the frame's, deleted by it
    std::unique_ptr<CFullscreenWnd> m_fullscreenWnd; // top-level windows of their own
    std::unique_ptr<CMagnifyWnd> m_magnifyWnd;
};
