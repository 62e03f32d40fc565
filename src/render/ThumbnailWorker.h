// SPDX-License-Identifier: GPL-3.0-or-later
// A thumbnail thread of the thumbnails pane: renders small pictures of pages, newest request
// first.
#pragma once

#include "DisplaySettings.h"
#include "Geometry.h"
#include "WorkerCore.h"

#include <list>
#include <vector>

/// One request of a thumbnail thread, copied into and out of the queue.
struct ThumbnailWorkerJob
{
    int page = -1;
    int rotate = 0; // quarter turns counter-clockwise, added to the page's own orientation
    DisplaySettings settings{};

    /// Same page, same rotation and settings equal by their effective values.
    bool operator==(const ThumbnailWorkerJob& other) const = default;
};

/// The thumbnail thread's queue rules: newest first, a page may be queued more than once, but
/// a job equal to the one being done is not queued. Guarded by the worker's queue lock.
class ThumbnailJobQueue
{
public:
    using Job = ThumbnailWorkerJob;

    static bool IsBeingDone(const Job& job, const Job& current) { return job == current; }
    bool IsEmpty() const { return m_jobs.empty(); }
    void Push(const Job& job) { m_jobs.push_front(job); }
    Job TakeFront();
    std::vector<Job> Clear();

private:
    std::list<Job> m_jobs; // the front is taken next
};

/// A background thread that renders thumbnails for the thumbnails pane, which owns two: one
/// for the visible thumbnails (below-normal priority) and one that makes all the others at
/// idle priority. Each job is a page with a rotation and display settings; the picture is the
/// page fitted into the thumbnail box (100 × 110 unless the owner sets another) in colour
/// mode. Results go to the pane's observer by a direct OnNotification call on this thread
/// (source none): NOTE_THUMBNAIL_BITMAP with the page and the bitmap, which the receiver takes
/// from the message, or none when the page could not be decoded or rendered. Decoded pages are
/// asked for without a cache owner, so none is kept for thumbnails. Lifecycle, threads and
/// locks are WorkerCore's; the box is guarded by the queue lock.
class ThumbnailWorker : public WorkerCore<ThumbnailJobQueue>
{
public:
    using Job = ThumbnailWorkerJob;

    /// Takes a reference of source and starts the thread, which renders at idle priority when
    /// idle is set and at below-normal priority otherwise (WorkerCore says why only the
    /// rendering); results go to observer. render is the page renderer (RenderPage when
    /// empty; tests hold renders with their own).
    ThumbnailWorker(DjVuSource* source, Observer* observer, bool idle,
                    PageRenderFunction render = {});

    /// The box thumbnails are fitted into, in pixels; used from the next job on.
    void SetThumbnailSize(Size box);

    /// Queues a thumbnail of page, unless it equals the job being done.
    void AddJob(int page, int rotate, const DisplaySettings& settings);

    /// The thumbnail size of a page of width × height (its unrotated size) at total rotation
    /// quarter turns, fitted into box keeping the aspect ratio, in integer arithmetic. Sides
    /// are exchanged for an odd rotation. An empty size when a side of the page is below 1.
    static Size FitThumbnail(int width, int height, int rotation, Size box);

private:
    ~ThumbnailWorker() override = default;

    std::unique_ptr<CDIB> Process(const Job& job) override;
    void Deliver(const Job& job, std::unique_ptr<CDIB> bitmap) override;

    Size m_box{100, 110};
};
