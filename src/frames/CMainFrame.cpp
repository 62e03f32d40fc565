// SPDX-License-Identifier: GPL-3.0-or-later
// The application's top-level window.
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "CFullscreenWnd.h"
#include "CMagnifyWnd.h"
#include "CMyComboBox.h"
#include "CMyStatusBar.h"
#include "CMyToolBar.h"
#include "CommandIds.h"
#include "DictionaryBar.h"
#include "IFrameHost.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStyle>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int kWindowItemCount = ID_WINDOW_LAST - ID_WINDOW_FIRST + 1;

// Recent-file entries longer than this show their folder shortened in the middle.
constexpr int kRecentFileDisplayLength = 60;

/// The menu item text of a numbered entry: "&1 " .. "&9 ", "1&0 ", then "11 " on without a
/// mnemonic, followed by text with every "&" doubled.
QString NumberedItemText(int index, const QString& text)
{
    QString number;
    if (index < 9)
        number = QStringLiteral("&%1 ").arg(index + 1);
    else if (index == 9)
        number = QStringLiteral("1&0 ");
    else
        number = QStringLiteral("%1 ").arg(index + 1);
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return number + escaped;
}

QString RecentFileDisplayName(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    if (native.size() <= kRecentFileDisplayLength)
        return native;
    const qsizetype nameStart = native.lastIndexOf(QDir::separator()) + 1;
    const qsizetype keep = kRecentFileDisplayLength - (native.size() - nameStart) - 3;
    if (keep <= 0)
        return native.mid(nameStart);
    return native.left(keep) + QStringLiteral("...") + native.mid(nameStart - 1);
}

QMenu* PopupHolding(const std::vector<QMenu*>& menu, int id)
{
    QAction* action = CommandAction(id);
    for (QMenu* top : menu) {
        for (QMenu* popup : AllPopups(top)) {
            if (popup->actions().contains(action))
                return popup;
        }
    }
    return nullptr;
}

const Message kViewActive(NOTE_VIEW_ACTIVE);

} // namespace

CMainFrame::CMainFrame(IFrameHost& host) : m_host(host)
{
    m_documentArea = new QMdiArea(this);
    m_documentArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_documentArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Closing the active document window brings back the one used before it, as Ctrl+F6 and
    // Ctrl+Tab go through the windows in the order they were used.
    m_documentArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_documentArea);
    connect(m_documentArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

    ApplyAccelerators(this);
    CreateBars();
    BuildMenuSets();
    UpdateFrameTitle();
    setAcceptDrops(true);

    SetCommandChain([this] { return CommandChainTargets(); });
    m_host.GetAppObservable()->AddObserver(this);
    qApp->installEventFilter(this);
    ApplyBarVisibility();
    OnViewActive(nullptr);
    // The commands' states are shared by every frame of the run: a new frame starts from its
    // own, not from those another one left.
    UpdateCommandStates();
}

CMainFrame::~CMainFrame()
{
    // The special windows' views go while their document windows are still there.
    m_magnifyWnd.reset();
    m_fullscreenWnd.reset();
    // A find all in progress ends with the dialog and reports to the status bar.
    DestroyFindDialog();
    // The document windows and their page views are destroyed after the frame: their last
    // positions are not recorded. Closed windows waiting for their deletion count too.
    for (CChildFrame* frame : m_documentArea->findChildren<CChildFrame*>())
        frame->OnMainFrameGone();
    qApp->removeEventFilter(this);
    SetToolBarIcons(false);
    AppSettings& settings = GetAppSettings();
    settings.currentLanguageGroup = m_dictionaryBar->GetCurrentLanguageGroup();
    settings.currentDictionary = m_dictionaryBar->GetCurrentDictionary();
    m_host.GetAppObservable()->RemoveObserver(this);
    for (CChildFrame* frame : GetChildFrames()) {
        for (CDjVuView* view : frame->GetViews())
            view->RemoveObserver(this);
    }
    SetCommandChain({});
    // The document windows are deleted with the frame's children, after this destructor:
    // what they and their area signal then must not reach the frame.
    // Closed windows waiting for their deletion count too.
    m_documentArea->disconnect(this);
    for (QMdiSubWindow* subWindow : m_documentArea->findChildren<QMdiSubWindow*>())
        subWindow->disconnect(this);
}

