// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's full-screen and magnifier windows: making them, routing commands and keys
// to the full-screen window while it shows, and leaving it.
#include "CChildFrame.h"
#include "CDjVuView.h"
#include "CFullscreenWnd.h"
#include "CMagnifyWnd.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "IFrameHost.h"
#include "MenuBuilder.h"

CFullscreenWnd* CMainFrame::GetFullscreenWnd()
{
    if (!m_fullscreenWnd) {
        m_fullscreenWnd = std::make_unique<CFullscreenWnd>(this);
        // The main window's keys go on working while it is hidden.
        ApplyAccelerators(m_fullscreenWnd.get());
    }
    return m_fullscreenWnd.get();
}

CMagnifyWnd* CMainFrame::GetMagnifyWnd()
{
    if (!m_magnifyWnd)
        m_magnifyWnd = std::make_unique<CMagnifyWnd>();
    return m_magnifyWnd.get();
}

bool CMainFrame::IsFullscreenActive() const
{
    return m_fullscreenWnd && m_fullscreenWnd->IsShown();
}

CDjVuView* CMainFrame::GetFullscreenViewOf(const CChildFrame* frame) const
{
    if (!IsFullscreenActive())
        return nullptr;
    const CDjVuView* owner = m_fullscreenWnd->GetOwner();
    return owner && owner->GetHost() == frame ? m_fullscreenWnd->GetView() : nullptr;
}

void CMainFrame::LeaveFullScreen()
{
    if (IsFullscreenActive())
        m_fullscreenWnd->Close();
}

QWidget* CMainFrame::GetDialogParent()
{
    if (IsFullscreenActive())
        return m_fullscreenWnd.get();
    return this;
}

bool CMainFrame::IsFrameWindow(const QWidget* window) const
{
    return window == this || (m_fullscreenWnd && window == m_fullscreenWnd.get());
}

std::vector<CommandTarget*> CMainFrame::CommandChainTargets() const
{
    std::vector<CommandTarget*> chain;
    // While full screen shows, its window (with its view first) and the application come
    // before the ordinary chain.
    if (IsFullscreenActive()) {
        chain.push_back(m_fullscreenWnd.get());
        chain.push_back(m_host.GetAppCommandTarget());
    }
    if (CChildFrame* frame = GetActiveChildFrame())
        chain.push_back(frame);
    chain.push_back(const_cast<CMainFrame*>(this));
    if (!IsFullscreenActive())
        chain.push_back(m_host.GetAppCommandTarget());
    return chain;
}

bool CMainFrame::HandleFullScreenLetterKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        if (!std::exchange(m_escapePressed, false))
            return false;
        LeaveFullScreen();
        return true;
    case Qt::Key_G:
    case Qt::Key_T:
        // The page box and the navigation pane are hidden with the main window.
        return true;
    default:
        return HandleLetterKey(key);
    }
}
