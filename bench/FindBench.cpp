// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of find on the synthetic 1000-page book with its hidden text (BenchBook.h), each
// run on a freshly opened source, match case off: find all for a text on every page ("line
// 50") and for a word on every line ("every", 50 a page) against `djvutxt BOOK | grep -c WORD`
// timed in the same run, with the longest time the event loop waited meanwhile (a 1 ms timer's
// longest gap); the time from a cancel request, posted from another thread while find all
// runs, to its stop; and find next without a match over all pages. The view runs offscreen in
// a 1200 × 900 window at fit width. Run from the build folder: bench/FindBench.
//
// Measured on the 15-core development machine (shared, load average 7-35), release build,
// DjVuLibre 3.5.28, over eight runs: find all "line 50" (1000 matches) 497-659 ms against
// djvutxt | grep's 557-736 ms (0.82-1.08 times); "every" (50,000 matches) 535-697 ms
// (0.86-1.13 times); goal 1.5 times. The event loop's longest wait: 20-22 ms of the window
// thread's own processor time (two slices fall between two ticks of the 1 ms timer; once
// 49 ms), 21-110 ms on the clock, the long ones with the thread waiting for a processor; goal
// 50 ms. Cancel to stop: 5-8 ms on average, 8-20 ms at most. Find next without a match:
// 524-598 ms.
#include "AppSettings.h"
#include "BenchBook.h"
#include "CDjVuView.h"
#include "CommandIds.h"
#include "IFindDialog.h"
#include "ISearchResults.h"
#include "IViewHost.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <memory>
#include <thread>
#include <time.h>

namespace {

using bench::kBook;
using Clock = std::chrono::steady_clock;

/// The find dialog and the results pane as the view sees them: the text, the cancel of the
/// find all in progress, and the number of results.
class BenchHost : public IViewHost, public IFindDialog, public ISearchResults
{
public:
    void AddToHistory(CDjVuView*, bool) override {}
    void AddPageToHistory(CDjVuView*, int) override {}
    void AddBookmarkToHistory(CDjVuView*, const ViewPosition&, bool) override {}
    bool IsActiveView(const CDjVuView*) const override { return true; }
    IFindDialog* GetFindDialog() override { return this; }
    ISearchResults* GetOrCreateSearchResults(bool) override { return this; }

    QString GetFindText() const override { return text; }
    bool IsMatchCase() const override { return false; }
    bool IsDialogVisible() const override { return false; }
    QRect GetFrameRect() const override { return {}; }
    void SetProgressText(const QString&) override {}
    void HideDialog() override {}
    void BeginFindAll(std::function<void()> value) override { cancel = std::move(value); }
    void EndFindAll() override { cancel = {}; }
    void CancelFindAll() override
    {
        if (const std::function<void()> run = std::exchange(cancel, {}))
            run();
    }

    void ClearResults() override { results = 0; }
    void AddResult(const QString&, int, int, int) override { ++results; }

    QString text;
    std::function<void()> cancel;
    int results = 0;
};

/// A view of the book with the bench host, opened afresh.
struct FindView
{
    BenchHost host;
    std::unique_ptr<CDjVuDoc> document;
    std::unique_ptr<CDjVuView> view;

    /// Opens the view looking for text; tells state when it cannot.
    bool Open(benchmark::State& state, const char* text)
    {
        host.text = QString::fromUtf8(text);
        bench::UseDefaults(ZoomFitWidth);
        document = std::make_unique<CDjVuDoc>();
        if (!document->OnOpenDocument(kBook)) {
            state.SkipWithError("cannot open the book");
            return false;
        }
        view = std::make_unique<CDjVuView>(document.get(), nullptr, &host);
        view->resize(1200, 900);
        view->show();
        view->OnInitialUpdate();
        QCoreApplication::processEvents();
        return true;
    }

    ~FindView()
    {
        view.reset();
        document.reset();
        WaitForThreadsEnded();
    }
};

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

/// The window thread's processor time so far.
Clock::duration ThreadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// The longest time between two ticks of a 1 ms timer while it lives, on the clock and in the
/// window thread's own processor time (on a loaded machine the thread also waits for a
/// processor, which the clock counts and the thread's time does not).
class LoopWatch
{
public:
    LoopWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            const Clock::duration busy = ThreadTime();
            m_longest = std::max(m_longest, now - m_last);
            m_longestBusy = std::max(m_longestBusy, busy - m_lastBusy);
            m_last = now;
            m_lastBusy = busy;
        });
        m_last = Clock::now();
        m_lastBusy = ThreadTime();
        m_timer.start();
    }
    double LongestMilliseconds() const { return Seconds(m_longest) * 1000; }
    double LongestBusyMilliseconds() const { return Seconds(m_longestBusy) * 1000; }

