// SPDX-License-Identifier: GPL-3.0-or-later
// The modal progress dialog of a worker thread.
#include "CProgressDlg.h"

#include "AppEvents.h"
#include "DialogTexts.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <atomic>
#include <memory>

namespace {

// Dialog 102 in the dialog-text table: the status text 1034 and the button, which has the
// number of the dialog's default command.
constexpr int kProgressDialogId = 102;
constexpr int kStatusControl = 1034;

// Qt hands a posted event to the window thread under a lock of its own, which the thread
// sanitizer cannot see since Qt is not built with it. Each report therefore also passes through
// this counter, raised with release order when it is made and read with acquire order where it
// is received or dropped, which the sanitizer does see.
std::atomic<unsigned> g_handovers{0};

} // namespace

/// One report of the worker, carried to the window thread: a status text, the bar's range or
/// position, or the end with the result the dialog ends with.
class CProgressDlg::Report : public QEvent
{
public:
    enum Kind
    {
        Status,
        Range,
        Position,
        Finished,
    };
    Report(Kind kind, int first, int second = 0, QString text = {})
        : QEvent(kind == Finished ? kWorkerFinishedEvent : kWorkerProgressEvent), kind(kind),
          first(first), second(second), text(std::move(text))
    {
        g_handovers.fetch_add(1, std::memory_order_acq_rel);
    }
    ~Report() override { g_handovers.load(std::memory_order_acquire); }

    const Kind kind;
    const int first;
    const int second;
    const QString text;
};

CProgressDlg::CProgressDlg(Worker worker, const void* userData, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), m_worker(std::move(worker)),
      m_userData(userData)
{
    m_status = new QLabel(DialogText(kProgressDialogId, kStatusControl), this);
    m_status->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(DialogText(kProgressDialogId, kDialogOk), this);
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
    setMinimumWidth(
        m_status->fontMetrics().horizontalAdvance(DialogText(kProgressDialogId, kStatusControl)) *
        3 / 2);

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
    m_thread = std::thread([this] { m_worker(this); });
}

bool CProgressDlg::Post(Report* report)
{
    std::unique_ptr<Report> owned(report);
    std::lock_guard lock(m_postLock);
    if (m_closing)
        return false;
    // The event queue owns the report from here, also when it is never delivered.
    QCoreApplication::postEvent(this, owned.release());
    return true;
}

void CProgressDlg::SetStatus(const QString& text)
{
    Post(new Report(Report::Status, 0, 0, text));
}

void CProgressDlg::SetRange(int low, int high)
{
    Post(new Report(Report::Range, low, high));
}

void CProgressDlg::SetPos(int position)
{
    Post(new Report(Report::Position, position));
}

void CProgressDlg::StopProgress(int result)
{
    m_resultCode.store(result);
    // The worker ends only once the dialog has taken its result.
    if (Post(new Report(Report::Finished, IsCancelled() ? Rejected : Accepted)))
        m_finishedTaken.Wait();
}

bool CProgressDlg::event(QEvent* event)
{
    if (event->type() != kWorkerFinishedEvent && event->type() != kWorkerProgressEvent)
        return QDialog::event(event);
    const auto* report = static_cast<const Report*>(event);
    g_handovers.load(std::memory_order_acquire);
    switch (report->kind) {
    case Report::Status:
        m_status->setText(report->text);
        break;
    case Report::Range:
        m_bar->setRange(report->first, report->second);
        repaint();
        break;
    case Report::Position:
        m_bar->setValue(report->first);
        repaint();
        break;
    case Report::Finished:
        done(report->first);
        m_finishedTaken.Set();
        break;
    }
    return true;
}

void CProgressDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
