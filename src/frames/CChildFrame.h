// SPDX-License-Identifier: GPL-3.0-or-later
// The document window inside the main frame: the navigation pane beside the page view.
#pragma once

#include "Commands.h"

#include <QString>
#include <QWidget>
#include <memory>

class CDjVuDoc;
class CMainFrame;
class QSplitter;

/// One document window, the widget of a sub-window of the main frame's document area. Owns its
/// document; its splitter holds the navigation pane on the left and the page view on the right
/// (plain stand-ins until those windows exist). Main thread.
class CChildFrame : public QWidget, public CommandTarget
{
    Q_OBJECT

public:
    CChildFrame(CMainFrame& mainFrame, std::unique_ptr<CDjVuDoc> document);
    ~CChildFrame() override;

    CDjVuDoc* GetDocument() const { return m_document.get(); }
    CMainFrame& GetMainFrame() const { return m_mainFrame; }

    /// Whether the window has accepted a close request (it is deleted soon after).
    bool IsClosing() const { return m_closing; }

    /// A request for the page view to follow a link ("#" and a page number or a target name),
    /// asking for a history entry and telling whether the document was open already.
    struct LinkRequest
    {
        QString link;
        bool addToHistory = false;
        bool alreadyOpen = false;
    };

    /// Lets the page view follow a link. The frame keeps the last request for the page view,
    /// which shows it once it exists.
    void FollowLink(const QString& link, bool addToHistory, bool alreadyOpen);
    const LinkRequest& GetPendingLink() const { return m_pendingLink; }

    QSplitter* GetSplitter() const { return m_splitter; }
    /// The splitter's navigation column and its page-view column.
    QWidget* GetNavigationPane() const { return m_navigationPane; }
    QWidget* GetViewPane() const { return m_viewPane; }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

protected:
    // The platform's close request (the sub-window's close button, Ctrl+W): closes the window
    // and saves the settings.
    void closeEvent(QCloseEvent* event) override;

private:
    CMainFrame& m_mainFrame;
    std::unique_ptr<CDjVuDoc> m_document;
    QSplitter* m_splitter = nullptr;
    QWidget* m_navigationPane = nullptr;
    QWidget* m_viewPane = nullptr;
    LinkRequest m_pendingLink;
    bool m_closing = false;
};
