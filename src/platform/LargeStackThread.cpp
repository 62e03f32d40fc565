// SPDX-License-Identifier: GPL-3.0-or-later
// The large-stack thread: a queue of calls, each waited for with a deadline.
#include "LargeStackThread.h"

#include <QThread>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

struct Job
{
    LargeStackThread::Call call;
    std::atomic<bool> abandoned{false};
    bool done = false; // guarded by the state's lock
};

} // namespace

/// Shared by the object and its thread, so that a thread left running never outlives it.
struct LargeStackThread::State
{
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::shared_ptr<Job>> queue;
    bool stop = false;
    bool ended = false;

    void Loop()
    {
        while (true) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock guard(lock);
                changed.wait(guard, [&] { return stop || !queue.empty(); });
                if (queue.empty())
                    break;
                job = std::move(queue.front());
                queue.pop_front();
            }
            if (!job->abandoned.load())
                job->call(job->abandoned);
            {
                std::lock_guard guard(lock);
                job->done = true;
            }
            changed.notify_all();
        }
        {
            std::lock_guard guard(lock);
            ended = true;
        }
        changed.notify_all();
    }
};

LargeStackThread::LargeStackThread(std::size_t stackBytes) : m_state(std::make_shared<State>())
{
    m_thread = QThread::create([state = m_state] { state->Loop(); });
    m_thread->setObjectName(QStringLiteral("large stack"));
    m_thread->setStackSize(static_cast<uint>(stackBytes));
    m_thread->start();
}

LargeStackThread::~LargeStackThread()
{
    {
        std::lock_guard guard(m_state->lock);
        m_state->stop = true;
        for (const std::shared_ptr<Job>& job : m_state->queue)
            job->abandoned = true;
        m_state->queue.clear();
    }
    m_state->changed.notify_all();
    std::unique_lock guard(m_state->lock);
    if (m_state->changed.wait_for(guard, std::chrono::seconds(1), [&] { return m_state->ended; })) {
        guard.unlock();
        m_thread->wait();
        delete m_thread;
    }
    // Otherwise a call is stuck inside the library: the thread is left to itself (and its
    // QThread object with it), holding only the shared state.
}

bool LargeStackThread::Run(Call call, Clock::time_point deadline)
{
    auto job = std::make_shared<Job>();
    job->call = std::move(call);
    std::unique_lock guard(m_state->lock);
    if (m_state->stop)
        return false;
    m_state->queue.push_back(job);
    m_state->changed.notify_all();
    if (m_state->changed.wait_until(guard, deadline, [&] { return job->done; }))
        return true;
    job->abandoned = true;
    return false;
}