void CMainFrame::AddChildFrame(CChildFrame* frame)
{
    frame->RememberSavedPosition();
    frame->CreateNavigationTabs();
    for (CDjVuView* view : frame->GetViews())
        view->AddObserver(this);
    auto* subWindow = new QMdiSubWindow;
    subWindow->setWidget(frame);
    subWindow->setAttribute(Qt::WA_DeleteOnClose);
    subWindow->setWindowTitle(frame->GetDocument()->GetTitle());
    // The window's own menu closes with Ctrl+F4 only: Ctrl+W is the close command, which the
    // platform's standard close keys would make ambiguous.
    for (QAction* action : subWindow->systemMenu()->actions()) {
        if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
            action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F4)});
    }
    m_documentArea->addSubWindow(subWindow);
    connect(subWindow, &QMdiSubWindow::windowStateChanged, this,
            [this, subWindow] { OnSubWindowStateChanged(subWindow); });
    // The area forgets a closed window only once it is deleted; by then its frame has
    // marked itself closing, so the menu and title follow at once.
    connect(subWindow, &QObject::destroyed, this, [this] {
        ChooseMenu();
        UpdateFrameTitle();
    });
    // As the platform places a new document window: three quarters of the area, one title bar
    // below and right of the window opened before it. A window shown maximised gets the same
    // place to return to when it is restored.
    subWindow->setGeometry(CascadeSlot(static_cast<int>(GetChildFrames().size()) - 1,
                                       m_documentArea->viewport()->size(),
                                       m_documentArea->viewport()->size() * 3 / 4));
    if (GetAppSettings().childMaximized)
        subWindow->showMaximized();
    else
        subWindow->show();
    ActivateChildFrame(frame);
    // The panes registered with the views above start following them now.
    for (CDjVuView* view : frame->GetViews())
        view->Notify(DocumentMsg(NOTE_VIEW_READY, frame->GetDocument()));
}

std::vector<CChildFrame*> CMainFrame::GetChildFrames() const
{
    std::vector<CChildFrame*> frames;
    for (QMdiSubWindow* subWindow : m_documentArea->subWindowList(QMdiArea::CreationOrder)) {
        auto* frame = qobject_cast<CChildFrame*>(subWindow->widget());
        if (frame && !frame->IsClosing())
            frames.push_back(frame);
    }
    return frames;
}

CChildFrame* CMainFrame::GetActiveChildFrame() const
{
    // The current window is kept while the application is in the background, where the
    // active one would be none.
    QMdiSubWindow* subWindow = m_documentArea->currentSubWindow();
    auto* frame = subWindow ? qobject_cast<CChildFrame*>(subWindow->widget()) : nullptr;
    return frame && !frame->IsClosing() ? frame : nullptr;
}

QMdiSubWindow* CMainFrame::SubWindowOf(const CChildFrame* frame) const
{
    for (QMdiSubWindow* subWindow : m_documentArea->subWindowList()) {
        if (subWindow->widget() == frame)
            return subWindow;
    }
    return nullptr;
}

void CMainFrame::ActivateChildFrame(CChildFrame* frame)
{
    // Full screen stays for its own document, and goes for another.
    if (CDjVuView* view = GetFullscreenViewOf(frame)) {
        m_fullscreenWnd->raise();
        m_fullscreenWnd->activateWindow();
        view->setFocus(Qt::OtherFocusReason);
        return;
    }
    LeaveFullScreen();
    if (QMdiSubWindow* subWindow = SubWindowOf(frame)) {
        if (subWindow->isMinimized())
            subWindow->showNormal();
        m_documentArea->setActiveSubWindow(subWindow);
    }
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    ChooseMenu();
    UpdateFrameTitle();
}