private:
    QTimer m_timer;
    Clock::time_point m_last;
    Clock::duration m_lastBusy{};
    Clock::duration m_longest{};
    Clock::duration m_longestBusy{};
};

// Find all for the text, against djvutxt | grep -c for the word as it is printed.
void BM_FindAll(benchmark::State& state, const char* text, const char* printed)
{
    double ours = 0;
    double tool = 0;
    double gap = 0;
    double busyGap = 0;
    for (auto _ : state) {
        int results = 0;
        double seconds = -1;
        {
            FindView find;
            if (!find.Open(state, text))
                return;
            const LoopWatch watch;
            const Clock::time_point start = Clock::now();
            find.view->OnCommand(ID_FIND_ALL);
            if (bench::PumpUntil([&find] { return !find.view->IsFindAllRunning(); },
                                 std::chrono::minutes(2)))
                seconds = Seconds(Clock::now() - start);
            gap = std::max(gap, watch.LongestMilliseconds());
            busyGap = std::max(busyGap, watch.LongestBusyMilliseconds());
            results = find.host.results;
        }
        QProcess grep;
        const Clock::time_point start = Clock::now();
        grep.start(QStringLiteral("sh"),
                   {QStringLiteral("-c"), QStringLiteral("djvutxt \"$0\" | grep -c \"$1\""), kBook,
                    QString::fromUtf8(printed)});
        grep.waitForFinished(120000);
        const double grepSeconds = Seconds(Clock::now() - start);
        if (seconds < 0 || results == 0) {
            state.SkipWithError("find all found nothing");
            return;
        }
        state.SetIterationTime(seconds);
        ours += seconds;
        tool += grepSeconds;
        state.counters["matches"] = results;
        state.counters["grep_lines"] = grep.readAllStandardOutput().trimmed().toDouble();
    }
    state.counters["djvutxt_grep_s"] = tool / static_cast<double>(state.iterations());
    state.counters["ratio_to_djvutxt_grep"] = ours / tool;
    state.counters["longest_loop_wait_ms"] = gap;
    state.counters["longest_loop_wait_cpu_ms"] = busyGap;
}

// The time from a cancel request, posted from another thread, to the stop of find all.
void BM_CancelFindAll(benchmark::State& state)
{
    double longest = 0;
    for (auto _ : state) {
        FindView find;
        if (!find.Open(state, "every"))
            return;
        find.view->OnCommand(ID_FIND_ALL);
        QObject receiver;
        std::atomic<Clock::rep> requested{0};
        Clock::duration latency{};
        std::thread requester([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            requested = Clock::now().time_since_epoch().count();
            QMetaObject::invokeMethod(
                &receiver,
                [&] {
                    find.host.CancelFindAll();
                    latency = Clock::now() - Clock::time_point(Clock::duration(requested.load()));
                },
                Qt::QueuedConnection);
        });
        const bool stopped = bench::PumpUntil(
            [&] { return requested.load() != 0 && !find.view->IsFindAllRunning(); },
            std::chrono::minutes(1));
        requester.join();
        QCoreApplication::processEvents();
        if (!stopped || find.host.results == 0) {
            state.SkipWithError("find all ended before the cancel");
            return;
        }
        state.SetIterationTime(Seconds(latency));
        longest = std::max(longest, Seconds(latency) * 1000);
    }
    state.counters["longest_ms"] = longest;
}

// Find next for a text that no page holds, from the first page to the last.
void BM_FindNextWithoutAMatch(benchmark::State& state)
{
    for (auto _ : state) {
        FindView find;
        if (!find.Open(state, "no such words"))
            return;
        const Clock::time_point start = Clock::now();
        find.view->OnCommand(ID_FIND_NEXT);
        state.SetIterationTime(Seconds(Clock::now() - start));
    }
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithBook(argc, argv, [] {
        benchmark::RegisterBenchmark("Find/FindAll/every_page", BM_FindAll, "line 50", "line 50")
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
        benchmark::RegisterBenchmark("Find/FindAll/every_line", BM_FindAll, "every", "Every")
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
        benchmark::RegisterBenchmark("Find/CancelFindAll", BM_CancelFindAll)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(10);
        benchmark::RegisterBenchmark("Find/FindNextWithoutAMatch", BM_FindNextWithoutAMatch)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
    });
}
