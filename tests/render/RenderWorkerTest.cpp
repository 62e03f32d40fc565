// SPDX-License-Identifier: GPL-3.0-or-later
// The render thread: job kinds and their notifications, the newest-first queue with one job
// per page, the job being done, rejection, pausing, stopping and failed pages.
#include "RenderWorker.h"

#include "DjVuSource.h"
#include "RefCount.h"
#include "TestSupport.h"
#include "WorkerTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

using test::CountedDIB;
using test::Note;
using test::RenderCall;

constexpr Size kSize{50, 70};

class RenderWorkerTest : public test::WorkerFixture<RenderWorker>
{
protected:
    void SetUp() override { Open(test::FixturePath(QStringLiteral("book.djvu"))); }

    bool WaitForPageReady(int page)
    {
        return test::WaitForWorkers([this, page] {
            bool found = false;
            m_observer.ForEach([&](const Note& note) {
                found = found || (note.code == NOTE_PAGE_READY && note.page == page);
            });
            return found;
        });
    }
    std::vector<test::NoteView> NotesOf(int page) { return m_observer.NotesOf(page); }
};

TEST_F(RenderWorkerTest, TakesTheNewestJobFirstAndNotifiesEachKind)
{
    RenderWorker* worker = Start();
    worker->Pause();
    worker->AddInfoJob(0);
    worker->AddDecodeJob(1);
    worker->AddRenderJob(2, 0, kSize, {}, Color);
    worker->AddRenderJob(3, 0, {0, 70}, {}, Color); // nothing to render at an empty size
    worker->Resume();
    ASSERT_TRUE(WaitForNotes(4));

    EXPECT_EQ(m_observer.Pages(), (std::vector<int>{3, 2, 1, 0}));
    std::vector<std::uint32_t> codes;
    m_observer.ForEach([&codes](const Note& note) {
        codes.push_back(note.code);
        EXPECT_TRUE(note.withoutSource);
        EXPECT_TRUE(note.onWorkerThread);
        if (note.page == 2) {
            ASSERT_TRUE(note.bitmap);
            EXPECT_EQ(note.bitmap->GetWidth(), kSize.cx);
            EXPECT_EQ(note.bitmap->GetHeight(), kSize.cy);
            // Made for drawing on the worker thread, not on the view's.
            EXPECT_FALSE(note.bitmap->GetDisplayImage().isNull());
        } else {
            EXPECT_FALSE(note.bitmap) << note.page;
        }
    });
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{NOTE_PAGE_BITMAP, NOTE_PAGE_BITMAP,
                                                 NOTE_PAGE_READY, NOTE_PAGE_READY}));

    const std::vector<RenderCall> calls = m_gate.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].page, 2);
    EXPECT_EQ(calls[0].size, kSize);
    EXPECT_EQ(calls[0].priority, ThreadPriority::BelowNormal());

    // Decoded pages stay cached for the view; the information job decodes nothing.
    EXPECT_FALSE(m_source->HoldsDecodedPage(0, &m_observer));
    for (int page : {1, 2, 3})
        EXPECT_TRUE(m_source->HoldsDecodedPage(page, &m_observer)) << page;

    // A release drops the hold and notifies nothing; the information job queued before it is
    // done after it and tells when it is over.
    worker->Pause();
    worker->AddInfoJob(4);
    worker->AddReleaseJob(1);
    worker->Resume();
    ASSERT_TRUE(WaitForPageReady(4));
    EXPECT_EQ(m_observer.Count(), 5);
    EXPECT_FALSE(m_source->HoldsDecodedPage(1, &m_observer));
    EXPECT_TRUE(m_source->HoldsDecodedPage(2, &m_observer));
}

// Page information is read a block at a time: the job for a page reads the pages after it to the
// end of its block, and one note says so; a decode stays a note of its own page.
TEST_F(RenderWorkerTest, AnInformationJobReadsTheRestOfItsBlockAndSaysSoOnce)
{
    const int count = m_source->GetPageCount();
    ASSERT_LT(count, kInfoBlockPages);
    EXPECT_EQ(InfoBlockEnd(2, count), count);
    EXPECT_EQ(InfoBlockEnd(kInfoBlockPages - 1, 10 * kInfoBlockPages), kInfoBlockPages);
    EXPECT_EQ(InfoBlockEnd(kInfoBlockPages, 10 * kInfoBlockPages), 2 * kInfoBlockPages);

    RenderWorker* worker = Start();
    worker->Pause();
    worker->AddInfoJob(2);
    worker->AddDecodeJob(0);
    worker->Resume();
    ASSERT_TRUE(WaitForNotes(2));
    std::vector<std::pair<int, int>> notes; // page, count
    m_observer.ForEach([&](const Note& note) {
        EXPECT_EQ(note.code, NOTE_PAGE_READY);
        notes.emplace_back(note.page, note.count);
    });
    EXPECT_EQ(notes, (std::vector<std::pair<int, int>>{{0, 1}, {2, count - 2}}));
}

