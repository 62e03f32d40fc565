// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnail threads: fitting pages into the thumbnail box, the newest-first queue that
// takes a page more than once, the job being done, rejection, priorities and stopping.
#include "ThumbnailWorker.h"

#include "DecodeWatcher.h"
#include "DecodedPage.h"
#include "DjVuSource.h"
#include "Event.h"
#include "RefCount.h"
#include "TestSupport.h"
#include "ThreadPriority.h"
#include "WorkerTestSupport.h"

#include <QDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

using test::CountedDIB;
using test::Note;
using test::RenderCall;

constexpr Size kBox{100, 110};

struct Fit
{
    int width;
    int height;
    int rotation;
    Size expected;
};

TEST(ThumbnailWorker, FitsPagesIntoTheBoxKeepingTheirAspectInIntegers)
{
    const Fit cases[] = {
        {2550, 3300, 0, {85, 110}}, // portrait: the height fills the box
        {3300, 2550, 0, {100, 77}}, // landscape: the width fills it
        {2550, 3300, 1, {100, 77}}, // a quarter turn exchanges the sides
        {3300, 2550, 3, {85, 110}},
        {2550, 3300, 2, {85, 110}},  // a half turn does not
        {1000, 1100, 0, {100, 110}}, // exactly the box's shape
        {5000, 1, 0, {100, 0}},      // too thin to show: RenderPage makes nothing of it
        {0, 100, 0, {}},
        {100, 0, 1, {}},
    };
    for (const Fit& c : cases)
        EXPECT_EQ(ThumbnailWorker::FitThumbnail(c.width, c.height, c.rotation, kBox), c.expected)
            << c.width << " x " << c.height << " turned " << c.rotation;
}

using ThumbnailWorkerTest = test::WorkerFixture<ThumbnailWorker>;

class RealThumbnails : public ThumbnailWorkerTest
{
protected:
    void SetUp() override { m_gate.RenderForReal(); }
};

TEST_F(ThumbnailWorkerTest, RendersFittedColourThumbnailsNewestFirst)
{
    Open(test::FixturePath(QStringLiteral("book.djvu"))); // 500 x 700 pages
    ThumbnailWorker* worker = Start(false);
    DisplaySettings inverted;
    inverted.invert = true;
    worker->Pause();
    worker->AddJob(0, 0, inverted);
    worker->AddJob(1, 1, {});
    worker->AddJob(1, 1, {}); // queued twice while nothing is being done
    worker->Resume();
    ASSERT_TRUE(WaitForNotes(3));

    EXPECT_EQ(m_observer.Pages(), (std::vector<int>{1, 1, 0}));
    m_observer.ForEach([](const Note& note) {
        EXPECT_EQ(note.code, NOTE_THUMBNAIL_BITMAP);
        EXPECT_TRUE(note.withoutSource);
        EXPECT_TRUE(note.onWorkerThread);
        EXPECT_TRUE(note.bitmap);
    });
    const std::vector<RenderCall> calls = m_gate.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].size, (Size{100, 71})); // turned: 700 x 500
    EXPECT_EQ(calls[0].rotate, 1);
    EXPECT_EQ(calls[2].size, (Size{78, 110}));
    EXPECT_EQ(calls[2].settings, inverted);
    for (const RenderCall& call : calls) {
        EXPECT_EQ(call.mode, Color);
        EXPECT_EQ(call.priority, ThreadPriority::BelowNormal());
    }
    // Thumbnails keep no decoded page in the source.
    for (int page : {0, 1})
        EXPECT_FALSE(m_source->HoldsDecodedPage(page, &m_observer));
}

TEST_F(ThumbnailWorkerTest, AJobEqualToTheOneBeingDoneIsNotQueued)
{
    Open(test::FixturePath(QStringLiteral("book.djvu")));
    ThumbnailWorker* worker = Start(false);
    m_gate.Hold(2);
    worker->AddJob(2, 0, {});
    ASSERT_TRUE(test::WaitForWorkers([this] { return m_gate.IsWaiting(2); }));
    DisplaySettings storedBrightness;
    storedBrightness.brightness = 40; // behind a cleared adjust flag: equal settings
    worker->AddJob(2, 0, storedBrightness);
    worker->AddJob(2, 1, {}); // another rotation is another thumbnail
    m_gate.Open();
    ASSERT_TRUE(WaitForNotes(2));

    const std::vector<RenderCall> calls = m_gate.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rotate, 0);
    EXPECT_EQ(calls[1].rotate, 1);
}

TEST_F(ThumbnailWorkerTest, ARejectedThumbnailIsDeletedNeverDelivered)
{
    Open(test::FixturePath(QStringLiteral("book.djvu")));
    ThumbnailWorker* worker = Start(false);
    m_gate.Hold(0);
    worker->AddJob(0, 0, {});
    ASSERT_TRUE(test::WaitForWorkers([this] { return m_gate.IsWaiting(0); }));
    worker->RejectCurrentJob();
    worker->AddJob(3, 0, {});
    m_gate.Open();
    ASSERT_TRUE(WaitForNotes(1));
    ASSERT_TRUE(test::WaitForWorkers([this] { return m_gate.Calls().size() == 2; }));

    EXPECT_EQ(m_observer.Pages(), (std::vector<int>{3}));
    EXPECT_EQ(CountedDIB::Live(), 1);
}

