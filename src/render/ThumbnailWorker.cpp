// SPDX-License-Identifier: GPL-3.0-or-later
// A thumbnail thread of the thumbnails pane.
#include "ThumbnailWorker.h"

#include "CDIB.h"
#include "DecodedPage.h"
#include "DjVuSource.h"
#include "FatalErrorGuard.h"
#include "Notification.h"
#include "Observer.h"
#include "RenderLog.h"
#include "ThreadCounter.h"
#include "ThreadPriority.h"

#include <cstdint>
#include <utility>

ThumbnailWorker::ThumbnailWorker(DjVuSource* source, Observer* observer, bool idle,
                                 PageRenderFunction render)
    : m_source(source), m_observer(observer), m_idle(idle),
      m_render(PageRendererOrDefault(std::move(render)))
{
    // The worker is counted before its thread exists, so that an application waiting for its
    // workers at exit cannot miss one whose thread has not started yet.
    ThreadStarted();
    try {
        m_thread = std::thread(&ThumbnailWorker::Run, this);
    } catch (...) {
        ThreadEnded();
        throw;
    }
}

ThumbnailWorker::~ThumbnailWorker() = default;

void ThumbnailWorker::SetThumbnailSize(Size box)
{
    std::lock_guard lock(m_queueLock);
    m_box = box;
}

void ThumbnailWorker::AddJob(int page, int rotate, const DisplaySettings& settings)
{
    const bool valid = page >= 0 && page < m_source->GetPageCount();
    Q_ASSERT_X(valid, "ThumbnailWorker::AddJob", "page out of range");
    if (!valid)
        return;

    const Job job{.page = page, .rotate = rotate, .settings = settings};
    std::lock_guard lock(m_queueLock);
    // That thumbnail is being made right now.
    if (job == m_currentJob)
        return;
    m_queue.push_front(job);
    if (!IsPaused())
        m_signals.SetJob();
}

void ThumbnailWorker::Pause()
{
    m_paused.store(1);
}

bool ThumbnailWorker::IsPaused() const
{
    return m_paused.load() == 1;
}

void ThumbnailWorker::Resume()
{
    std::lock_guard lock(m_queueLock);
    m_paused.store(0);
    if (!m_queue.empty())
        m_signals.SetJob();
}

void ThumbnailWorker::ClearQueue()
{
    std::lock_guard lock(m_queueLock);
    m_queue.clear();
}

void ThumbnailWorker::RejectCurrentJob()
{
    std::lock_guard lock(m_queueLock);
    if (m_currentJob.page != -1)
        m_rejected = true;
}

void ThumbnailWorker::Stop()
{
    m_paused.store(1);
    std::lock_guard notify(m_notifyLock);
    // Seen by the thread under the notify lock: a thumbnail that was finished before the
    // reject flag below was set is not delivered either.
    m_stopped = true;
    m_signals.SetStop();
    std::lock_guard queue(m_queueLock);
    m_queue.clear();
    m_signals.ClearJob();
    m_rejected = true;
}

Size ThumbnailWorker::FitThumbnail(int width, int height, int rotation, Size box)
{
    std::int64_t w = width;
    std::int64_t h = height;
    if (rotation % 2 != 0)
        std::swap(w, h);
    if (w < 1 || h < 1)
        return {};
    const std::int64_t t = w * box.cy / h;
    if (box.cx < t)
        return {box.cx, static_cast<int>(h * box.cx / w)};
    return {static_cast<int>(t), box.cy};
}

// The worker thread: one job per wake-up, until the stop signal.
void ThumbnailWorker::Run()
{
    SetCurrentThreadPriority(m_idle ? ThreadPriority::Idle() : ThreadPriority::BelowNormal());
    while (m_signals.Wait() == WorkerSignals::Wake::Job) {
        Job job;
        Size box;
        {
            std::lock_guard lock(m_queueLock);
            // A wake-up from before a Pause starts nothing: Resume wakes the thread again.
            if (m_queue.empty() || IsPaused())
                continue;
            job = m_queue.front();
            box = m_box;
            m_rejected = false;
            m_currentJob = job;
            m_queue.pop_front();
        }

        std::unique_ptr<CDIB> bitmap = Process(job, box);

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
                qCDebug(lcRender) << "thumbnail worker: thumbnail of page" << job.page
                                  << "rejected";
            continue; // the bitmap, if any, is deleted here
        }
        const BitmapMsg message(NOTE_THUMBNAIL_BITMAP, job.page, bitmap.release());
        m_observer->OnNotification(nullptr, &message);
    }
    Finish();
}

std::unique_ptr<CDIB> ThumbnailWorker::Process(const Job& job, Size box)
{
    try {
        // No cache owner: the source keeps no decoded page for thumbnails.
        const std::shared_ptr<DecodedPage> page = m_source->GetPage(job.page, nullptr);
        if (!page)
            return {};
        const int rotation = TotalRotation(page->Orientation(), job.rotate);
        const Size size = FitThumbnail(page->Width(), page->Height(), rotation, box);
        std::unique_ptr<CDIB> bitmap =
            m_render(job.page, page.get(), size, job.settings, Color, job.rotate);
        // A bitmap whose memory could not be had counts as none.
        if (!bitmap || !bitmap->HasBitmap())
            return {};
        return bitmap;
    } catch (...) {
        // A fault of our own while decoding or rendering, such as memory running out.
        ReportRenderingFault();
        return {};
    }
}

// The end of the thread, after Stop: the source is let go and the worker object is deleted
// here, on its own thread. Thumbnail workers hold no decoded pages.
void ThumbnailWorker::Finish()
{
    // Stop still holds the notify lock until it has finished with this object.
    {
        std::lock_guard notify(m_notifyLock);
    }
    // The last reference may destroy the source here, on this thread.
    m_source = {};
    m_thread.detach();
    delete this;
    ThreadEnded();
}
