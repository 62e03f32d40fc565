// SPDX-License-Identifier: GPL-3.0-or-later
// What the render and thumbnail threads share: the thread's life from being counted to
// deleting itself, pausing, rejecting and stopping, and the loop that does one job per wake-up.
#pragma once

#include "CDIB.h"
#include "DjVuSource.h"
#include "FatalErrorGuard.h"
#include "LowPriorityRunner.h"
#include "RefCount.h"
#include "RenderLog.h"
#include "ThreadCounter.h"
#include "ThreadPriority.h"
#include "WorkerSignals.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class DecodedPage;
class Observer;

/// The core of a background worker that serves one window: a queue of jobs taken one per
/// wake-up, each carried out without a lock and its result handed to the window's observer by
/// a direct OnNotification call on the worker thread. Queue is the worker's queue rules: its
/// Job (a value record whose page is −1 for "none"), IsBeingDone(job, current) (a job equal to
/// the one being done is not queued), IsEmpty, Push (the front is taken next), TakeFront and
/// Clear (returns what it held). The worker supplies what a job does (Process), what its
/// result tells the observer (Deliver) and what it lets go at the end (ReleaseHolds).
///
/// Every public operation is called on the window's thread. The worker holds one reference of
/// its source until its thread ends. After Stop the window forgets the worker, which deletes
/// itself on its own thread when the thread ends; there is no other way to destroy it.
///
/// Priorities: the worker's thread keeps the priority of the window thread that made it, and
/// only the rendering of bitmaps runs at the worker's own (lower) priority, on a runner thread
/// of the worker (RenderBitmap). DjVuLibre decodes a page on a thread it starts from the thread
/// that asks for the page, and that thread inherits the asker's nice value or idle class; a page
/// that a worker at idle priority began to decode was decoded at idle priority for everyone who
/// waited for it (measured on one processor with one busy program: the window thread waited
/// 41 s, 48 s as an ordinary user, against 0.34 s for a decode started at normal priority). An
/// ordinary user cannot raise a priority again once lowered, so neither lending priority to the
/// decoder nor lowering the worker's own thread around its rendering only can mend that; and a
/// thread at idle priority takes about a second under load to run again (measured 0.8 to 2.9 s
/// to answer a hand-off), too long to hold the locks and the decodes others wait for. So
/// decoding, the queue and delivering run at normal priority, rendering at the worker's.
///
/// Locks: the notify lock is taken before the queue lock (Stop holds both; the thread never
/// does); the signals' own lock comes after both. No lock is held while a job is carried out,
/// and only the notify lock while a result is delivered.
template <class Queue> class WorkerCore
{
public:
    using Job = typename Queue::Job;

    WorkerCore(const WorkerCore&) = delete;
    WorkerCore& operator=(const WorkerCore&) = delete;

    /// The thread finishes its current job and then starts no other until Resume; added jobs
    /// are only queued.
    void Pause() { m_paused.store(1); }
    bool IsPaused() const { return m_paused.load() == 1; }
    /// Lets the thread go on, waking it when the queue is not empty; the worker is told first
    /// (Resuming), on the calling thread.
    void Resume();
    /// Forgets every queued job (not the one being done); the worker is told which
    /// (QueueCleared) on the calling thread.
    void ClearQueue();
    /// The result of the job being done, if any, is deleted instead of delivered.
    void RejectCurrentJob();
    /// Whether no job is queued and none is being done (the last result may still be on its
    /// way to the observer).
    bool IsIdle();
    /// Ends the worker: waits for a delivery in progress, empties the queue and makes sure
    /// that the result of a job still running is deleted. After it returns the observer never
    /// hears from the worker again and may be destroyed; the worker frees itself when its
    /// thread has let go of everything it held. An observer that blocks inside OnNotification
    /// must be released before Stop is called.
    void Stop();

protected:
    /// Takes a reference of source; results go to observer. render is the page renderer
    /// (RenderPage when empty). name says which worker it is in diagnostics. The worker's
    /// constructor calls Start as its last step.
    WorkerCore(const char* name, DjVuSource* source, Observer* observer, PageRenderFunction render,
               Queue queue)
        : m_name(name), m_source(source), m_observer(observer),
          m_render(PageRendererOrDefault(std::move(render))), m_queue(std::move(queue))
    {
    }
    virtual ~WorkerCore() = default;

    /// Counts the worker and starts its thread, and its runner at priority. The worker is
    /// counted before its thread exists, so that an application waiting for its workers at
    /// exit cannot miss one whose thread has not started yet.
    void Start(const ThreadPriority& priority);
    /// Queues job unless it is equal to the job being done; wakes the thread unless paused.
    void AddJob(const Job& job);

    DjVuSource* Source() const { return m_source.get(); }
    Observer* GetObserver() const { return m_observer; }
    /// Calls the page renderer at the worker's priority, and makes the bitmap's display image
    /// when withDisplayImage; a bitmap whose memory could not be had counts as none. Worker
    /// thread.
    std::unique_ptr<CDIB> RenderBitmap(int pageNumber, const DecodedPage* page, Size size,
                                       const DisplaySettings& settings, int mode, int rotate,
                                       bool withDisplayImage = false) const
    {
        std::unique_ptr<CDIB> bitmap;
        m_runner->Run([&] {
            bitmap = m_render(pageNumber, page, size, settings, mode, rotate);
            if (!bitmap || !bitmap->HasBitmap())
                bitmap.reset();
            else if (withDisplayImage)
                bitmap->UpdateDisplayImage();
        });
        return bitmap;
    }
    /// The queue lock, for state a worker keeps with its queue.
    std::mutex& QueueLock() { return m_queueLock; }
    /// What inspect(queue) answers about the queued jobs, asked under the queue lock.
    template <class Inspect> auto InspectQueue(Inspect inspect)
    {
        std::lock_guard lock(m_queueLock);
        return inspect(std::as_const(m_queue));
    }

private:
    /// Carries out job on the worker thread without any lock held; the bitmap it made, if
    /// any. An exception goes to the fatal-error report and counts as no bitmap.
    virtual std::unique_ptr<CDIB> Process(const Job& job) = 0;
    /// Tells the observer of job's result, on the worker thread under the notify lock.
    virtual void Deliver(const Job& job, std::unique_ptr<CDIB> bitmap) = 0;
    /// The jobs ClearQueue took out of the queue, on the calling thread without a lock.
    virtual void QueueCleared(const std::vector<Job>&) {}
    /// Resume is about to let the thread go on (on the calling thread, without a lock).
    virtual void Resuming() {}
    /// Lets go of what the worker holds for its observer besides the source, at the end of
    /// the thread.
    virtual void ReleaseHolds() {}

    void Run();
    std::unique_ptr<CDIB> ProcessGuarded(const Job& job);
    void Finish();

    const char* const m_name;
    RefPtr<DjVuSource> m_source;
    Observer* const m_observer;
    const PageRenderFunction m_render;
    std::unique_ptr<LowPriorityRunner> m_runner; // renders at the worker's priority
    WorkerSignals m_signals;
    std::atomic<int> m_paused{0}; // 1 = paused

    std::mutex m_notifyLock; // held while a result is delivered, and by Stop
    bool m_stopped = false;  // guarded by the notify lock

    std::mutex m_queueLock; // guards the queue, the current job and the reject flag
    Queue m_queue;
    Job m_currentJob; // page -1 while no job is being done
    bool m_rejected = false;

    std::thread m_thread;
};

