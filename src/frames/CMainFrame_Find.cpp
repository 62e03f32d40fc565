// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's find dialog: the find command, the dialog's searches and its life.
#include "AppSettings.h"
#include "CDjVuView.h"
#include "CFindDlg.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "DjVuSource.h"

#include <utility>

void CMainFrame::MakeFindDialog()
{
    m_findDlg = new CFindDlg(this);
    // The dialog's searches go to the active page view.
    connect(m_findDlg, &CFindDlg::SearchRequested, this, [this](int command) {
        ShowIdleStatus();
        ExecuteCommand(command);
    });
    connect(m_findDlg, &CFindDlg::Closed, this, &CMainFrame::ShowIdleStatus);
}

void CMainFrame::ShowFindDialog()
{
    if (!m_findDlg)
        MakeFindDialog();
    m_findDlg->ShowAndActivate();
}

void CMainFrame::DestroyFindDialog()
{
    if (!m_findDlg)
        return;
    AppSettings& settings = GetAppSettings();
    settings.findText = m_findDlg->GetFindText();
    settings.matchCase = m_findDlg->IsMatchCase();
    // The frame has no dialog while it goes: a find all it cancels finds none.
    delete std::exchange(m_findDlg, nullptr);
}

void CMainFrame::RecreateFindDialog()
{
    if (!m_findDlg)
        return;
    const bool visible = m_findDlg->isVisible();
    const QPoint position = m_findDlg->pos();
    DestroyFindDialog();
    MakeFindDialog();
    m_findDlg->PlaceAt(position);
    if (visible) {
        m_findDlg->setAttribute(Qt::WA_ShowWithoutActivating);
        m_findDlg->show();
        m_findDlg->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
    activateWindow();
}

bool CMainFrame::OnFindCommand(int id)
{
    if (id != ID_EDIT_FIND)
        return false;
    if (!IsFullscreenActive())
        ShowFindDialog();
    return true;
}

bool CMainFrame::OnUpdateFindCommand(int id, CommandState& state)
{
    if (id != ID_EDIT_FIND)
        return false;
    const CDjVuView* view = GetActiveView();
    state.enabled =
        !IsFullscreenActive() && view && view->GetSource() && view->GetSource()->HasText();
    return true;
}