void CMainFrame::OnSubWindowActivated()
{
    ChooseMenu();
    UpdateFrameTitle();
    // The area keeps its current window while the application is in the background; the
    // boxes follow the document window that is current.
    CChildFrame* frame = GetActiveChildFrame();
    if (frame)
        frame->OnActivate();
    OnNotification(frame ? frame->GetDjVuView() : nullptr, &kViewActive);
}

void CMainFrame::OnSubWindowStateChanged(QMdiSubWindow* subWindow)
{
    // Only the active window's state counts, and only while it is shown and not minimised.
    if (subWindow == m_documentArea->currentSubWindow() && subWindow->isVisible() &&
        !subWindow->isMinimized())
        GetAppSettings().childMaximized = subWindow->isMaximized();
    UpdateFrameTitle();
}

void CMainFrame::BuildMenuSets()
{
    // A language change can come from an item of the very menu being replaced: the old popups
    // go once the menu has finished with the item.
    menuBar()->clear();
    for (const std::vector<QMenu*>* menu : {&m_menus.document, &m_menus.noDocument}) {
        for (QMenu* top : *menu)
            top->deleteLater();
    }
    m_menus = BuildMenus(this);
    m_windowMenu = PopupHolding(m_menus.document, ID_WINDOW_FIRST);
    for (const std::vector<QMenu*>* menu : {&m_menus.document, &m_menus.noDocument}) {
        for (QMenu* top : *menu) {
            for (QMenu* popup : AllPopups(top))
                connect(popup, &QMenu::aboutToShow, this,
                        [this, popup] { OnMenuAboutToShow(popup); });
        }
    }
    m_menuChosen = false;
    ChooseMenu();
}

void CMainFrame::ChooseMenu()
{
    const bool documentMenu = !GetChildFrames().empty();
    if (m_menuChosen && documentMenu == m_documentMenuShown)
        return;
    m_menuChosen = true;
    m_documentMenuShown = documentMenu;
    menuBar()->clear();
    for (QMenu* popup : GetCurrentMenu())
        menuBar()->addMenu(popup);
}

const std::vector<QMenu*>& CMainFrame::GetCurrentMenu() const
{
    return m_documentMenuShown ? m_menus.document : m_menus.noDocument;
}

QString CMainFrame::FrameTitle() const
{
    const QString appName = LoadString(IDS_APP_TITLE);
    CChildFrame* active = GetActiveChildFrame();
    return active ? active->GetDocument()->GetTitle() + QStringLiteral(" – ") + appName : appName;
}

void CMainFrame::UpdateFrameTitle()
{
    setWindowTitle(FrameTitle());
    // A maximised document window has no title of its own: the main frame shows the
    // document's name (and the area then adds nothing to the main frame's title).
    for (QMdiSubWindow* subWindow : m_documentArea->subWindowList()) {
        auto* frame = qobject_cast<CChildFrame*>(subWindow->widget());
        if (!frame)
            continue;
        const QString title =
            subWindow->isMaximized() ? QString() : frame->GetDocument()->GetTitle();
        if (subWindow->windowTitle() != title)
            subWindow->setWindowTitle(title);
    }
}

void CMainFrame::OnIdleUpdate()
{
    m_dictionaryBar->OnIdle();
    CDjVuView* view = GetActiveView();
    // The panes of the active document window follow its active view.
    if (CChildFrame* frame = GetActiveChildFrame())
        frame->UpdatePaneObservers();
    if (view && !m_pageBox->HasFocus())
        UpdatePageBox(view);
    if (view && !m_zoomBox->HasFocus())
        UpdateZoomBox(view);
    RenderInactiveViews(view);
    UpdateStatusPanes();
    m_dictionaryBar->UpdateMenuItem(m_menus);
    UpdateInstallMenuItem();
    UpdateCommandStates();
}