template <class Queue> void WorkerCore<Queue>::Start(const ThreadPriority& priority)
{
    ThreadStarted();
    try {
        m_runner = std::make_unique<LowPriorityRunner>(priority);
        m_thread = std::thread(&WorkerCore::Run, this);
    } catch (...) {
        m_runner.reset();
        ThreadEnded();
        throw;
    }
}

template <class Queue> void WorkerCore<Queue>::AddJob(const Job& job)
{
    const bool valid = job.page >= 0 && job.page < m_source->GetPageCount();
    Q_ASSERT_X(valid, m_name, "page out of range");
    if (!valid)
        return;

    std::lock_guard lock(m_queueLock);
    if (Queue::IsBeingDone(job, m_currentJob))
        return;
    m_queue.Push(job);
    if (!IsPaused())
        m_signals.SetJob();
}

template <class Queue> void WorkerCore<Queue>::Resume()
{
    Resuming();
    std::lock_guard lock(m_queueLock);
    m_paused.store(0);
    if (!m_queue.IsEmpty())
        m_signals.SetJob();
}

template <class Queue> void WorkerCore<Queue>::ClearQueue()
{
    std::vector<Job> cleared;
    {
        std::lock_guard lock(m_queueLock);
        cleared = m_queue.Clear();
    }
    QueueCleared(cleared);
}

