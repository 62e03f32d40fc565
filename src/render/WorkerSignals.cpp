// SPDX-License-Identifier: GPL-3.0-or-later
// The wake-up signals of a worker thread.
#include "WorkerSignals.h"

#include "CDIB.h"
#include "PageRenderer.h"

#include <utility>

// The waiter is woken while the lock is held, so that nothing of this object is touched after
// the lock is released: a stopping worker may be destroyed as soon as it has seen its signal.

void WorkerSignals::SetJob()
{
    std::lock_guard lock(m_lock);
    m_job = true;
    m_changed.notify_one();
}

void WorkerSignals::ClearJob()
{
    std::lock_guard lock(m_lock);
    m_job = false;
}

void WorkerSignals::SetStop()
{
    std::lock_guard lock(m_lock);
    m_stop = true;
    m_changed.notify_one();
}

WorkerSignals::Wake WorkerSignals::Wait()
{
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_job || m_stop; });
    if (m_job) {
        m_job = false;
        return Wake::Job;
    }
    m_stop = false;
    return Wake::Stop;
}

PageRenderFunction PageRendererOrDefault(PageRenderFunction render)
{
    if (render)
        return render;
    return [](int, const DecodedPage* page, Size size, const DisplaySettings& settings, int mode,
              int rotate) { return RenderPage(page, size, settings, mode, rotate); };
}
