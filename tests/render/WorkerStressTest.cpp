// SPDX-License-Identifier: GPL-3.0-or-later
// Many render and thumbnail workers on several documents at once, driven the way views and
// thumbnail panes drive them but at random: refreshes, rejections, pauses, resumes and stops,
// receivers destroyed with results still queued, documents whose last reference is held by
// workers. Run under the address and thread sanitizers, it must report nothing and leak
// nothing; afterwards every worker and every document is gone.
#include "DjVuSource.h"
#include "RefCount.h"
#include "RenderWorker.h"
#include "TestSupport.h"
#include "ThumbnailWorker.h"
#include "WorkerTestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr int kViews = 8;
constexpr int kSteps = 2000;

/// Notes which documents are still alive: each is added when a view opens it and removed by
/// its own farewell, which comes from whichever thread released it last.
class SourceTracker : public Observer
{
public:
    void Track(DjVuSource* source)
    {
        {
            std::lock_guard lock(m_lock);
            m_alive.insert(source);
        }
        source->AddObserver(this);
    }
    // The source's destructor, on the thread that released it last.
    void OnNotification(Observable* source, const Message* message) override
    {
        if (message->code != NOTE_SOURCE_GONE)
            return;
        std::lock_guard lock(m_lock);
        m_alive.erase(source);
    }
    int Alive()
    {
        std::lock_guard lock(m_lock);
        return static_cast<int>(m_alive.size());
    }

private:
    std::mutex m_lock;
    std::set<Observable*> m_alive;
};

/// What one page view with its thumbnails pane holds: its receiver and its three workers.
struct View
{
    std::unique_ptr<test::ResultReceiver> receiver;
    RenderWorker* render = nullptr;
    ThumbnailWorker* visible = nullptr;
    ThumbnailWorker* background = nullptr;
    int pageCount = 0;
};

class WorkerStress : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name :
             {"book.djvu", "book-indirect/index.djvu", "bad-component/index.djvu", "rotated.djvu",
              "compound.djvu", "shared.djvu"})
            m_paths.push_back(test::FixturePath(QString::fromLatin1(name)));
        m_gate.RenderForReal();
    }

    /// Opens a document for a new view; the view's own reference goes at once, so only its
    /// workers keep the document open.
    void OpenView(View& view)
    {
        const QString& path = m_paths[Pick(m_paths.size())];
        RefPtr<DjVuSource> source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(path));
        ASSERT_TRUE(source) << path.toStdString();
        m_tracker.Track(source.get());
        view.receiver = std::make_unique<test::ResultReceiver>();
        view.pageCount = source->GetPageCount();
        view.render = new RenderWorker(source.get(), view.receiver.get(), m_gate.Function());
        view.visible =
            new ThumbnailWorker(source.get(), view.receiver.get(), false, m_gate.Function());
        view.background =
            new ThumbnailWorker(source.get(), view.receiver.get(), true, m_gate.Function());
    }

    /// Stops the view's workers and destroys its receiver with whatever is still queued for it.
    void CloseView(View& view)
    {
        view.render->Stop();
        view.visible->Stop();
        view.background->Stop();
        view.receiver.reset();
        view = View();
    }

    std::size_t Pick(std::size_t n)
    {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
    }
    int Page(const View& view)
    {
        return static_cast<int>(Pick(static_cast<std::size_t>(view.pageCount)));
    }
    Size SmallSize()
    {
        return {static_cast<int>(10 + Pick(110)), static_cast<int>(10 + Pick(110))};
    }
    DisplaySettings Settings()
    {
        DisplaySettings settings;
        settings.adjust = Pick(2) != 0;
        settings.brightness = static_cast<int>(Pick(3)) * 20;
        settings.invert = Pick(4) == 0;
        settings.scaleMethod = static_cast<int>(Pick(2));
        return settings;
    }

    void RefreshPages(View& view)
    {
        RenderWorker& worker = *view.render;
        if (worker.IsPaused() && Pick(2) == 0)
            return;
        worker.Pause();
        worker.ClearQueue();
        for (int n = static_cast<int>(Pick(6)); n >= 0; --n) {
            switch (Pick(4)) {
            case 0:
                worker.AddDecodeJob(Page(view));
                break;
            case 1:
                worker.AddInfoJob(Page(view));
                break;
            case 2:
                worker.AddReleaseJob(Page(view));
                break;
            default:
                worker.AddRenderJob(Page(view), static_cast<int>(Pick(4)), SmallSize(), Settings(),
                                    static_cast<int>(Pick(5)));
                break;
            }
        }
        worker.Resume();
    }

    void RefreshThumbnails(View& view)
    {
        view.visible->ClearQueue();
        view.background->ClearQueue();
        view.visible->Pause();
        view.background->Pause();
        const int rotate = static_cast<int>(Pick(4));
        const DisplaySettings settings = Settings();
        for (int page = view.pageCount - 1; page >= 0; --page)
            view.background->AddJob(page, rotate, settings);
        for (int n = static_cast<int>(Pick(3)); n >= 0; --n)
            view.visible->AddJob(Page(view), rotate, settings);
        view.visible->Resume();
        view.background->Resume();
    }

    void Step(View& view)
    {
        switch (Pick(12)) {
        case 0:
        case 1:
        case 2:
            RefreshPages(view);
            break;
        case 3:
            view.render->RejectCurrentJob();
            RefreshPages(view);
            break;
        case 4:
            view.render->Pause();
            break;
        case 5:
            view.render->Resume();
            break;
        case 6:
        case 7:
            RefreshThumbnails(view);
            break;
        case 8:
            view.visible->RejectCurrentJob();
            view.background->RejectCurrentJob();
            RefreshThumbnails(view);
            break;
        case 9:
            view.visible->Pause();
            view.background->Pause();
            break;
        case 10:
            QCoreApplication::processEvents();
            break;
        default:
            CloseView(view);
            OpenView(view);
            break;
        }
    }

    std::mt19937 m_random{20261222};
    std::vector<QString> m_paths;
    SourceTracker m_tracker;
    test::RenderGate m_gate;
};

TEST_F(WorkerStress, RandomDrivingLeavesNothingBehind)
{
    std::vector<View> views(kViews);
    for (View& view : views)
        OpenView(view);
    for (int step = 0; step < kSteps; ++step) {
        Step(views[Pick(views.size())]);
        // Lets the workers get into their jobs between two operations, as between a user's
        // scroll steps.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    QCoreApplication::processEvents();
    for (View& view : views)
        CloseView(view);

    EXPECT_TRUE(
        test::WaitUntil([this] { return m_gate.WorkersAlive() == 0; }, std::chrono::seconds(240)));
    EXPECT_TRUE(test::WaitForWorkers([this] { return m_tracker.Alive() == 0; }));
    EXPECT_FALSE(m_gate.Calls().empty());
}

} // namespace