void CMainFrame::RenderInactiveViews(CDjVuView* active)
{
    // After the active view's work: the other views on screen make their stale pages sharp
    // (a page that is on screen is not left blurred); views that are not shown render nothing.
    if (active && !active->AreVisiblePagesRendered())
        return;
    for (CChildFrame* frame : GetChildFrames()) {
        for (CDjVuView* view : frame->GetViews()) {
            if (view != active && view->isVisible() && !view->viewport()->visibleRegion().isEmpty())
                view->RenderStaleVisiblePages();
        }
    }
}

void CMainFrame::OnNotification(Observable* source, const Message* message)
{
    CDjVuView* active = GetActiveView();
    const bool fromActive = active && source == static_cast<Observable*>(active);
    switch (message->code) {
    case NOTE_PAGE_CHANGED:
        if (fromActive)
            UpdatePageBox(active);
        break;
    case NOTE_ZOOM_CHANGED:
        if (fromActive)
            UpdateZoomBox(active);
        break;
    case NOTE_VIEW_ACTIVE:
        OnViewActive(fromActive ? active : nullptr);
        break;
    case NOTE_LANGUAGE_CHANGED:
        BuildMenuSets();
        UpdateFrameTitle();
        // The panes show their texts anew; the page's name and size are read again.
        m_statusView = nullptr;
        UpdateStatusPanes();
        UpdateDictionaryBar(nullptr, true);
        m_zoomBox->clear();
        UpdateZoomBox(active);
        RecreateFindDialog();
        break;
    case NOTE_DICTIONARIES_CHANGED:
        UpdateDictionaryBar(nullptr, true);
        break;
    default:
        break;
    }
}

void CMainFrame::OnMenuAboutToShow(QMenu* popup)
{
    if (popup->actions().contains(CommandAction(ID_FILE_MRU_FIRST)))
        FillRecentFiles(popup);
    if (popup == m_windowMenu)
        FillWindowList(popup);
    if (popup->actions().contains(CommandAction(ID_LANGUAGE_PLACEHOLDER)))
        FillLanguageMenu(popup);
    m_dictionaryBar->UpdateMenuItem(m_menus);
    UpdateInstallMenuItem();
    UpdateCommandStates();
}

void CMainFrame::FillRecentFiles(QMenu* fileMenu)
{
    for (int id = ID_FILE_MRU_FIRST + 1; id <= ID_FILE_MRU_LAST; ++id)
        fileMenu->removeAction(CommandAction(id));
    const QStringList files = m_host.GetRecentFiles();
    QAction* first = CommandAction(ID_FILE_MRU_FIRST);
    if (files.isEmpty()) {
        first->setText(
            RecentFilesPlaceholderText(m_documentMenuShown ? kDocumentMenu : kNoDocumentMenu));
        return;
    }
    const QList<QAction*> items = fileMenu->actions();
    const qsizetype at = items.indexOf(first);
    QAction* before = at + 1 < items.size() ? items[at + 1] : nullptr;
    const int count = std::min<int>(files.size(), ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1);
    for (int i = 0; i < count; ++i) {
        QAction* action = CommandAction(ID_FILE_MRU_FIRST + i);
        action->setText(NumberedItemText(i, RecentFileDisplayName(files[i])));
        if (i > 0)
            fileMenu->insertAction(before, action);
    }
}

void CMainFrame::FillLanguageMenu(QMenu* languageMenu)
{
    QAction* placeholder = CommandAction(ID_LANGUAGE_PLACEHOLDER);
    const QStringList names = m_host.GetLanguageNames();
    for (int i = 0; i < names.size() && ID_LANGUAGE_FIRST + i <= ID_LANGUAGE_LAST; ++i) {
        QAction* item = CommandAction(ID_LANGUAGE_FIRST + i);
        item->setText(names[i]);
        item->setCheckable(true);
        languageMenu->insertAction(placeholder, item);
    }
    languageMenu->removeAction(placeholder);
}

