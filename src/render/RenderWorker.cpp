// SPDX-License-Identifier: GPL-3.0-or-later
// The render thread of a page view.
#include "RenderWorker.h"

#include "BitmapMsg.h"
#include "CDIB.h"
#include "DecodedPage.h"
#include "DjVuSource.h"
#include "Notification.h"
#include "Observer.h"

#include <utility>

bool RenderWorkerJob::IsSameRender(const RenderWorkerJob& other) const
{
    return page == other.page && type == RenderJob && other.type == RenderJob &&
           rotate == other.rotate && size == other.size && displayMode == other.displayMode &&
           settings == other.settings;
}

RenderJobQueue::RenderJobQueue(int pageCount)
    : m_pageIndex(static_cast<std::size_t>(std::max(pageCount, 0)))
{
}

const RenderJobQueue::Job* RenderJobQueue::QueuedJob(int page) const
{
    const std::optional<std::list<Job>::iterator>& entry =
        m_pageIndex[static_cast<std::size_t>(page)];
    return entry ? &**entry : nullptr;
}

void RenderJobQueue::Push(const Job& job)
{
    // The newest request for a page replaces the older one, whatever their kinds.
    std::optional<std::list<Job>::iterator>& entry =
        m_pageIndex[static_cast<std::size_t>(job.page)];
    if (entry)
        m_jobs.erase(*entry);
    m_jobs.push_front(job);
    entry = m_jobs.begin();
}

RenderJobQueue::Job RenderJobQueue::TakeFront()
{
    const Job job = m_jobs.front();
    m_jobs.pop_front();
    m_pageIndex[static_cast<std::size_t>(job.page)].reset();
    return job;
}

std::vector<RenderJobQueue::Job> RenderJobQueue::Clear()
{
    std::vector<Job> jobs(m_jobs.begin(), m_jobs.end());
    m_jobs.clear();
    // Only the queued pages have an entry: a refresh of a long document costs its jobs, not
    // its pages.
    for (const Job& job : jobs)
        m_pageIndex[static_cast<std::size_t>(job.page)].reset();
    return jobs;
}

RenderWorker::RenderWorker(DjVuSource* source, Observer* observer, PageRenderFunction render)
    : WorkerCore("render worker", source, observer, std::move(render),
                 RenderJobQueue(source->GetPageCount()))
{
    Start(ThreadPriority::BelowNormal());
}

void RenderWorker::AddRenderJob(int page, int rotate, Size size, const DisplaySettings& settings,
                                int displayMode)
{
    AddJob({.page = page,
            .rotate = rotate,
            .displayMode = displayMode,
            .settings = settings,
            .size = size,
            .type = RenderJob});
}

void RenderWorker::AddDecodeJob(int page)
{
    AddJob({.page = page, .type = DecodeJob});
}

void RenderWorker::AddInfoJob(int page)
{
    AddJob({.page = page, .type = InfoJob});
}

void RenderWorker::AddReleaseJob(int page)
{
    AddJob({.page = page, .type = ReleaseJob});
}

void RenderWorker::QueueCleared(const std::vector<Job>& jobs)
{
    for (const Job& job : jobs) {
        if (job.type == ReleaseJob)
            m_clearedReleases.push_back(job.page);
    }
    // Outside the refresh pattern no Resume follows to decide.
    if (!IsPaused())
        ReleaseClearedPages();
}

void RenderWorker::Resuming()
{
    ReleaseClearedPages();
}

void RenderWorker::ReleaseClearedPages()
{
    if (m_clearedReleases.empty())
        return;
    // A page that has a job again other than a release is wanted again: it keeps its hold.
    const std::vector<int> pages = InspectQueue([this](const RenderJobQueue& queue) {
        std::vector<int> unwanted;
        for (int page : m_clearedReleases) {
            const Job* queued = queue.QueuedJob(page);
            if (!queued || queued->type == ReleaseJob)
                unwanted.push_back(page);
        }
        return unwanted;
    });
    m_clearedReleases.clear();
    for (int page : pages)
        Source()->DropPageHold(page, GetObserver());
}

std::unique_ptr<CDIB> RenderWorker::Process(const Job& job)
{
    switch (job.type) {
    case RenderJob: {
        const std::shared_ptr<DecodedPage> page = Source()->GetPage(job.page, GetObserver());
        if (!page || job.size.cx < 1 || job.size.cy < 1)
            return {};
        // The view draws through the display image; it is made here, off its thread.
        return RenderBitmap(job.page, page.get(), job.size, job.settings, job.displayMode,
                            job.rotate, true);
    }
    case DecodeJob:
        // The source keeps the page cached for the observer; our own reference goes now.
        Source()->GetPage(job.page, GetObserver());
        return {};
    case InfoJob:
        for (int page = job.page; page < InfoBlockEnd(job.page, Source()->GetPageCount()); ++page)
            Source()->GetPageInfo(page, false, false);
        return {};
    case ReleaseJob:
        Source()->DropPageHold(job.page, GetObserver());
        return {};
    default:
        return {};
    }
}

void RenderWorker::Deliver(const Job& job, std::unique_ptr<CDIB> bitmap)
{
    switch (job.type) {
    case RenderJob: {
        const BitmapMsg message(NOTE_PAGE_BITMAP, job.page, std::move(bitmap), job.rotate,
                                job.settings, job.displayMode);
        GetObserver()->OnNotification(nullptr, &message);
        break;
    }
    case DecodeJob: {
        const PageMsg message(NOTE_PAGE_READY, job.page);
        GetObserver()->OnNotification(nullptr, &message);
        break;
    }
    case InfoJob: {
        const int end = InfoBlockEnd(job.page, Source()->GetPageCount());
        const PageMsg message(NOTE_PAGE_READY, job.page, end - job.page);
        GetObserver()->OnNotification(nullptr, &message);
        break;
    }
    default:
        break;
    }
}

// At the end of the thread: the view's holds of every page go.
void RenderWorker::ReleaseHolds()
{
    for (int page = 0; page < Source()->GetPageCount(); ++page)
        Source()->DropPageHold(page, GetObserver());
}
