// SPDX-License-Identifier: GPL-3.0-or-later
// The wake-up signals of a worker thread and the page renderer that workers call.
#pragma once

#include "DisplaySettings.h"
#include "Geometry.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class CDIB;
class DecodedPage;

/// The renderer a worker calls for each bitmap: the page's number, then RenderPage's
/// arguments (decoded page, size in display orientation, settings, display mode, user
/// rotation). Workers use RenderPage unless they are given another (tests hold renders of
/// chosen pages with their own). Called on the worker thread.
using PageRenderFunction =
    std::function<std::unique_ptr<CDIB>(int pageNumber, const DecodedPage* page, Size size,
                                        const DisplaySettings& settings, int mode, int rotate)>;

/// render, or RenderPage when render is empty.
PageRenderFunction PageRendererOrDefault(PageRenderFunction render);

/// The job signal and the stop signal of one worker thread, both auto-reset and initially
/// clear, which the thread waits for together. Its own lock is the innermost of its worker:
/// it is taken under the worker's queue and notify locks, never the other way round.
class WorkerSignals
{
public:
    enum class Wake
    {
        Job,
        Stop
    };

    WorkerSignals() = default;
    WorkerSignals(const WorkerSignals&) = delete;
    WorkerSignals& operator=(const WorkerSignals&) = delete;

    void SetJob();
    void ClearJob();
    void SetStop();
    /// Waits without a time limit until a signal is set and clears the one it returns; the
    /// job signal comes first when both are set.
    Wake Wait();

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_job = false;
    bool m_stop = false;
};