void CMainFrame::FillWindowList(QMenu* windowMenu)
{
    for (int i = 0; i < kWindowItemCount; ++i)
        windowMenu->removeAction(CommandAction(ID_WINDOW_FIRST + i));
    const std::vector<CChildFrame*> frames = GetChildFrames();
    const int count = std::min<int>(static_cast<int>(frames.size()), kWindowItemCount);
    for (int i = 0; i < count; ++i)
        windowMenu->addAction(CommandAction(ID_WINDOW_FIRST + i));
}

bool CMainFrame::OnCommand(int id)
{
    if (id == ID_FOCUS_LOOKUP)
        FillLookupBoxFromSelection();
    if (OnBarCommand(id) || m_dictionaryBar->OnCommand(id) || OnHistoryCommand(id) ||
        OnFindCommand(id))
        return true;
    if (id >= ID_WINDOW_FIRST && id < ID_WINDOW_FIRST + kWindowItemCount) {
        const std::vector<CChildFrame*> frames = GetChildFrames();
        const size_t index = static_cast<size_t>(id - ID_WINDOW_FIRST);
        if (index < frames.size())
            ActivateChildFrame(frames[index]);
        return true;
    }
    switch (id) {
    case ID_WINDOW_CASCADE:
        CascadeSubWindows();
        return true;
    case ID_WINDOW_TILE_HORZ:
        TileSubWindows(Qt::Vertical);
        return true;
    case ID_WINDOW_TILE_VERT:
        TileSubWindows(Qt::Horizontal);
        return true;
    case ID_WINDOW_ARRANGE:
        ArrangeIcons();
        return true;
    default:
        return false;
    }
}

bool CMainFrame::OnUpdateCommand(int id, CommandState& state)
{
    if (OnUpdateBarCommand(id, state) || m_dictionaryBar->OnUpdateCommand(id, state) ||
        OnUpdateHistoryCommand(id, state) || OnUpdateFindCommand(id, state))
        return true;
    if (id >= ID_WINDOW_FIRST && id < ID_WINDOW_FIRST + kWindowItemCount) {
        const std::vector<CChildFrame*> frames = GetChildFrames();
        const size_t index = static_cast<size_t>(id - ID_WINDOW_FIRST);
        state.enabled = index < frames.size();
        if (index < frames.size()) {
            state.text =
                NumberedItemText(static_cast<int>(index), frames[index]->GetDocument()->GetTitle());
            state.checked = frames[index] == GetActiveChildFrame();
        }
        return true;
    }
    switch (id) {
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT:
    case ID_WINDOW_ARRANGE:
        state.enabled = !GetChildFrames().empty();
        return true;
    default:
        return false;
    }
}

void CMainFrame::TileSubWindows(Qt::Orientation stacking)
{
    std::vector<QMdiSubWindow*> windows;
    for (CChildFrame* frame : GetChildFrames()) {
        QMdiSubWindow* subWindow = SubWindowOf(frame);
        if (subWindow && !subWindow->isMinimized())
            windows.push_back(subWindow);
    }
    if (windows.empty())
        return;
    const QRect area = m_documentArea->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        windows[i]->showNormal();
        if (stacking == Qt::Vertical) {
            const int top = area.height() * i / n;
            const int bottom = area.height() * (i + 1) / n;
            windows[i]->setGeometry(0, top, area.width(), bottom - top);
        } else {
            const int left = area.width() * i / n;
            const int right = area.width() * (i + 1) / n;
            windows[i]->setGeometry(left, 0, right - left, area.height());
        }
    }
}

