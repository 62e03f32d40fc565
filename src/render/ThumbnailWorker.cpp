// SPDX-License-Identifier: GPL-3.0-or-later
// A thumbnail thread of the thumbnails pane.
#include "ThumbnailWorker.h"

#include "BitmapMsg.h"
#include "CDIB.h"
#include "DecodedPage.h"
#include "DjVuSource.h"
#include "Notification.h"
#include "Observer.h"

#include <cstdint>
#include <utility>

// Supplies the queue order and the per-job work of a thread that renders page thumbnails. The
// worker loop takes a job from the front, Process decodes the page and renders it at the size
// FitThumbnail computes, and Deliver passes the result on. The queue must not be empty when a job
// is taken, which the loop checks under the same lock.
ThumbnailJobQueue::Job ThumbnailJobQueue::TakeFront()
{
    const Job job = m_jobs.front();
    m_jobs.pop_front();
    return job;
}

std::vector<ThumbnailJobQueue::Job> ThumbnailJobQueue::Clear()
{
    std::vector<Job> jobs(m_jobs.begin(), m_jobs.end());
    m_jobs.clear();
    return jobs;
}

ThumbnailWorker::ThumbnailWorker(DjVuSource* source, Observer* observer, bool idle,
                                 PageRenderFunction render)
    : WorkerCore("thumbnail worker", source, observer, std::move(render), ThumbnailJobQueue())
{
    Start(idle ? ThreadPriority::Idle() : ThreadPriority::BelowNormal());
}

void ThumbnailWorker::SetThumbnailSize(Size box)
{
    std::lock_guard lock(QueueLock());
    m_box = box;
}

void ThumbnailWorker::AddJob(int page, int rotate, const DisplaySettings& settings)
{
    WorkerCore::AddJob({.page = page, .rotate = rotate, .settings = settings});
}

Size ThumbnailWorker::FitThumbnail(int width, int height, int rotation, Size box)
{
    std::int64_t w = width;
    std::int64_t h = height;
    if (rotation % 2 != 0)
        std::swap(w, h);
    if (w < 1 || h < 1)
        return {};
    // Width at full box height: for box 100 × 110, a 2550 × 3300 page gives 85 and so 85 × 110;
    // turned once it gives 142, too wide, and becomes 100 × 77.
    const std::int64_t t = w * box.cy / h;
    if (box.cx < t)
        return {box.cx, static_cast<int>(h * box.cx / w)};
    return {static_cast<int>(t), box.cy};
}

std::unique_ptr<CDIB> ThumbnailWorker::Process(const Job& job)
{
    // Copied so that the lock is free during the slow decode and a job keeps one box throughout.
    Size box;
    {
        std::lock_guard lock(QueueLock());
        box = m_box;
    }
    // No cache owner: the source keeps no decoded page for thumbnails.
    const std::shared_ptr<DecodedPage> page = Source()->GetPage(job.page, nullptr);
    if (!page)
        return {};
    // Fitting needs the total rotation, whereas the renderer gets the page itself and only the
    // job's own rotation.
    const int rotation = TotalRotation(page->Orientation(), job.rotate);
    const Size size = FitThumbnail(page->Width(), page->Height(), rotation, box);
    return RenderBitmap(job.page, page.get(), size, job.settings, Color, job.rotate);
}

void ThumbnailWorker::Deliver(const Job& job, std::unique_ptr<CDIB> bitmap)
{
    // Lives only for this call, so the observer must take the bitmap before returning.
    const BitmapMsg message(NOTE_THUMBNAIL_BITMAP, job.page, std::move(bitmap), job.rotate,
                            job.settings);
    GetObserver()->OnNotification(nullptr, &message);
}
