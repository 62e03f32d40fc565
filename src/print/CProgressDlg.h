// SPDX-License-Identifier: GPL-3.0-or-later
// The modal progress dialog of a worker thread, with its cancel button.
#pragma once

#include "Event.h"
#include "IProgressInfo.h"

#include <QDialog>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;

/// Dialog 102: a status text, a progress bar and "取消", without caption. When it is shown it
/// starts worker on a thread of its own (not counted among the workers the application waits
/// for at exit) with the dialog as its IProgressInfo. The thread keeps the window thread's
/// priority: pages it decodes are waited for by the views too, and a thread cannot make itself
/// more urgent again, so the worker hands its heavy work of lower urgency to a
/// LowPriorityRunner itself. The worker's calls
/// are carried out on the window thread, and its StopProgress ends the dialog: rejected when
/// the user pressed the button, else accepted. Esc and closing the window do nothing.
///
/// Locks: the post lock guards handing events to the dialog against its destruction; it is
/// taken before Qt's own event-queue lock and never while waiting.
class CProgressDlg : public QDialog, public IProgressInfo
{
    Q_OBJECT

public:
    using Worker = std::function<int(IProgressInfo*)>;

    /// userData is what GetUserData gives the worker; it outlives the dialog.
    CProgressDlg(Worker worker, const void* userData, QWidget* parent = nullptr);
    /// Stops a worker still running (as the button does) and waits for its thread.
    ~CProgressDlg() override;

    /// The code the worker stopped with (0 until then).
    int GetResultCode() const { return m_resultCode.load(); }
    QPushButton* GetCancelButton() const { return m_cancel; }
    QProgressBar* GetProgressBar() const { return m_bar; }
    QLabel* GetStatusLabel() const { return m_status; }

    // IProgressInfo (any thread).
    void SetStatus(const QString& text) override;
    void SetRange(int low, int high) override;
    void SetPos(int position) override;
    bool IsCancelled() const override { return m_cancelled.load() != 0; }
    void StopProgress(int result) override;
    const void* GetUserData() const override { return m_userData; }

    /// Esc does nothing.
    void reject() override {}

protected:
    // The first showing starts the worker (window thread).
    void showEvent(QShowEvent* event) override;
    // The worker's reports and its StopProgress (posted, window thread).
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Report;
    /// Hands report to the window thread unless the dialog is going away (then it is
    /// dropped); whether it was handed on.
    bool Post(Report* report);

    Worker m_worker;
    const void* m_userData;
    QLabel* m_status = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    std::atomic<int> m_cancelled{0};
    std::atomic<int> m_resultCode{0};
    std::thread m_thread;
    std::mutex m_postLock;
    bool m_closing = false; // guarded by m_postLock
    Event m_finishedTaken{Event::Mode::ManualReset};
};