QRect CMainFrame::CascadeSlot(int index, QSize area, QSize size) const
{
    // One title bar down and right per window, back at the corner when the next step would
    // leave the area.
    const int step = std::max(1, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const int room = std::max(
        1,
        std::min((area.width() - size.width()) / step, (area.height() - size.height()) / step) + 1);
    const int slot = index % room;
    return {QPoint(slot * step, slot * step), size};
}

void CMainFrame::CascadeSubWindows()
{
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* subWindow : m_documentArea->subWindowList(QMdiArea::StackingOrder)) {
        auto* frame = qobject_cast<CChildFrame*>(subWindow->widget());
        if (frame && !frame->IsClosing() && !subWindow->isMinimized())
            windows.push_back(subWindow);
    }
    // Each window as large as the cascade leaves room for, and never below two thirds of the
    // area, the active one in front.
    const QSize area = m_documentArea->viewport()->size();
    const int step = std::max(1, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const int steps = static_cast<int>(windows.size()) - 1;
    const QSize size(std::max(area.width() - steps * step, area.width() * 2 / 3),
                     std::max(area.height() - steps * step, area.height() * 2 / 3));
    for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
        windows[i]->showNormal();
        windows[i]->setGeometry(CascadeSlot(i, area, size));
        windows[i]->raise();
    }
}

void CMainFrame::ArrangeIcons()
{
    const QRect area = m_documentArea->viewport()->rect();
    int x = 0;
    for (CChildFrame* frame : GetChildFrames()) {
        QMdiSubWindow* subWindow = SubWindowOf(frame);
        if (!subWindow || !subWindow->isMinimized())
            continue;
        const QSize size = subWindow->size();
        subWindow->move(x, area.height() - size.height());
        x += size.width();
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    const bool fullScreen = IsFullscreenActive();
    const int count = static_cast<int>(GetChildFrames().size());
    if (GetAppSettings().warnCloseMultiple && count > 1) {
        QString question = LoadString(IDS_WARN_CLOSE_MULTIPLE);
        question.replace(QStringLiteral("%d"), QString::number(count));
        QMessageBox box(QMessageBox::Warning, LoadString(IDS_APP_TITLE), question,
                        QMessageBox::Yes | QMessageBox::No, GetDialogParent());
        if (box.exec() != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    DestroyFindDialog();
    // The normal view records where full screen was.
    LeaveFullScreen();
    m_documentArea->closeAllSubWindows();
    if (!GetChildFrames().empty()) {
        event->ignore();
        return;
    }
    if (fullScreen) {
        // Asked to close while hidden behind full screen (Alt+F4 there): the program ends only
        // when a window that shows closes, so the window, shown again, closes once more.
        event->ignore();
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    event->accept();
}

void CMainFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    RecordPlacement();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    RecordPlacement();
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        RecordPlacement();
    // The document area adds the name of a document window it maximises ("… - [doc]"); the
    // title is the frame's own.
    if (event->type() == QEvent::WindowTitleChange && windowTitle() != FrameTitle())
        setWindowTitle(FrameTitle());
}

void CMainFrame::RecordPlacement()
{
    if (!m_host.IsInitialized() || !isVisible() || isMinimized())
        return;
    AppSettings& settings = GetAppSettings();
    settings.maximized = isMaximized();
    if (settings.maximized || isFullScreen())
        return;
    // The position is the outer frame's, as the window is placed with it at start-up; the
    // size is the client area's, which is what the window is given back: outer sizes depend on
    // decorations the window manager reports only after the window is shown.
    settings.left = x();
    settings.top = y();
    settings.width = width();
    settings.height = height();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
    }
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened after the drop has finished, so the messages of a failed open do not run inside
    // the drag-and-drop protocol.
    QTimer::singleShot(0, this, [this, paths] {
        for (const QString& path : paths)
            m_host.OpenDroppedFile(path);
    });
}

QMenu* CMainFrame::CreatePageMenu(QWidget* parent)
{
    return BuildPageMenu(parent);
}
