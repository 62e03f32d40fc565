// SPDX-License-Identifier: GPL-3.0-or-later
// Opening very large documents in the page view: books of 15,000 and 1000 pages made by
// make-book.sh beside this file (kept in the working folder as book-15000.djvu and
// book-1000.djvu). For each: the time from opening to the first page bitmap installed, the
// longest stretch the window thread spends without returning to its event loop meanwhile
// (opening itself included), the time until the view knows the size of every page, the mean
// time of one page-step scroll on the window thread, and the peak resident set. The view runs
// offscreen in a 1200 × 900 window at fit page. Run from the build folder:
// bench/LargeDocumentBench (--benchmark_filter=15000 for the long book alone).
//
// Measured on the 15-core development machine under a load of 19-30, RelWithDebInfo build,
// DjVuLibre 3.5.28. 15,000 pages (67 MB): first bitmap 566-594 ms, longest window-thread block
// 454 ms (the first page query of the stream-fed document, inside the library), all sizes known
// after 1.53-1.91 s, peak resident set 134-138 MiB. 1000 pages: first bitmap 31 ms, longest
// block 10-15 ms, all sizes 115-233 ms.
//
// The scroll step, now that a step plans only the pages near the view and those with a bitmap,
// a held decoded page or missing information, and finds pages by bisection (same build and
// machine, three or more runs each): 0.09-0.13 ms at 15,000 pages and 0.06-0.08 ms at 1000
// under a load of 11-18, against 0.70-0.84 and 0.07-0.09 ms before (load 6-7), when it walked
// every page. Later, at a load of 1-9, every step cost more (probably the window thread's
// frees and its wake-ups of the worker): 0.15-0.22 ms and 0.08-0.16 ms, against 1.06-1.27 and
// 0.11-0.12 ms before. Of a step at 15,000 pages, choosing the pages and planning take 0.03
// ms, the queue's clearing (which resets a slot of every page) 0.04 instead of 0.01 at 1000,
// and the bitmaps and decoded pages freed on the window thread most of the rest.
#include "AppSettings.h"
#include "BenchBook.h"
#include "CDIB.h"
#include "CDjVuView.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>
#include <fstream>
#include <string>

namespace {

using bench::IsSharp;
using bench::MemoryMiB;
using bench::OpenView;
using bench::PumpUntil;

/// The longest time the window thread spends between waking in its event loop and waiting
/// there again, while it exists.
class BlockWatch
{
public:
    BlockWatch()
    {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        m_awake = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake,
                                   [this] { m_since.start(); });
        m_blocking = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
            if (m_since.isValid())
                m_longest = std::max(m_longest, m_since.nsecsElapsed());
            m_since.invalidate();
        });
    }
    ~BlockWatch()
    {
        QObject::disconnect(m_awake);
        QObject::disconnect(m_blocking);
    }
    BlockWatch(const BlockWatch&) = delete;
    BlockWatch& operator=(const BlockWatch&) = delete;

    /// Counts a stretch the caller timed itself.
    void Add(qint64 nanoseconds) { m_longest = std::max(m_longest, nanoseconds); }
    double LongestMs() const { return static_cast<double>(m_longest) / 1e6; }

private:
    QMetaObject::Connection m_awake;
    QMetaObject::Connection m_blocking;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

bool AllSizesKnown(const CDjVuView& view)
{
    for (int page = 0; page < view.GetPageCount(); ++page) {
        if (!view.GetPage(page).info.infoLoaded)
            return false;
    }
    return true;
}

void BM_LargeBook(benchmark::State& state, const QString& book)
{
    constexpr int kScrollSteps = 200;
    for (auto _ : state) {
        bench::UseDefaults(ZoomFitPage);
        BlockWatch watch;
        QElapsedTimer timer;
        timer.start();
        OpenView open;
        if (!open.Open(book)) {
            state.SkipWithError("cannot open the book");
            return;
        }
        watch.Add(timer.nsecsElapsed());
        CDjVuView& view = *open.view;
        if (!PumpUntil([&] { return IsSharp(view, 0); }, std::chrono::seconds(60))) {
            state.SkipWithError("no bitmap");
            return;
        }
        const double firstBitmap = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        const double longestBlock = watch.LongestMs();
        if (!PumpUntil([&] { return AllSizesKnown(view); }, std::chrono::seconds(120))) {
            state.SkipWithError("page sizes not all known");
            return;
        }
        const double allSizes = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(firstBitmap / 1e3);

        QScrollBar* bar = view.verticalScrollBar();
        qint64 scrolling = 0;
        int steps = 0;
        for (; steps < kScrollSteps && bar->value() < bar->maximum(); ++steps) {
            QElapsedTimer step;
            step.start();
            view.ScrollToPosition({0, bar->value() + bar->pageStep()});
            scrolling += step.nsecsElapsed();
            QCoreApplication::processEvents();
        }
        state.counters["pages"] = view.GetPageCount();
        state.counters["first_bitmap_ms"] = firstBitmap;
        state.counters["longest_block_ms"] = longestBlock;
        state.counters["all_sizes_ms"] = allSizes;
        state.counters["scroll_step_ms"] =
            steps ? static_cast<double>(scrolling) / 1e6 / steps : 0.0;
        state.counters["peak_rss_MiB"] = MemoryMiB("VmHWM");
        open.Close();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The 1000-page book is the one every view benchmark uses; the long one is made beside it.
    return bench::RunWithBook(argc, argv, [] {
        for (const int pages : {15000, 1000}) {
            const QString book = QStringLiteral("book-%1.djvu").arg(pages);
            if (!bench::MakeBook(book, pages)) {
                std::fprintf(stderr, "cannot make %s\n", qPrintable(book));
                continue;
            }
            benchmark::RegisterBenchmark(("LargeBook/" + std::to_string(pages) + "_pages").c_str(),
                                         BM_LargeBook, book)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
        }
    });
}
