// SPDX-License-Identifier: GPL-3.0-or-later
// The render thread of a page view.
#include "RenderWorker.h"

#include "CDIB.h"
#include "DecodedPage.h"
#include "DjVuSource.h"
#include "FatalErrorGuard.h"
#include "Notification.h"
#include "Observer.h"
#include "RenderLog.h"
#include "ThreadCounter.h"
#include "ThreadPriority.h"

#include <utility>

bool RenderWorker::Job::IsSameRender(const Job& other) const
{
    return page == other.page && type == RenderJob && other.type == RenderJob &&
           rotate == other.rotate && size == other.size && displayMode == other.displayMode &&
           settings == other.settings;
}

RenderWorker::RenderWorker(DjVuSource* source, Observer* observer, PageRenderFunction render)
    : m_source(source), m_observer(observer), m_render(PageRendererOrDefault(std::move(render))),
      m_pageIndex(static_cast<std::size_t>(source->GetPageCount()))
{
    // The worker is counted before its thread exists, so that an application waiting for its
    // workers at exit cannot miss one whose thread has not started yet.
    ThreadStarted();
    try {
        m_thread = std::thread(&RenderWorker::Run, this);
    } catch (...) {
        ThreadEnded();
        throw;
    }
}

RenderWorker::~RenderWorker() = default;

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

void RenderWorker::AddJob(const Job& job)
{
    const bool valid = job.page >= 0 && job.page < static_cast<int>(m_pageIndex.size());
    Q_ASSERT_X(valid, "RenderWorker::AddJob", "page out of range");
    if (!valid)
        return;

    std::lock_guard lock(m_queueLock);
    // That bitmap is being made right now.
    if (job.IsSameRender(m_currentJob))
        return;
    // The newest request for a page replaces the older one, whatever their kinds.
    std::optional<std::list<Job>::iterator>& entry =
        m_pageIndex[static_cast<std::size_t>(job.page)];
    if (entry)
        m_queue.erase(*entry);
    m_queue.push_front(job);
    entry = m_queue.begin();
    if (!IsPaused())
        m_signals.SetJob();
}

void RenderWorker::Pause()
{
    m_paused.store(1);
}

bool RenderWorker::IsPaused() const
{
    return m_paused.load() == 1;
}

void RenderWorker::Resume()
{
    std::lock_guard lock(m_queueLock);
    m_paused.store(0);
    if (!m_queue.empty())
        m_signals.SetJob();
}

void RenderWorker::ClearQueue()
{
    std::lock_guard lock(m_queueLock);
    ClearQueueLocked();
}

void RenderWorker::ClearQueueLocked()
{
    m_queue.clear();
    for (std::optional<std::list<Job>::iterator>& entry : m_pageIndex)
        entry.reset();
}

void RenderWorker::RejectCurrentJob()
{
    std::lock_guard lock(m_queueLock);
    if (m_currentJob.page != -1)
        m_rejected = true;
}

void RenderWorker::Stop()
{
    std::lock_guard notify(m_notifyLock);
    // Seen by the thread under the notify lock: a result that was finished before the reject
    // flag below was set is not delivered either.
    m_stopped = true;
    m_signals.SetStop();
    std::lock_guard queue(m_queueLock);
    ClearQueueLocked();
    m_signals.ClearJob();
    m_rejected = true;
    m_paused.store(1);
}

// The worker thread: one job per wake-up, until the stop signal.
void RenderWorker::Run()
{
    SetCurrentThreadPriority(ThreadPriority::BelowNormal());
    while (m_signals.Wait() == WorkerSignals::Wake::Job) {
        Job job;
        {
            std::lock_guard lock(m_queueLock);
            // A wake-up from before a Pause starts nothing: Resume wakes the thread again.
            if (m_queue.empty() || IsPaused())
                continue;
            job = m_queue.front();
            m_rejected = false;
            m_currentJob = job;
            m_queue.pop_front();
            m_pageIndex[static_cast<std::size_t>(job.page)].reset();
        }

        std::unique_ptr<CDIB> bitmap = Process(job);

        bool rejected = false;
        {
            std::lock_guard lock(m_queueLock);
            rejected = m_rejected;
            m_currentJob.page = -1;
            // The job signal is auto-reset: one wake-up per job while work remains.
            if (!m_queue.empty() && !IsPaused())
                m_signals.SetJob();
        }

        std::lock_guard notify(m_notifyLock);
        if (rejected || m_stopped) {
            if (bitmap)
                qCDebug(lcRender) << "render worker: bitmap of page" << job.page << "rejected";
            continue; // the bitmap, if any, is deleted here
        }
        Deliver(job, std::move(bitmap));
    }
    Finish();
}

std::unique_ptr<CDIB> RenderWorker::Process(const Job& job)
{
    try {
        switch (job.type) {
        case RenderJob: {
            const std::shared_ptr<DecodedPage> page = m_source->GetPage(job.page, m_observer);
            if (!page || job.size.cx < 1 || job.size.cy < 1)
                return {};
            std::unique_ptr<CDIB> bitmap =
                m_render(job.page, page.get(), job.size, job.settings, job.displayMode, job.rotate);
            // A bitmap whose memory could not be had counts as none.
            if (!bitmap || !bitmap->HasBitmap())
                return {};
            // The view draws through the display image; it is made here, off its thread.
            bitmap->UpdateDisplayImage();
            return bitmap;
        }
        case DecodeJob:
            // The source keeps the page cached for the observer; our own reference goes now.
            m_source->GetPage(job.page, m_observer);
            return {};
        case InfoJob:
            m_source->GetPageInfo(job.page, false, false);
            return {};
        case ReleaseJob:
            m_source->DropPageHold(job.page, m_observer);
            return {};
        default:
            return {};
        }
    } catch (...) {
        // A fault of our own while decoding or rendering, such as memory running out.
        ReportRenderingFault();
        return {};
    }
}

void RenderWorker::Deliver(const Job& job, std::unique_ptr<CDIB> bitmap)
{
    switch (job.type) {
    case RenderJob: {
        const BitmapMsg message(NOTE_PAGE_BITMAP, job.page, bitmap.release());
        m_observer->OnNotification(nullptr, &message);
        break;
    }
    case DecodeJob:
    case InfoJob: {
        const PageMsg message(NOTE_PAGE_READY, job.page);
        m_observer->OnNotification(nullptr, &message);
        break;
    }
    default:
        break;
    }
}

// The end of the thread, after Stop: everything the worker held is let go and the worker
// object is deleted here, on its own thread.
void RenderWorker::Finish()
{
    // Stop still holds the notify lock until it has finished with this object.
    {
        std::lock_guard notify(m_notifyLock);
    }
    for (int page = 0; page < static_cast<int>(m_pageIndex.size()); ++page)
        m_source->DropPageHold(page, m_observer);
    // The last reference may destroy the source here, on this thread.
    m_source = {};
    m_thread.detach();
    delete this;
    ThreadEnded();
}
