// SPDX-License-Identifier: GPL-3.0-or-later
// The update check's dialog.
#include "CUpdateDlg.h"

#include "DialogTexts.h"
#include "StringIds.h"
#include "StringTable.h"
#include "WaitCursor.h"
#include "WebAddress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVBoxLayout>

namespace {

// Runs one version check each time the dialog object is used: the first show sends the request,
// and then arriving data, the end of the reply and the overall time limit compete to finish it.
// The first to reach a verdict calls EndCheck, which records the outcome, and the other handlers
// do nothing once an outcome is set. EndCheck also drops the request, shows the message and closes
// the dialog.
constexpr int kDialogId = 105;
constexpr int kWaitText = -1;
constexpr int kIconSize = 32;

/// The proxy the desktop is configured with, for this check only (the application-wide proxy
/// setting stays as it is).
class SystemProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        return systemProxyForQuery(query);
    }
};

/// Errors after which the server's answer is still read: it answered, with a status that says
/// no (an error page holds "<"). Errors of connecting, of the secure channel, of the proxy and
/// of the protocol mean no answer arrived.
bool IsAnsweredError(QNetworkReply::NetworkError error)
{
    // This relies on the numeric order of Qt's error codes. HTTP 404 becomes ContentNotFoundError,
    // inside the first range, and 500 becomes InternalServerError, the start of the second, while
    // ConnectionRefusedError lies below both.
    return (error >= QNetworkReply::ContentAccessDenied &&
            error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError &&
            error <= QNetworkReply::UnknownServerError);
}

} // namespace

CUpdateDlg::CUpdateDlg(QWidget* parent, UpdateCheckLimits limits)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_limits(limits)
{
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* icon = new QLabel(frame);
    icon->setPixmap(
        QApplication::windowIcon().pixmap(QSize(kIconSize, kIconSize), devicePixelRatio()));
    auto* text = new QLabel(DialogText(kDialogId, kWaitText), frame);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 14, 24, 14);
    row->setSpacing(12);
    row->addWidget(icon);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // The dialog keeps to the size its contents ask for, so it fits the text in each language and
    // cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The network manager takes ownership of the factory, so it is not deleted here.
    m_network.setProxyFactory(new SystemProxyFactory);
    m_timeLimit.setSingleShot(true);
    connect(&m_timeLimit, &QTimer::timeout, this, &CUpdateDlg::OnTimeLimit);
}

CUpdateDlg::~CUpdateDlg()
{
    if (m_reply) {
        // Disconnecting comes first because abort() emits finished, which would otherwise call
        // OnReplyFinished on a dialog that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void CUpdateDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event can come again when a hidden dialog is shown once more; the flag keeps that
    // from sending a second request.
    if (!m_started) {
        m_started = true;
        StartCheck();
    }
}

void CUpdateDlg::closeEvent(QCloseEvent* event)
{
    if (!m_outcome)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void CUpdateDlg::StartCheck()
{
    m_waitCursor = std::make_unique<WaitCursor>();
    QNetworkRequest request{QUrl(VersionFileAddress())};
    request.setHeader(QNetworkRequest::UserAgentHeader, QCoreApplication::applicationName());
    // A fresh copy, from no cache on the way either.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // This timeout covers silence only and starts afresh whenever bytes move. A server that
    // trickles out its answer never trips it, which is why m_timeLimit bounds the whole check as
    // well.
    request.setTransferTimeout(static_cast<int>(m_limits.silence.count()));

    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &CUpdateDlg::OnReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &CUpdateDlg::OnReplyFinished);
    m_timeLimit.start(m_limits.total);
}

void CUpdateDlg::OnReadyRead()
{
    if (m_outcome || !m_reply)
        return;
    // Only the room that is left is read: with 1000 of 1023 bytes held, at most 23 more are taken.
    // Reaching the limit ends the check without waiting for the rest of the reply.
    m_answer += m_reply->read(kVersionFileLimit - m_answer.size());
    // Everything after the first 1023 bytes is of no interest.
    if (m_answer.size() >= kVersionFileLimit)
        EndCheck(JudgeVersionFile(m_answer, LoadString(IDS_VERSION).toUtf8()));
}

void CUpdateDlg::OnReplyFinished()
{
    if (m_outcome || !m_reply)
        return;
    // A reply that never connected has nothing to read.
    if (m_reply->isOpen())
        m_answer += m_reply->read(kVersionFileLimit - m_answer.size());
    const QNetworkReply::NetworkError error = m_reply->error();
    // The finished signal comes for failures too, the silence timeout among them. An HTTP error
    // status still goes on to be judged by its body, and so does an answer shorter than the limit.
    if (error != QNetworkReply::NoError && !IsAnsweredError(error)) {
        EndCheck(UpdateOutcome::ConnectionFailed);
        return;
    }
    EndCheck(JudgeVersionFile(m_answer, LoadString(IDS_VERSION).toUtf8()));
}

void CUpdateDlg::OnTimeLimit()
{
    if (!m_outcome)
        EndCheck(UpdateOutcome::ConnectionFailed);
}

void CUpdateDlg::EndCheck(UpdateOutcome outcome)
{
    // Set before any message box opens, because exec() runs a nested event loop in which the
    // guards of the other handlers must already hold.
    m_outcome = outcome;
    m_timeLimit.stop();
    if (m_reply) {
        // Without the disconnect, abort() would emit finished and enter OnReplyFinished from here.
        // The reply is deleted later, not at once, since this method may be running inside one of
        // its signals.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    // The answer's box shows the ordinary cursor.
    m_waitCursor.reset();

    const QString title = LoadString(IDS_APP_TITLE);
    switch (outcome) {
    case UpdateOutcome::ConnectionFailed:
        QMessageBox(QMessageBox::Warning, title, LoadString(IDS_UPDATE_FAILED), QMessageBox::Ok,
                    this)
            .exec();
        break;
    case UpdateOutcome::NoUpdate:
        QMessageBox(QMessageBox::Information, title, LoadString(IDS_NO_UPDATE), QMessageBox::Ok,
                    this)
            .exec();
        break;
    // The text is the same as for a failed connection; only the icon differs, information instead
    // of warning.
    case UpdateOutcome::NotAVersionFile:
        QMessageBox(QMessageBox::Information, title, LoadString(IDS_UPDATE_FAILED), QMessageBox::Ok,
                    this)
            .exec();
        break;
    case UpdateOutcome::UpdateAvailable: {
        QMessageBox box(QMessageBox::Question, title, LoadString(IDS_UPDATE_AVAILABLE),
                        QMessageBox::Yes | QMessageBox::No, this);
        if (box.exec() == QMessageBox::Yes)
            OpenWebAddress(LoadString(IDS_HOME_PAGE_ADDRESS));
        break;
    }
    }
    // The base class is called directly because accept() and reject() are overridden to do
    // nothing. The result is Accepted whatever happened, so callers must tell the cases apart by
    // GetOutcome.
    QDialog::done(QDialog::Accepted);
}