TEST_F(ThumbnailWorkerTest, StopDuringARenderDeliversNothingAndLetsTheSourceGo)
{
    Open(test::FixturePath(QStringLiteral("book.djvu")));
    ThumbnailWorker* worker = Start(true);
    m_gate.Hold(4);
    worker->AddJob(4, 0, {});
    ASSERT_TRUE(test::WaitForWorkers([this] { return m_gate.IsWaiting(4); }));
    worker->AddJob(3, 0, {});
    EXPECT_EQ(m_source->GetRefCount(), 2);

    worker->Stop();
    m_workers.clear();
    m_gate.Open();
    ASSERT_TRUE(test::WaitForWorkers([this] { return m_gate.WorkersAlive() == 0; }));

    EXPECT_EQ(m_observer.Count(), 0);
    EXPECT_EQ(CountedDIB::Live(), 0);
    EXPECT_EQ(m_gate.CallsOf(3), 0);
    EXPECT_EQ(m_source->GetRefCount(), 1);
    // The background worker ran at idle priority.
    const std::vector<RenderCall> calls = m_gate.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].priority, ThreadPriority::Idle());
}

TEST_F(RealThumbnails, RotatedPagesAreFittedWithTheirSidesExchanged)
{
    // A 600 x 400 page whose own orientation is a quarter turn; the user's rotation adds.
    Open(test::FixturePath(QStringLiteral("rotated.djvu")));
    ThumbnailWorker* worker = Start(false);
    worker->AddJob(0, 0, {});
    ASSERT_TRUE(WaitForNotes(1));
    worker->AddJob(0, 1, {});
    ASSERT_TRUE(WaitForNotes(2));

    std::vector<Size> sizes;
    m_observer.ForEach([&sizes](const Note& note) {
        ASSERT_TRUE(note.bitmap);
        sizes.push_back({note.bitmap->GetWidth(), note.bitmap->GetHeight()});
    });
    EXPECT_EQ(sizes, (std::vector<Size>{{73, 110}, {100, 66}}));
}

TEST_F(RealThumbnails, APageThatFailsToDecodeComesWithoutABitmap)
{
    Open(test::FixturePath(QStringLiteral("bad-component/index.djvu")));
    ThumbnailWorker* worker = Start(false);
    worker->AddJob(2, 0, {});
    ASSERT_TRUE(WaitForNotes(1));
    m_observer.ForEach([](const Note& note) {
        EXPECT_EQ(note.code, NOTE_THUMBNAIL_BITMAP);
        EXPECT_EQ(note.page, 2);
        EXPECT_FALSE(note.bitmap);
    });
    EXPECT_TRUE(m_gate.Calls().empty());
}

/// Every thread of the program, and every thread started from now on, runs on the processor
/// the calling thread runs on now.
void RunOnOneProcessor()
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(::sched_getcpu(), &one);
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs)) {
        bool number = false;
        const int tid = task.toInt(&number);
        if (number)
            ::sched_setaffinity(tid, sizeof one, &one);
    }
}

using BackgroundDecode = ThumbnailWorkerTest;

TEST_F(BackgroundDecode, AWaitForAPageTheBackgroundWorkerDecodesIsNoLongerThanADecode)
{
    // A measurement under load: other programs on the same processor can stretch one run,
    // and DjVuLibre now and then answers a page from its own cache at once, before the wait
    // can begin. The fault this guards against (a wait a hundred times a decode) fails every
    // run, so three tries are given.
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    for (int attempt = 0; attempt < 3 && !result; ++attempt)
        result = test::RunAsOrdinaryUser(
            QStringLiteral("BackgroundDecode.DISABLED_UnderLoadAsAnOrdinaryUser"));
    EXPECT_TRUE(result);
}

// This thread stands for the window thread; one busy thread of normal priority shares the
// processor with the program.
TEST_F(BackgroundDecode, DISABLED_UnderLoadAsAnOrdinaryUser)
{
    using Clock = std::chrono::steady_clock;
    Open(test::FixturePath(QStringLiteral("large.djvu"))); // one 4000 x 4000 photo page
    RunOnOneProcessor();
    std::atomic<bool> busy{true};
    std::thread competitor([&busy] {
        while (busy.load(std::memory_order_relaxed)) {
        }
    });
    const auto decodeTime = [this] {
        const Clock::time_point start = Clock::now();
        EXPECT_TRUE(m_source->GetPage(0, nullptr)); // nothing keeps it: decoded each time
        return Clock::now() - start;
    };
    std::vector<Clock::duration> alone{decodeTime(), decodeTime(), decodeTime()};
    std::sort(alone.begin(), alone.end());

    // Set when a thread other than this one starts decoding.
    Event started{Event::Mode::ManualReset};
    const test::DecodeWatcher watcher([&started, self = CurrentThreadId()] {
        if (CurrentThreadId() != self)
            started.Set();
    });
    ThumbnailWorker* worker = Start(true);
    worker->AddJob(0, 0, {});
    ASSERT_TRUE(started.WaitFor(std::chrono::seconds(60)));
    const Clock::time_point start = Clock::now();
    const std::shared_ptr<DecodedPage> page = m_source->GetPage(0, nullptr);
    const Clock::duration waited = Clock::now() - start;
    ASSERT_TRUE(test::WaitForWorkers([this] { return m_gate.Calls().size() == 1; }));
    StopAll();
    busy = false;
    competitor.join();

    const auto ms = [](Clock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    std::printf("decode alone %lld ms, wait for the background worker's decode %lld ms\n",
                static_cast<long long>(ms(alone[1])), static_cast<long long>(ms(waited)));
    // The wait was for the worker's decode, and the worker rendered at idle priority.
    const RenderCall call = m_gate.Calls().front();
    EXPECT_EQ(call.decoded, page.get());
    EXPECT_EQ(call.priority, ThreadPriority::Idle());
    EXPECT_LT(waited, 4 * alone[1] + std::chrono::milliseconds(200));
}

} // namespace
