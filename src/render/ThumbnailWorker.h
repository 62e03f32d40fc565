// SPDX-License-Identifier: GPL-3.0-or-later
// A thumbnail thread of the thumbnails pane: renders small pictures of pages, newest request
// first.
#pragma once

#include "DisplaySettings.h"
#include "Geometry.h"
#include "RefCount.h"
#include "WorkerSignals.h"

#include <atomic>
#include <list>
#include <mutex>
#include <thread>

class DjVuSource;
class Observer;

/// A background thread that renders thumbnails for the thumbnails pane, which owns two: one
/// for the visible thumbnails (below-normal priority) and one that makes all the others at
/// idle priority. Each job is a page with a rotation and display settings; the picture is the
/// page fitted into the thumbnail box (100 × 110 unless the owner sets another) in colour
/// mode. The newest job is taken first; a page may be queued more than once, but a job equal
/// to the one being done is not queued. Results go to the pane's observer by a direct
/// OnNotification call on this thread (source none): NOTE_THUMBNAIL_BITMAP with the page and
/// the bitmap, owned by the receiver from then on, or none when the page could not be decoded
/// or rendered. Decoded pages are asked for without a cache owner, so none is kept for
/// thumbnails.
///
/// Every operation is called on the pane's window thread. The worker holds one reference of
/// its source until its thread ends. After Stop the pane forgets the worker, which deletes
/// itself when its thread ends; there is no other way to destroy it.
///
/// Locks: the notify lock is taken before the queue lock (Stop holds both; the thread never
/// does); the signals' own lock comes after both. No lock is held while a page is decoded or
/// rendered, and only the notify lock while a result is delivered.
class ThumbnailWorker
{
public:
    /// One request, copied into and out of the queue.
    struct Job
    {
        int page = -1;
        int rotate = 0; // quarter turns counter-clockwise, added to the page's own orientation
        DisplaySettings settings{};

        /// Same page, same rotation and settings equal by their effective values.
        bool operator==(const Job& other) const = default;
    };

    /// Takes a reference of source and starts the thread, at idle priority when idle is set
    /// and at below-normal priority otherwise; results go to observer. render is the page
    /// renderer (RenderPage when empty; tests hold renders with their own).
    ThumbnailWorker(DjVuSource* source, Observer* observer, bool idle,
                    PageRenderFunction render = {});
    ThumbnailWorker(const ThumbnailWorker&) = delete;
    ThumbnailWorker& operator=(const ThumbnailWorker&) = delete;

    /// The box thumbnails are fitted into, in pixels; used from the next job on.
    void SetThumbnailSize(Size box);

    /// Queues a thumbnail of page, unless it equals the job being done.
    void AddJob(int page, int rotate, const DisplaySettings& settings);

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
    /// thread has released the source. An observer that blocks inside OnNotification must be
    /// released before Stop is called.
    void Stop();

    /// The thumbnail size of a page of width × height (its unrotated size) at total rotation
    /// quarter turns, fitted into box keeping the aspect ratio, in integer arithmetic. Sides
    /// are exchanged for an odd rotation. An empty size when a side of the page is below 1.
    static Size FitThumbnail(int width, int height, int rotation, Size box);

private:
    ~ThumbnailWorker();

    void Run();
    /// Renders job's thumbnail on the worker thread without any lock held.
    std::unique_ptr<CDIB> Process(const Job& job, Size box);
    void Finish();

    RefPtr<DjVuSource> m_source;
    Observer* const m_observer;
    const bool m_idle;
    const PageRenderFunction m_render;
    WorkerSignals m_signals;
    std::atomic<int> m_paused{0}; // 1 = paused

    std::mutex m_notifyLock; // held while a result is delivered, and by Stop
    bool m_stopped = false;  // guarded by the notify lock

    std::mutex m_queueLock; // guards the queue, the current job, the reject flag and the box
    std::list<Job> m_queue; // the front is taken next
    Job m_currentJob;       // page -1 while no job is being done
    bool m_rejected = false;
    Size m_box{100, 110};

    std::thread m_thread;
};
