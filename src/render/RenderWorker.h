// SPDX-License-Identifier: GPL-3.0-or-later
// The render thread of a page view: decodes pages, reads page information, renders page
// bitmaps and releases decoded pages, newest request first.
#pragma once

#include "DisplaySettings.h"
#include "Geometry.h"
#include "RefCount.h"
#include "WorkerSignals.h"

#include <atomic>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class DjVuSource;
class Observer;

/// The background thread of one page view. The view describes what it wants after every
/// scroll, zoom or setting change (Pause, ClearQueue, add jobs from the least to the most
/// urgent, Resume); the thread takes the newest job first, holds at most one queued job per
/// page and never queues a second copy of the bitmap it is making. Results go to the view's
/// observer by a direct OnNotification call on this thread (source none): NOTE_PAGE_BITMAP
/// with the page and the bitmap (owned by the receiver from then on, none when the page could
/// not be decoded or rendered) after a render, NOTE_PAGE_READY after a decode or information
/// job, nothing after a release.
///
/// Every operation is called on the view's window thread. The worker holds one reference of
/// its source and the view's decoded-page holds (the view's observer is the cache owner of
/// what it decodes) until its thread ends. After Stop the view forgets the worker, which
/// deletes itself when its thread ends; there is no other way to destroy it.
///
/// Locks: the notify lock is taken before the queue lock (Stop holds both; the thread never
/// does); the signals' own lock comes after both. No lock is held while a page is decoded or
/// rendered, and only the notify lock while a result is delivered.
class RenderWorker
{
public:
    /// Job kinds; the numbers are the type field's values.
    enum JobType
    {
        RenderJob = 0,  // decode for the observer, render, deliver NOTE_PAGE_BITMAP
        DecodeJob = 1,  // decode for the observer, deliver NOTE_PAGE_READY
        InfoJob = 2,    // read the page information, deliver NOTE_PAGE_READY
        ReleaseJob = 3, // drop the observer's hold of the decoded page, deliver nothing
    };

    /// One request, copied into and out of the queue. Jobs other than renders keep the default
    /// settings, mode, rotation and size.
    struct Job
    {
        int page = -1;
        int rotate = 0; // quarter turns counter-clockwise, added to the page's own orientation
        int displayMode = Color;
        DisplaySettings settings{};
        Size size{}; // bitmap size in display orientation
        int type = RenderJob;

        /// Whether both are renders of the same bitmap: same page, rotation, size, display
        /// mode and settings (by their effective values).
        bool IsSameRender(const Job& other) const;
    };

    /// Takes a reference of source, sizes the page index to its page count and starts the
    /// thread at below-normal priority; results go to observer. render is the page renderer
    /// (RenderPage when empty; tests hold renders with their own).
    RenderWorker(DjVuSource* source, Observer* observer, PageRenderFunction render = {});
    RenderWorker(const RenderWorker&) = delete;
    RenderWorker& operator=(const RenderWorker&) = delete;

    /// Queues a render of page at size (display orientation). Not queued when it is the
    /// bitmap being made right now; otherwise it replaces the page's queued job, whatever its
    /// kind, and is taken next.
    void AddRenderJob(int page, int rotate, Size size, const DisplaySettings& settings,
                      int displayMode);
    void AddDecodeJob(int page);
    void AddInfoJob(int page);
    void AddReleaseJob(int page);

    /// The thread finishes its current job and then starts no other until Resume; added jobs
    /// are only queued.
    void Pause();
    bool IsPaused() const;
    /// Lets the thread go on, waking it when the queue is not empty.
    void Resume();
    /// Forgets every queued job (not the one being done).
    void ClearQueue();
    /// The result of the job being done, if any, is deleted instead of delivered.
    void RejectCurrentJob();
    /// Ends the worker: waits for a delivery in progress, empties the queue and makes sure
    /// that the result of a job still running is deleted. After it returns the observer never
    /// hears from the worker again and may be destroyed; the worker frees itself when its
    /// thread has released the page holds and the source. An observer that blocks inside
    /// OnNotification must be released before Stop is called.
    void Stop();

private:
    ~RenderWorker();

    void AddJob(const Job& job);
    void ClearQueueLocked();
    void Run();
    /// Carries out job on the worker thread without any lock held; the bitmap of a render.
    std::unique_ptr<CDIB> Process(const Job& job);
    void Deliver(const Job& job, std::unique_ptr<CDIB> bitmap);
    void Finish();

    RefPtr<DjVuSource> m_source;
    Observer* const m_observer;
    const PageRenderFunction m_render;
    WorkerSignals m_signals;
    std::atomic<int> m_paused{0}; // 1 = paused

    std::mutex m_notifyLock; // held while a result is delivered, and by Stop
    bool m_stopped = false;  // guarded by the notify lock

    std::mutex m_queueLock; // guards the queue, the page index, the current job, the reject flag
    std::list<Job> m_queue; // the front is taken next
    std::vector<std::optional<std::list<Job>::iterator>> m_pageIndex; // queued job of each page
    Job m_currentJob; // page -1 while no job is being done
    bool m_rejected = false;

    std::thread m_thread;
};
