// SPDX-License-Identifier: GPL-3.0-or-later
// The full-screen window.
#include "CFullscreenWnd.h"

#include "AppSettings.h"
#include "CDjVuView.h"
#include "IViewHost.h"
#include "ViewLog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

// The full-screen view has no margins, frames or shadows; its gaps stay as they are.
constexpr LayoutMetrics kFullScreenMetrics{.topLeftMargin = 0,
                                           .bottomRightMargin = 0,
                                           .pageGap = 4,
                                           .facingGap = 4,
                                           .border = 0,
                                           .shadow = 0};

/// The state the full-screen view starts in: the owner's layout, display and page, fitted
/// to the page, with the clicks turning pages when the settings say so.
ViewPreparation FullScreenPreparation(const CDjVuView& owner)
{
    const AppSettings& settings = GetAppSettings();
    return {.kind = CDjVuView::FullScreenView,
            .metrics = kFullScreenMetrics,
            .layout = owner.GetLayout(),
            .firstPageAlone = owner.IsFirstPageAlone(),
            .displayMode = owner.GetDisplayMode(),
            .rotation = owner.GetRotation(),
            .currentPage = std::max(owner.GetCurrentPage(), 0),
            .zoomType = ZoomFitPage,
            .zoom = 100.0,
            .mouseTool = settings.fullscreenClicks ? ToolFullScreenClicks : ToolHand,
            .scrollBarsHidden = settings.fullscreenHideScroll,
            .magnified = nullptr};
}

} // namespace

QRect GetMonitorRect(const QWidget* window)
{
    if (const QScreen* screen = window ? window->screen() : nullptr)
        return screen->geometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry() : QRect();
}

CFullscreenWnd::CFullscreenWnd(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_mainWindow(mainWindow)
{
    // The view paints every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

CFullscreenWnd::~CFullscreenWnd()
{
    // Without the way back: the program ends with the window.
    delete m_view;
}

void CFullscreenWnd::Show(CDjVuView& owner, CDjVuView* view)
{
    if (m_view || !view)
        return;
    m_owner = &owner;
    m_view = view;
    view->setParent(this);
    if (IViewHost* host = owner.GetHost())
        host->PauseBackgroundWork();

    setWindowTitle(m_mainWindow->windowTitle());
    setWindowIcon(m_mainWindow->windowIcon());
    // The window takes the monitor's place before it shows: without a window manager nothing
    // else would put it there.
    setGeometry(GetMonitorRect(&owner));
    view->setGeometry(rect());
    view->Prepare(FullScreenPreparation(owner));
    view->OnInitialUpdate();
    // The pages the owner knows are known here at once, and its bitmaps show (stretched)
    // until the sharp ones of the new size arrive.
    view->MergePageInfo(owner);
    view->TakeBitmaps(owner, true);
    view->show();
    setFocusProxy(view);
    showFullScreen();
    m_mainWindow->hide();
    activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    view->UpdateLayout(0);
    view->repaint();
    qCDebug(lcView) << "full screen on" << geometry() << "from page" << view->GetCurrentPage();
}

void CFullscreenWnd::Close()
{
    if (!m_view)
        return;
    CDjVuView* view = std::exchange(m_view, nullptr);
    const int page = view->GetCurrentPage();
    setFocusProxy(nullptr);
    // The view may be running the command that closes the window: it goes once that is done.
    view->hide();
    view->deleteLater();
    if (CDjVuView* owner = m_owner) {
        owner->MergePageInfo(*view);
        owner->TakeBitmaps(*view, false);
        owner->GoToPage(page);
        if (IViewHost* host = owner->GetHost())
            host->ResumeBackgroundWork();
    }
    // The main window shows before this one hides: the application never sees its last
    // window go.
    m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
    hide();
    if (CDjVuView* owner = m_owner)
        owner->setFocus(Qt::OtherFocusReason);
    m_owner = nullptr;
    qCDebug(lcView) << "full screen left on page" << page;
}

bool CFullscreenWnd::OnCommand(int id)
{
    return m_view && m_view->OnCommand(id);
}

bool CFullscreenWnd::OnUpdateCommand(int id, CommandState& state)
{
    return m_view && m_view->OnUpdateCommand(id, state);
}

void CFullscreenWnd::closeEvent(QCloseEvent* event)
{
    event->ignore();
    // After this event: closing the main window leaves full screen first.
    QMetaObject::invokeMethod(m_mainWindow, &QWidget::close, Qt::QueuedConnection);
}

void CFullscreenWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_view)
        m_view->setGeometry(rect());
}
