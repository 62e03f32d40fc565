// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the thumbnails pane on the synthetic 1000-page book (BenchBook.h): a page view
// (1200 × 900, continuous at fit width) and a thumbnails pane beside it (230 × 900), both
// offscreen, the view scrolled one page step every 100 ms. With "gen-all-thumbs" on the run
// lasts until every page has its picture: the time to all 1000 done, the pictures per second
// (items_per_second); with it off it lasts as many steps. Both report the time of a scroll
// step until the view's visible pages are sharp (mean and longest), the event loop's longest
// stall (a 1 ms timer's longest gap, on the clock and in the window thread's processor time)
// and the resident set before, at its peak and at the end. The bare run is one
// ThumbnailWorker alone making all 1000 pictures, the pace the pane is measured against. Run
// from the build folder: bench/ThumbnailsBench (each run on its own gives its own peak:
// --benchmark_filter=gen_all/1).
//
// Measured on the shared 15-core development machine (load 12-20), release build, DjVuLibre
// 3.5.28, bilevel pages of 2550 × 3300 (pictures of 85 × 110, 27.4 KB each), two runs:
// - bare worker: 315 and 253 pictures per second;
// - pane with "gen-all-thumbs": all 1000 done in 3.1 and 4.7 s, 323 and 213 per second (1.02
//   and 0.84 × the bare worker of the same run); a step to sharp pages 1.1-1.2 ms on average,
//   18-23 ms at the longest; longest stall 15-16 ms (14-15 ms of processor time); resident set
//   49-50 MiB before, 110-111 MiB at the peak and at the end;
// - pane without it (31 and 100 steps): a step 0.7-2.2 ms on average, 18-52 ms at the longest;
//   longest stall 16-33 ms (11-16 ms of processor time); 49-58 MiB before, 85-88 MiB at the
//   end. The view's own scrolling grows the set by about 36 MiB, so the 1000 pictures add
//   about 25 MiB: their compact copies, no decoded page kept.
#include "AppSettings.h"
#include "BenchBook.h"
#include "CThumbnailsView.h"
#include "DjVuSource.h"
#include "LoopWatch.h"
#include "Observer.h"
#include "ThumbnailWorker.h"
#include "WorkerResultEvent.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

using bench::MemoryMiB;
using bench::PumpUntil;

constexpr int kStepMilliseconds = 100;

int DonePictures(const CThumbnailsView& pane)
{
    int done = 0;
    for (int page = 0; page < pane.GetPageCount(); ++page)
        done += pane.GetEntry(page).done ? 1 : 0;
    return done;
}

// The view and the pane together, scrolled a page step every 100 ms; with state.range(0) the
// pane makes every picture and the run ends when all are done, otherwise after as many steps
// as the last run with generation took (or 100).
void BM_PaneWhileScrolling(benchmark::State& state)
{
    static int stepsOfGeneration = 100;
    const bool generateAll = state.range(0) != 0;
    for (auto _ : state) {
        bench::UseDefaults(ZoomFitWidth);
        GetAppSettings().genAllThumbs = generateAll;
        bench::OpenView open;
        if (!open.Open()) {
            state.SkipWithError("cannot open the book");
            return;
        }
        CDjVuView& view = *open.view;
        PumpUntil([&] { return bench::IsSharp(view, 0); }, std::chrono::seconds(30));
        const double before = MemoryMiB("VmRSS");
        bench::ResetPeakMemory();

        auto pane = std::make_unique<CThumbnailsView>(view.GetSource(), nullptr);
        pane->resize(230, 900);
        pane->show();
        pane->OnInitialUpdate();
        view.AddObserver(pane.get());
        pane->AddObserver(&view);
        QElapsedTimer timer;
        timer.start();
        view.Notify(DocumentMsg(NOTE_VIEW_READY, open.document.get()));

        bench::LoopWatch watch;
        QScrollBar* bar = view.verticalScrollBar();
        int steps = 0;
        int late = 0;
        double stepTotal = 0;
        double stepLongest = 0;
        double allDone = 0;
        const int pages = pane->GetPageCount();
        while (generateAll ? DonePictures(*pane) < pages : steps < stepsOfGeneration) {
            if (timer.elapsed() > 600000)
                break;
            QElapsedTimer step;
            step.start();
            if (bar->value() >= bar->maximum())
                view.ScrollToPosition({0, 0});
            else
                view.ScrollToPosition({0, bar->value() + bar->pageStep()});
            ++steps;
            if (!PumpUntil([&] { return bench::VisiblePagesSharp(view); },
                           std::chrono::seconds(10)))
                ++late;
            const double sharp = static_cast<double>(step.nsecsElapsed()) * 1e-6;
            stepTotal += sharp;
            stepLongest = std::max(stepLongest, sharp);
            PumpUntil(
                [&] {
                    if (generateAll && allDone == 0 && DonePictures(*pane) == pages)
                        allDone = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
                    return step.elapsed() >= kStepMilliseconds;
                },
                std::chrono::milliseconds(kStepMilliseconds + 50));
        }
        if (generateAll) {
            if (allDone == 0)
                allDone = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
            stepsOfGeneration = steps;
            state.counters["all_done_s"] = allDone;
            state.SetItemsProcessed(state.items_processed() + pages);
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
        state.counters["done"] = DonePictures(*pane);
        state.counters["steps"] = steps;
        state.counters["late_steps"] = late;
        state.counters["step_to_sharp_ms"] = steps > 0 ? stepTotal / steps : 0;
        state.counters["longest_step_ms"] = stepLongest;
        state.counters["longest_stall_ms"] = watch.LongestMilliseconds();
        state.counters["longest_busy_stall_ms"] = watch.LongestBusyMilliseconds();
        state.counters["rss_before_MiB"] = before;
        state.counters["peak_rss_MiB"] = MemoryMiB("VmHWM");
        state.counters["rss_after_MiB"] = MemoryMiB("VmRSS");
        view.RemoveObserver(pane.get());
        pane.reset();
        open.Close();
    }
}

/// Counts the pictures a worker delivers, on the worker's thread.
class PictureCounter : public Observer
{
public:
    void OnNotification(Observable*, const Message*) override { count.fetch_add(1); }
    std::atomic<int> count{0};
};

// One ThumbnailWorker alone making the pictures of every page, in page order.
void BM_BareWorker(benchmark::State& state)
{
    for (auto _ : state) {
        bench::UseDefaults(ZoomFitWidth);
        RefPtr<DjVuSource> source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(bench::kBook));
        if (!source) {
            state.SkipWithError("cannot open the book");
            return;
        }
        PictureCounter counter;
        QElapsedTimer timer;
        timer.start();
        auto* worker = new ThumbnailWorker(source.get(), &counter, false);
        worker->SetThumbnailSize(kThumbnailBox);
        DisplaySettings settings;
        worker->Pause();
        for (int page = source->GetPageCount() - 1; page >= 0; --page)
            worker->AddJob(page, 0, settings);
        worker->Resume();
        const int pages = source->GetPageCount();
        PumpUntil([&] { return counter.count.load() >= pages; }, std::chrono::seconds(600));
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
        state.SetItemsProcessed(state.items_processed() + pages);
        worker->Stop();
        source = {};
        WaitForThreadsEnded();
    }
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithBook(argc, argv, [] {
        benchmark::RegisterBenchmark("Thumbnails/BareWorker/1000_pages", BM_BareWorker)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark("Thumbnails/PaneWhileScrolling/1000_pages/gen_all",
                                     BM_PaneWhileScrolling)
            ->Arg(1)
            ->Arg(0)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    });
}