template <class Queue> void WorkerCore<Queue>::RejectCurrentJob()
{
    std::lock_guard lock(m_queueLock);
    if (m_currentJob.page != -1)
        m_rejected = true;
}

template <class Queue> bool WorkerCore<Queue>::IsIdle()
{
    std::lock_guard lock(m_queueLock);
    return m_queue.IsEmpty() && m_currentJob.page == -1;
}

template <class Queue> void WorkerCore<Queue>::Stop()
{
    m_paused.store(1);
    std::lock_guard notify(m_notifyLock);
    // Seen by the thread under the notify lock: a result that was finished before the reject
    // flag below was set is not delivered either.
    m_stopped = true;
    m_signals.SetStop();
    std::lock_guard queue(m_queueLock);
    m_queue.Clear();
    m_signals.ClearJob();
    m_rejected = true;
}

// The worker thread: one job per wake-up, until the stop signal.
template <class Queue> void WorkerCore<Queue>::Run()
{
    while (m_signals.Wait() == WorkerSignals::Wake::Job) {
        Job job;
        {
            std::lock_guard lock(m_queueLock);
            // A wake-up from before a Pause starts nothing: Resume wakes the thread again.
            if (m_queue.IsEmpty() || IsPaused())
                continue;
            job = m_queue.TakeFront();
            m_rejected = false;
            m_currentJob = job;
        }

        std::unique_ptr<CDIB> bitmap = ProcessGuarded(job);

        bool rejected = false;
        {
            std::lock_guard lock(m_queueLock);
            rejected = m_rejected;
            m_currentJob.page = -1;
            // The job signal is auto-reset: one wake-up per job while work remains.
            if (!m_queue.IsEmpty() && !IsPaused())
                m_signals.SetJob();
        }

        std::lock_guard notify(m_notifyLock);
        if (rejected || m_stopped) {
            if (bitmap)
                qCDebug(lcRender) << m_name << ": bitmap of page" << job.page << "rejected";
            continue; // the bitmap, if any, is deleted here
        }
        Deliver(job, std::move(bitmap));
    }
    Finish();
}

template <class Queue> std::unique_ptr<CDIB> WorkerCore<Queue>::ProcessGuarded(const Job& job)
{
    try {
        return Process(job);
    } catch (...) {
        // A fault of our own while decoding or rendering, such as memory running out.
        ReportRenderingFault();
        return {};
    }
}

// The end of the thread, after Stop: everything the worker held is let go and the worker
// object is deleted here, on its own thread.
template <class Queue> void WorkerCore<Queue>::Finish()
{
    // Stop still holds the notify lock until it has finished with this object.
    {
        std::lock_guard notify(m_notifyLock);
    }
    ReleaseHolds();
    m_runner.reset();
    // The last reference may destroy the source here, on this thread.
    m_source = {};
    m_thread.detach();
    delete this;
    ThreadEnded();
}
