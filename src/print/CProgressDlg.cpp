// SPDX-License-Identifier: GPL-3.0-or-later
// The modal progress dialog of a worker thread.
#include "CProgressDlg.h"

#include "AppEvents.h"
#include "StringIds.h"
#include "StringTable.h"
#include "ThreadPriority.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

/// The worker's end, carrying the result the dialog ends with.
class FinishedEvent : public QEvent
{
public:
    explicit FinishedEvent(int dialogResult)
        : QEvent(kWorkerFinishedEvent), dialogResult(dialogResult)
    {
    }
    const int dialogResult;
};

} // namespace

CProgressDlg::CProgressDlg(Worker worker, const void* userData, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), m_worker(std::move(worker)),
      m_userData(userData)
{
    m_status = new QLabel(LoadString(IDS_PROGRESS_STATUS), this);
    m_status->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(LoadString(IDS_PROGRESS_CANCEL), this);
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled.store(1); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    setMinimumWidth(m_status->fontMetrics().horizontalAdvance(LoadString(IDS_PROGRESS_STATUS)) * 3 /
                    2);

    // As when it opens: an empty bar and the request to wait.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    m_status->setText(LoadString(IDS_PLEASE_WAIT));
}

CProgressDlg::~CProgressDlg()
{
    {
        std::lock_guard lock(m_postLock);
        m_closing = true;
    }
    // A worker still running stops at its next look at the button, and is not kept waiting
    // for a dialog that is gone.
    m_cancelled.store(1);
    m_finishedTaken.Set();
    if (m_thread.joinable())
        m_thread.join();
}

void CProgressDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_thread.joinable() || !m_worker)
        return;
    m_thread = std::thread([this] {
        SetCurrentThreadPriority(ThreadPriority::BelowNormal());
        m_worker(this);
    });
}

void CProgressDlg::Post(std::function<void()> call)
{
    std::lock_guard lock(m_postLock);
    if (!m_closing)
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void CProgressDlg::SetStatus(const QString& text)
{
    Post([this, text] { m_status->setText(text); });
}

void CProgressDlg::SetRange(int low, int high)
{
    Post([this, low, high] {
        m_bar->setRange(low, high);
        repaint();
    });
}

void CProgressDlg::SetPos(int position)
{
    Post([this, position] {
        m_bar->setValue(position);
        repaint();
    });
}

void CProgressDlg::StopProgress(int result)
{
    m_resultCode.store(result);
    {
        std::lock_guard lock(m_postLock);
        if (m_closing)
            return;
        const int dialogResult = IsCancelled() ? Rejected : Accepted;
        QCoreApplication::postEvent(this, new FinishedEvent(dialogResult));
    }
    // The worker ends only once the dialog has taken its result.
    m_finishedTaken.Wait();
}

bool CProgressDlg::event(QEvent* event)
{
    if (event->type() == kWorkerFinishedEvent) {
        done(static_cast<FinishedEvent*>(event)->dialogResult);
        m_finishedTaken.Set();
        return true;
    }
    return QDialog::event(event);
}

void CProgressDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
