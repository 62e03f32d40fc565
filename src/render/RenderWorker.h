// SPDX-License-Identifier: GPL-3.0-or-later
// The render thread of a page view: decodes pages, reads page information, renders page
// bitmaps and releases decoded pages, newest request first.
#pragma once

#include "DisplaySettings.h"
#include "Geometry.h"
#include "WorkerCore.h"

#include <list>
#include <optional>
#include <vector>

/// Page information is read in blocks of this many pages: one information job and one result
/// for each block, however many of its pages the view lacks.
constexpr int kInfoBlockPages = 128;

/// The end (one past the last page) of the information block that page lies in.
constexpr int InfoBlockEnd(int page, int pageCount)
{
    const int end = page - page % kInfoBlockPages + kInfoBlockPages;
    return end < pageCount ? end : pageCount;
}

/// One request of a page view's render thread, copied into and out of the queue. Jobs other
/// than renders keep the default settings, mode, rotation and size.
struct RenderWorkerJob
{
    /// Job kinds; the numbers are the type field's values.
    enum Type
    {
        RenderJob = 0,  // decode for the observer, render, deliver NOTE_PAGE_BITMAP
        DecodeJob = 1,  // decode for the observer, deliver NOTE_PAGE_READY
        InfoJob = 2,    // read the page information of a block, deliver NOTE_PAGE_READY
        ReleaseJob = 3, // drop the observer's hold of the decoded page, deliver nothing
    };

    int page = -1;
    int rotate = 0; // quarter turns counter-clockwise, added to the page's own orientation
    int displayMode = Color;
    DisplaySettings settings{};
    Size size{}; // bitmap size in display orientation
    int type = RenderJob;

    /// Whether both are renders of the same bitmap: same page, rotation, size, display
    /// mode and settings (by their effective values).
    bool IsSameRender(const RenderWorkerJob& other) const;
};

/// The render thread's queue rules: newest first, at most one queued job per page (the newest
/// request for a page replaces the older one, whatever their kinds), and no second copy of the
/// bitmap being made. Guarded by the worker's queue lock.
class RenderJobQueue
{
public:
    using Job = RenderWorkerJob;

    /// A queue for a document of pageCount pages.
    explicit RenderJobQueue(int pageCount);

    static bool IsBeingDone(const Job& job, const Job& current)
    {
        return job.IsSameRender(current);
    }
    bool IsEmpty() const { return m_jobs.empty(); }
    /// The job queued for page, if any.
    const Job* QueuedJob(int page) const;
    void Push(const Job& job);
    Job TakeFront();
    std::vector<Job> Clear();

private:
    std::list<Job> m_jobs;                                            // the front is taken next
    std::vector<std::optional<std::list<Job>::iterator>> m_pageIndex; // queued job of each page
};

/// The background thread of one page view. The view describes what it wants after every
/// scroll, zoom or setting change (Pause, ClearQueue, add jobs from the least to the most
/// urgent, Resume); the thread takes the newest job first. Results go to the view's observer
/// by a direct OnNotification call on this thread (source none): NOTE_PAGE_BITMAP with the
/// page and the bitmap (none when the page could not be decoded or rendered; the receiver takes
/// it from the message) after a render, NOTE_PAGE_READY after a decode or information job,
/// nothing after a release. An information job reads the page and the pages after it up to the
/// end of its block (InfoBlockEnd), and its NOTE_PAGE_READY counts them all.
///
/// Renders at below-normal priority. The worker holds the view's decoded-page holds (the view's
/// observer is the cache owner of what it decodes) until its thread ends. Queued releases that
/// ClearQueue removes are never lost: Resume carries out those whose pages the refresh in
/// between gave no job but a release (ClearQueue outside a pause, at once). Lifecycle, threads
/// and locks are WorkerCore's.
class RenderWorker : public WorkerCore<RenderJobQueue>
{
public:
    using Job = RenderWorkerJob;
    using JobType = RenderWorkerJob::Type;
    using enum RenderWorkerJob::Type;

    /// Takes a reference of source and starts the thread; results go to observer. render is
    /// the page renderer (RenderPage when empty; tests hold renders with their own).
    RenderWorker(DjVuSource* source, Observer* observer, PageRenderFunction render = {});

    /// Queues a render of page at size (display orientation). Not queued when it is the
    /// bitmap being made right now; otherwise it replaces the page's queued job, whatever its
    /// kind, and is taken next.
    void AddRenderJob(int page, int rotate, Size size, const DisplaySettings& settings,
                      int displayMode);
    void AddDecodeJob(int page);
    void AddInfoJob(int page);
    void AddReleaseJob(int page);

private:
    ~RenderWorker() override = default;

    std::unique_ptr<CDIB> Process(const Job& job) override;
    void Deliver(const Job& job, std::unique_ptr<CDIB> bitmap) override;
    // Releases still queued are kept instead of being dropped with the rest: they are the
    // least urgent jobs, so while the user keeps scrolling every refresh would clear them
    // before the worker reaches them, and decoded pages would pile up without bound. They are
    // carried out when the refresh is over, for the pages it did not ask for again: a page
    // scrolled away and back keeps its decoded image.
    void QueueCleared(const std::vector<Job>& jobs) override;
    void Resuming() override;
    void ReleaseClearedPages();
    void ReleaseHolds() override;

    std::vector<int> m_clearedReleases; // pages whose queued release ClearQueue took; window thread
};
