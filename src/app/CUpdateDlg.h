// SPDX-License-Identifier: GPL-3.0-or-later
// The update check's dialog: asks the project's web server for the newest version.
#pragma once

#include "UpdateCheck.h"

#include <QByteArray>
#include <QDialog>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

class QNetworkReply;
class WaitCursor;

/// How long the check may wait: for the server to send anything (connecting included), and
/// for the whole answer.
struct UpdateCheckLimits
{
    std::chrono::milliseconds silence{30000};
    std::chrono::milliseconds total{60000};
};

/// Dialog 105, without caption: "checking for updates, please wait". When it is shown it asks
/// for the version file (no cache, the system's proxy, at most 1023 bytes, whatever the HTTP
/// status), tells the user what came of it (strings 213, 214, 215; on Yes the home page opens)
/// and closes; the user cannot close it before, neither with Enter or Esc nor with the window
/// manager. The request runs on the window thread while the dialog's modal loop goes on, so
/// the program keeps painting however slow the server is. Main thread.
class CUpdateDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CUpdateDlg(QWidget* parent = nullptr, UpdateCheckLimits limits = {});
    ~CUpdateDlg() override;

    /// The bytes of the answer read so far (at most kVersionFileLimit).
    const QByteArray& GetAnswer() const { return m_answer; }
    /// How the check ended; none while it runs.
    std::optional<UpdateOutcome> GetOutcome() const { return m_outcome; }

    // Enter and Esc, and anything else that asks the dialog to end, do nothing.
    void accept() override {}
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    // The window manager's close button.
    void closeEvent(QCloseEvent* event) override;

private:
    void StartCheck();
    // The reply's signals and the time limit (main thread).
    void OnReadyRead();
    void OnReplyFinished();
    void OnTimeLimit();
    /// Ends the request, tells the user and closes the dialog.
    void EndCheck(UpdateOutcome outcome);

    UpdateCheckLimits m_limits;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timeLimit;
    QByteArray m_answer;
    std::unique_ptr<WaitCursor> m_waitCursor;
    std::optional<UpdateOutcome> m_outcome;
    bool m_started = false;
};
