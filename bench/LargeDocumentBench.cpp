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
// Measured on the 15-core development machine, DjVuLibre 3.5.28, RelWithDebInfo build, four runs
// at a load of 1.5-3 (the release build gives the same within the spread). 15,000 pages (67 MB):
// first bitmap 64-78 ms, longest window-thread block 42-55 ms (the opening itself: mostly the
// library's reading of the directory, 22-25 ms after our own, which runs meanwhile), all sizes
// known after 0.26-0.32 s, a scroll step 0.11-0.15 ms, peak resident set 128-131 MiB. 1000
// pages: 17-19 ms, 7-9 ms, 70-83 ms, 0.08-0.12 ms.
//
// Before (load 19-30): 15,000 pages 566-594 ms, 454 ms (the library's first page-information
// query of the stream-fed document, which sets a trigger for every component), 1.53-1.91 s,
// 0.80-0.87 ms, 134-138 MiB; 1000 pages 31 ms, 10-15 ms, 115-233 ms, 0.06-0.07 ms. Page sizes
// now come from each page's INFO chunk, read by us in blocks of 128 pages a job; the rest of
// the bundle is fed once the library has read its directory; a scroll step plans only the pages
// near the view and those with a bitmap, a held decoded page or missing information, and finds
// pages by bisection (at a load of 11-18 a step took 0.09-0.13 ms at 15,000 pages against
// 0.70-0.84 ms before; at 1-9, 0.15-0.22 against 1.06-1.27, before the queue's clearing stopped
// resetting a slot for every page). Of a step at 15,000 pages, choosing the pages and planning
// take 0.03 ms; most of the rest is the bitmaps and decoded pages freed on the window thread.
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