/// A second request for page 4 while its render is under way, and how many renders of it it
/// should cost.
struct SecondRequest
{
    const char* name;
    std::function<void(RenderWorker&)> add;
    int renders;
    bool pageReady; // whether it ends with NOTE_PAGE_READY for the page
};

void PrintTo(const SecondRequest& request, std::ostream* os)
{
    *os << request.name;
}

DisplaySettings Brightness(bool adjust, int brightness)
{
    DisplaySettings settings;
    settings.adjust = adjust;
    settings.brightness = brightness;
    return settings;
}

class RequestWhileRendering : public RenderWorkerTest,
                              public ::testing::WithParamInterface<SecondRequest>
{
};

TEST_P(RequestWhileRendering, QueuesOnlyWhatIsNotBeingMadeAlready)
{
    RenderWorker* worker = Start();
    m_gate.Hold(4);
    worker->AddRenderJob(4, 0, kSize, {}, Color);
    ASSERT_TRUE(test::WaitForWorkers([this] { return m_gate.IsWaiting(4); }));

    // The view refreshes twice with the same pages, the least urgent job first.
    for (int refresh = 0; refresh < 2; ++refresh) {
        worker->Pause();
        worker->ClearQueue();
        worker->AddInfoJob(0);
        worker->AddRenderJob(3, 0, kSize, {}, Color);
        GetParam().add(*worker);
        worker->Resume();
    }
    m_gate.Open();
    ASSERT_TRUE(WaitForPageReady(0));

    EXPECT_EQ(m_gate.CallsOf(4), GetParam().renders);
    EXPECT_EQ(m_gate.CallsOf(3), 1);
    int bitmaps = 0;
    int ready = 0;
    for (const test::NoteView& note : NotesOf(4)) {
        bitmaps += note.code == NOTE_PAGE_BITMAP ? 1 : 0;
        ready += note.code == NOTE_PAGE_READY ? 1 : 0;
    }
    EXPECT_EQ(bitmaps, GetParam().renders);
    EXPECT_EQ(ready, GetParam().pageReady ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    RenderWorker, RequestWhileRendering,
    ::testing::Values(
        SecondRequest{"SameJob", [](RenderWorker& w) { w.AddRenderJob(4, 0, kSize, {}, Color); }, 1,
                      false},
        SecondRequest{
            "BrightnessBehindAClearedAdjustFlag",
            [](RenderWorker& w) { w.AddRenderJob(4, 0, kSize, Brightness(false, 50), Color); }, 1,
            false},
        SecondRequest{
            "AdjustedBrightness",
            [](RenderWorker& w) { w.AddRenderJob(4, 0, kSize, Brightness(true, 50), Color); }, 2,
            false},
        SecondRequest{"AnotherSize",
                      [](RenderWorker& w) {
                          w.AddRenderJob(4, 0, {60, 84}, {}, Color);
                      },
                      2, false},
        SecondRequest{"AnotherRotation",
                      [](RenderWorker& w) {
                          w.AddRenderJob(4, 1, {70, 50}, {}, Color);
                      },
                      2, false},
        SecondRequest{"AnotherDisplayMode",
                      [](RenderWorker& w) { w.AddRenderJob(4, 0, kSize, {}, BlackAndWhite); }, 2,
                      false},
        SecondRequest{"DecodeJob", [](RenderWorker& w) { w.AddDecodeJob(4); }, 1, true}),
    [](const ::testing::TestParamInfo<SecondRequest>& info) { return info.param.name; });

/// Two jobs for one page queued one after the other, and what the page gets.
struct Replacement
{
    const char* name;
    int first;
    int second;
    std::vector<std::uint32_t> codes; // the page's notifications
    int renders;
};

void PrintTo(const Replacement& replacement, std::ostream* os)
{
    *os << replacement.name;
}

void AddJobOfType(RenderWorker& worker, int type, int page)
{
    switch (type) {
    case RenderWorker::RenderJob:
        worker.AddRenderJob(page, 0, kSize, {}, Color);
        break;
    case RenderWorker::DecodeJob:
        worker.AddDecodeJob(page);
        break;
    case RenderWorker::InfoJob:
        worker.AddInfoJob(page);
        break;
    default:
        worker.AddReleaseJob(page);
        break;
    }
}

class NewestJobForAPage : public RenderWorkerTest, public ::testing::WithParamInterface<Replacement>
{
};

TEST_P(NewestJobForAPage, ReplacesTheQueuedOne)
{
    RenderWorker* worker = Start();
    worker->Pause();
    worker->AddInfoJob(0); // the least urgent: done last
    AddJobOfType(*worker, GetParam().first, 2);
    AddJobOfType(*worker, GetParam().second, 2);
    worker->Resume();
    ASSERT_TRUE(WaitForPageReady(0));

    std::vector<std::uint32_t> codes;
    for (const test::NoteView& note : NotesOf(2))
        codes.push_back(note.code);
    EXPECT_EQ(codes, GetParam().codes);
    EXPECT_EQ(m_gate.CallsOf(2), GetParam().renders);
}

INSTANTIATE_TEST_SUITE_P(
    RenderWorker, NewestJobForAPage,
    ::testing::Values(
        Replacement{"DecodeAfterRender",
                    RenderWorker::RenderJob,
                    RenderWorker::DecodeJob,
                    {NOTE_PAGE_READY},
                    0},
        Replacement{"RenderAfterDecode",
                    RenderWorker::DecodeJob,
                    RenderWorker::RenderJob,
                    {NOTE_PAGE_BITMAP},
                    1},
        Replacement{"ReleaseAfterRender", RenderWorker::RenderJob, RenderWorker::ReleaseJob, {}, 0},
        Replacement{"RenderAfterRender",
                    RenderWorker::RenderJob,
                    RenderWorker::RenderJob,
                    {NOTE_PAGE_BITMAP},
                    1}),
    [](const ::testing::TestParamInfo<Replacement>& info) { return info.param.name; });

TEST_F(RenderWorkerTest, ADisplayModeChangeWhilePageThreeRendersDeletesThatBitmap)
{
    RenderWorker* worker = Start();
    m_gate.Hold(3);
    worker->AddRenderJob(3, 0, kSize, {}, Color);
    ASSERT_TRUE(test::WaitForWorkers([this] { return m_gate.IsWaiting(3); }));

    // What the view does when the display mode changes: reject, then refresh.
    worker->RejectCurrentJob();
    worker->Pause();
    worker->ClearQueue();
    worker->AddRenderJob(3, 0, kSize, {}, BlackAndWhite);
    worker->Resume();
    m_gate.Open();
    ASSERT_TRUE(WaitForNotes(1));
    ASSERT_TRUE(test::WaitForWorkers([this] { return m_gate.Calls().size() == 2; }));

    const std::vector<RenderCall> calls = m_gate.Calls();
    EXPECT_EQ(calls[0].mode, Color);
    EXPECT_EQ(calls[1].mode, BlackAndWhite);
    const std::vector<test::NoteView> notes = NotesOf(3);
    ASSERT_EQ(notes.size(), 1u);
    ASSERT_TRUE(notes[0].bitmap);
    EXPECT_EQ(static_cast<const CountedDIB&>(*notes[0].bitmap).GetId(), 1);
    // The colour bitmap was deleted by the worker; only the delivered one is left.
    EXPECT_EQ(CountedDIB::Live(), 1);
}

TEST_F(RenderWorkerTest, StopDuringARenderDeliversNothingAndLetsEverythingGo)
{
    RenderWorker* worker = Start();
    worker->AddDecodeJob(0);
    ASSERT_TRUE(WaitForPageReady(0));
    EXPECT_EQ(m_source->GetRefCount(), 2);

    m_gate.Hold(1);
    worker->AddRenderJob(1, 0, kSize, {}, Color);
    ASSERT_TRUE(test::WaitForWorkers([this] { return m_gate.IsWaiting(1); }));
    worker->AddRenderJob(2, 0, kSize, {}, Color);

    worker->Stop();
    m_workers.clear();
    m_gate.Open();
    ASSERT_TRUE(test::WaitForWorkers([this] { return m_gate.WorkersAlive() == 0; }));

    EXPECT_EQ(m_observer.Count(), 1); // the decode before Stop
    EXPECT_EQ(CountedDIB::Live(), 0);
    EXPECT_EQ(m_gate.CallsOf(2), 0);
    for (int page = 0; page < m_source->GetPageCount(); ++page)
        EXPECT_FALSE(m_source->HoldsDecodedPage(page, &m_observer)) << page;
    EXPECT_EQ(m_source->GetRefCount(), 1);
}

TEST_F(RenderWorkerTest, APageThatFailsToDecodeComesWithoutABitmapAndIsAskedForAgain)
{
    Open(test::FixturePath(QStringLiteral("bad-component/index.djvu")));
    RenderWorker* worker = Start();
    worker->Pause();
    worker->AddRenderJob(1, 0, kSize, {}, Color);
    worker->AddRenderJob(2, 0, kSize, {}, Color); // its page file is not a DjVu file
    worker->Resume();
    ASSERT_TRUE(WaitForNotes(2));
    worker->AddRenderJob(2, 0, kSize, {}, Color);
    ASSERT_TRUE(WaitForNotes(3));

    EXPECT_EQ(m_observer.Pages(), (std::vector<int>{2, 1, 2}));
    for (const test::NoteView& note : NotesOf(2)) {
        EXPECT_EQ(note.code, NOTE_PAGE_BITMAP);
        EXPECT_FALSE(note.bitmap);
    }
    ASSERT_EQ(NotesOf(1).size(), 1u);
    EXPECT_TRUE(NotesOf(1)[0].bitmap);
    EXPECT_EQ(m_gate.CallsOf(2), 0);
}

TEST_F(RenderWorkerTest, APausedWorkerQueuesButRendersNothingUntilResume)
{
    RenderWorker* worker = Start();
    // The job after the one being done has woken the thread already when the pause comes.
    m_gate.Hold(4);
    worker->AddRenderJob(4, 0, kSize, {}, Color);
    ASSERT_TRUE(test::WaitForWorkers([this] { return m_gate.IsWaiting(4); }));
    worker->AddRenderJob(3, 0, kSize, {}, Color);
    worker->Pause();
    EXPECT_TRUE(worker->IsPaused());
    worker->AddRenderJob(0, 0, kSize, {}, Color);
    worker->AddRenderJob(1, 0, kSize, {}, Color);
    m_gate.Open();
    ASSERT_TRUE(WaitForNotes(1));
    // Nothing else may happen while paused: give the thread time to misbehave.
    EXPECT_FALSE(
        test::WaitUntil([this] { return m_observer.Count() > 1; }, std::chrono::milliseconds(200)));
    EXPECT_EQ(m_gate.Calls().size(), 1u);

    worker->Resume();
    EXPECT_FALSE(worker->IsPaused());
    ASSERT_TRUE(WaitForNotes(4));
    EXPECT_EQ(m_observer.Pages(), (std::vector<int>{4, 1, 0, 3}));
}

TEST_F(RenderWorkerTest, ClearedReleasesAreCarriedOutForPagesTheRefreshDoesNotWant)
{
    // While the user keeps scrolling, every refresh clears the queue before the worker reaches
    // the least urgent jobs, its releases. They are not lost: once the refresh is over, the
    // pages it asked for nothing but a release are let go; a page it wants again keeps its
    // decoded image.
    const struct
    {
        const char* name;
        std::function<void(RenderWorker&, int)> refresh; // what the refresh asks for the page
        bool kept;
    } cases[] = {
        {"nothing", [](RenderWorker&, int) {}, false},
        {"a release again", [](RenderWorker& w, int page) { w.AddReleaseJob(page); }, false},
        {"a decode", [](RenderWorker& w, int page) { w.AddDecodeJob(page); }, true},
        {"a render", [](RenderWorker& w, int page) { w.AddRenderJob(page, 0, kSize, {}, Color); },
         true},
    };
    RenderWorker* worker = Start();
    for (int page = 1; page <= 4; ++page)
        worker->AddDecodeJob(page);
    for (int page = 1; page <= 4; ++page)
        ASSERT_TRUE(WaitForPageReady(page));
    std::shared_ptr<DecodedPage> decoded[5];
    for (int page = 1; page <= 4; ++page) {
        ASSERT_TRUE(m_source->HoldsDecodedPage(page, &m_observer));
        decoded[page] = m_source->GetPage(page, nullptr); // the cached image
    }

    // A refresh lets pages 1 to 4 go; the next one comes before the worker gets to it.
    worker->Pause();
    for (int page = 1; page <= 4; ++page)
        worker->AddReleaseJob(page);
    worker->ClearQueue();
    for (int page = 1; page <= 4; ++page)
        cases[page - 1].refresh(*worker, page);
    // Until the refresh is over, nothing is let go.
    for (int page = 1; page <= 4; ++page)
        EXPECT_TRUE(m_source->HoldsDecodedPage(page, &m_observer)) << cases[page - 1].name;
    worker->Resume();
    for (int page = 1; page <= 4; ++page)
        EXPECT_EQ(m_source->HoldsDecodedPage(page, &m_observer), cases[page - 1].kept)
            << cases[page - 1].name;

    // The page rendered again was not decoded again.
    ASSERT_TRUE(WaitForNotes(4 + 2));
    const std::vector<RenderCall> calls = m_gate.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].decoded, decoded[4].get());

    // Outside a pause, clearing the queue lets its releases go at once.
    m_gate.Hold(2);
    worker->AddRenderJob(2, 0, kSize, {}, Color);
    ASSERT_TRUE(test::WaitForWorkers([this] { return m_gate.IsWaiting(2); }));
    worker->AddReleaseJob(3);
    worker->ClearQueue();
    EXPECT_FALSE(m_source->HoldsDecodedPage(3, &m_observer));
    m_gate.Open();
}

} // namespace
