// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the worker tests: bitmaps that count themselves, an observer that records what
// the workers deliver, a renderer that tests can hold at a chosen page, and the fixture the
// render and thumbnail worker tests share.
#pragma once

#include "AppEvents.h"
#include "BitmapMsg.h"
#include "CDIB.h"
#include "DisplaySettings.h"
#include "DjVuSource.h"
#include "Geometry.h"
#include "Notification.h"
#include "Observer.h"
#include "PageRenderer.h"
#include "RefCount.h"
#include "TestSupport.h"
#include "ThreadPriority.h"
#include "WorkerResultEvent.h"
#include "WorkerSignals.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace test {

/// Waits, pumping events, until condition() holds. Workers render at below-normal or idle
/// priority and get little time for it on a machine busy with other tests (sanitizer builds
/// run many at once), hence the long limit.
inline bool WaitForWorkers(const std::function<bool()>& condition)
{
    return WaitUntil(condition, std::chrono::seconds(90));
}

/// A 24-bit bitmap that counts the instances alive, so that tests see every bitmap deleted.
class CountedDIB : public CDIB
{
public:
    CountedDIB(Size size, int id) : m_id(id)
    {
        if (std::unique_ptr<CDIB> dib = CDIB::Create(BitmapInfoHeader::Make(size.cx, size.cy, 24)))
            Adopt(*dib);
        s_live.fetch_add(1);
    }
    ~CountedDIB() override { s_live.fetch_sub(1); }

    /// The number of the render that made it (its RenderCall's index).
    int GetId() const { return m_id; }
    static int Live() { return s_live.load(); }

private:
    const int m_id;
    static inline std::atomic<int> s_live{0};
};

/// One call of the test renderer.
struct RenderCall
{
    int page = -1;
    Size size;
    int mode = Color;
    int rotate = 0;
    DisplaySettings settings;
    ThreadPriority priority;
    const DecodedPage* decoded = nullptr; // the decoded page rendered
};

/// A page renderer for workers that records its calls, holds renders of chosen pages until
/// Open, and makes counted bitmaps (or calls RenderPage). Its functions keep a
/// token alive, so the test sees when the workers that got them have been destroyed.
class RenderGate
{
public:
    /// From now on renders call RenderPage instead of making counted bitmaps.
    void RenderForReal()
    {
        std::lock_guard lock(m_lock);
        m_real = true;
    }

    /// Renders of page wait from now on until Open.
    void Hold(int page)
    {
        std::lock_guard lock(m_lock);
        m_held.insert(page);
    }
    /// Lets every held render go on.
    void Open()
    {
        std::lock_guard lock(m_lock);
        m_held.clear();
        m_changed.notify_all();
    }
    /// Whether a render of page is waiting at the gate now.
    bool IsWaiting(int page)
    {
        std::lock_guard lock(m_lock);
        return m_waiting.count(page) != 0;
    }
    std::vector<RenderCall> Calls()
    {
        std::lock_guard lock(m_lock);
        return m_calls;
    }
    int CallsOf(int page)
    {
        int n = 0;
        for (const RenderCall& call : Calls())
            n += call.page == page ? 1 : 0;
        return n;
    }

    /// A renderer for one worker.
    PageRenderFunction Function()
    {
        auto token = std::make_shared<int>(0);
        {
            std::lock_guard lock(m_lock);
            m_tokens.push_back(token);
        }
        return [this, token](int pageNumber, const DecodedPage* page, Size size,
                             const DisplaySettings& settings, int mode, int rotate) {
            return Render(pageNumber, page, size, settings, mode, rotate);
        };
    }
    /// The number of workers given a function that still exist.
    int WorkersAlive()
    {
        std::lock_guard lock(m_lock);
        int n = 0;
        for (const std::weak_ptr<int>& token : m_tokens)
            n += token.expired() ? 0 : 1;
        return n;
    }

private:
    std::unique_ptr<CDIB> Render(int pageNumber, const DecodedPage* page, Size size,
                                 const DisplaySettings& settings, int mode, int rotate)
    {
        int id = 0;
        bool real = false;
        {
            std::unique_lock lock(m_lock);
            id = static_cast<int>(m_calls.size());
            m_calls.push_back({pageNumber, size, mode, rotate, settings,
                               GetThreadPriority(CurrentThreadId()), page});
            m_waiting.insert(pageNumber);
            m_changed.wait(lock, [this, pageNumber] { return m_held.count(pageNumber) == 0; });
            m_waiting.erase(m_waiting.find(pageNumber));
            real = m_real;
        }
        if (real)
            return RenderPage(page, size, settings, mode, rotate);
        if (size.cx < 1 || size.cy < 1)
            return {};
        return std::make_unique<CountedDIB>(size, id);
    }

