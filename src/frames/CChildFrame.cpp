// SPDX-License-Identifier: GPL-3.0-or-later
// The document window inside the main frame.
#include "CChildFrame.h"

#include "AppSettings.h"
#include "CDjVuDoc.h"
#include "CMainFrame.h"
#include "IFrameHost.h"

#include <QCloseEvent>
#include <QFrame>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The navigation column is never narrower than its tab strip unless it is hidden.
constexpr int kMinimumNavigationWidth = 20;

int NavigationColumnWidth(const AppSettings& settings)
{
    if (settings.navHidden)
        return 0;
    const int width = settings.navCollapsed ? 0 : settings.navWidth;
    return std::max(width, kMinimumNavigationWidth);
}

} // namespace

CChildFrame::CChildFrame(CMainFrame& mainFrame, std::unique_ptr<CDjVuDoc> document)
    : m_mainFrame(mainFrame), m_document(std::move(document))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(m_splitter);

    auto* navigation = new QFrame;
    navigation->setFrameShape(QFrame::StyledPanel);
    m_navigationPane = navigation;
    m_viewPane = new QWidget;
    m_viewPane->setBackgroundRole(QPalette::Dark);
    m_viewPane->setAutoFillBackground(true);
    m_splitter->addWidget(m_navigationPane);
    m_splitter->addWidget(m_viewPane);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setChildrenCollapsible(false);

    const AppSettings& settings = GetAppSettings();
    m_navigationPane->setVisible(!settings.navHidden);
    m_navigationPane->setMinimumWidth(settings.navHidden ? 0 : kMinimumNavigationWidth);
    m_splitter->setSizes({NavigationColumnWidth(settings), 1});

    setWindowTitle(m_document->GetTitle());
}

CChildFrame::~CChildFrame()
{
    // The windows that show the document go before the document they show.
    delete m_splitter;
}

void CChildFrame::FollowLink(const QString& link, bool addToHistory, bool alreadyOpen)
{
    m_pendingLink = {link, addToHistory, alreadyOpen};
}

bool CChildFrame::OnCommand(int id)
{
    if (id != 57602)
        return false;
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget()))
        subWindow->close();
    else
        close();
    return true;
}

bool CChildFrame::OnUpdateCommand(int id, CommandState& state)
{
    if (id != 57602)
        return false;
    state.enabled = true;
    return true;
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_closing = true;
    m_mainFrame.GetHost().SaveAllSettings();
}