    bool m_real = false;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::set<int> m_held;
    std::multiset<int> m_waiting;
    std::vector<RenderCall> m_calls;
    std::vector<std::weak_ptr<int>> m_tokens;
};

/// One delivered notification.
struct Note
{
    std::uint32_t code = 0;
    int page = -1;
    int count = 1;                // pages a page-ready note is about
    std::unique_ptr<CDIB> bitmap; // taken over from a bitmap notification
    bool withoutSource = false;
    bool onWorkerThread = false;
};

/// A copy of what a note says; the bitmap stays the note's.
struct NoteView
{
    std::uint32_t code = 0;
    const CDIB* bitmap = nullptr;
};

/// An observer that keeps what workers deliver to it (and deletes the bitmaps with itself).
class RecordingObserver : public Observer
{
public:
    // Called by a worker on its own thread.
    void OnNotification(Observable* source, const Message* message) override
    {
        Note note;
        note.code = message->code;
        if (message->code == NOTE_PAGE_BITMAP || message->code == NOTE_THUMBNAIL_BITMAP) {
            const auto* bitmap = static_cast<const BitmapMsg*>(message);
            note.page = bitmap->page;
            note.bitmap = std::move(bitmap->dib);
        } else if (message->code == NOTE_PAGE_READY) {
            note.page = static_cast<const PageMsg*>(message)->page;
            note.count = static_cast<const PageMsg*>(message)->count;
        }
        note.withoutSource = source == nullptr;
        note.onWorkerThread = QThread::currentThread() != m_ownThread;
        std::lock_guard lock(m_lock);
        m_notes.push_back(std::move(note));
    }

    int Count()
    {
        std::lock_guard lock(m_lock);
        return static_cast<int>(m_notes.size());
    }
    /// Calls f(note) for every note under the lock.
    template <class F> void ForEach(F f)
    {
        std::lock_guard lock(m_lock);
        for (const Note& note : m_notes)
            f(note);
    }
    /// The pages of the notes in the order they came.
    std::vector<int> Pages()
    {
        std::vector<int> pages;
        ForEach([&pages](const Note& note) { pages.push_back(note.page); });
        return pages;
    }
    /// The notes of page in the order they came.
    std::vector<NoteView> NotesOf(int page)
    {
        std::vector<NoteView> notes;
        ForEach([&notes, page](const Note& note) {
            if (note.page == page)
                notes.push_back({note.code, note.bitmap.get()});
        });
        return notes;
    }

private:
    QThread* const m_ownThread = QThread::currentThread();
    std::mutex m_lock;
    std::vector<Note> m_notes;
};

/// One result as a ResultReceiver got it on its own thread.
struct Received
{
    QEvent::Type type;
    int page;
    std::unique_ptr<CDIB> bitmap;
    bool onOwnThread;
};

/// The receiving side of a window: its observer interface forwards a worker's results as
/// posted events, its event handler takes them in on its own thread.
class ResultReceiver : public QObject, public Observer
{
public:
    // Called by a worker on its own thread: forward, touch nothing else.
    void OnNotification(Observable*, const Message* message) override
    {
        WorkerResultEvent::Post(this, *message);
    }

    std::vector<Received> received;

protected:
    // Posted results, on the receiver's thread.
    bool event(QEvent* e) override
    {
        WorkerResultEvent* result = WorkerResultEvent::FromEvent(e);
        if (!result)
            return QObject::event(e);
        received.push_back({e->type(), result->GetPage(), result->TakeBitmap(),
                            QThread::currentThread() == thread()});
        return true;
    }
};

/// A document source, the gate its workers render through and the observer they deliver to;
/// at the end every worker started is stopped and waited for until it has deleted itself.
/// Worker is RenderWorker or ThumbnailWorker.
template <class Worker> class WorkerFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        m_gate.Open();
        StopAll();
    }

    void Open(const QString& path)
    {
        m_source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(path));
        ASSERT_TRUE(m_source) << path.toStdString();
    }
    /// A worker of the source delivering to the observer and rendering through the gate;
    /// arguments are the worker's own between the observer and the renderer.
    template <class... Arguments> Worker* Start(Arguments... arguments)
    {
        auto* worker = new Worker(m_source.get(), &m_observer, arguments..., m_gate.Function());
        m_workers.push_back(worker);
        return worker;
    }
    /// Stops every worker and waits until each has deleted itself.
    void StopAll()
    {
        for (Worker* worker : m_workers)
            worker->Stop();
        m_workers.clear();
        EXPECT_TRUE(WaitForWorkers([this] { return m_gate.WorkersAlive() == 0; }));
    }
    bool WaitForNotes(int count)
    {
        return WaitForWorkers([this, count] { return m_observer.Count() >= count; });
    }

    RefPtr<DjVuSource> m_source;
    RenderGate m_gate;
    RecordingObserver m_observer;
    std::vector<Worker*> m_workers;
};

} // namespace test
