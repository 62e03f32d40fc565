// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the page view on the synthetic 1000-page book (BenchBook.h): the time from
// opening the document to the first page bitmap installed in a new view; the peak memory
// while a continuous view at fit width is scrolled from the top to the bottom, one page step
// at a time, each step waiting for the visible pages to be sharp, without a pause and with a
// reader's pause of 100 ms; and the decodes of each page while the view goes back and forth
// between pages 0 and 10. The view runs offscreen in a 1200 × 900 window, on a screen of
// device pixel ratio 1 and, for the first bitmap and the scroll without a pause, of ratio 2.
// Run from the build folder: bench/ViewBench (each scroll run on its own,
// --benchmark_filter=pause_ms/ratio/0/1, /0/2 or /100/1, gives peak figures of its own).
//
// Measured on the 15-core development machine, release build, DjVuLibre 3.5.28, bilevel pages
// of 2550 × 3300 at 300 dpi shown 1174 × 1519: opening to the first bitmap 22-26 ms; scrolling
// 2260 steps, resident set 47 MiB before, peak 108-119 MiB without a pause (17 s) while the
// refresh of every step cleared the queue before the worker reached the releases of far pages
// (220 to 970 decoded pages held at the end); since clearing the queue carries out its
// releases, peak 87 MiB without a pause (17 s, 8 decoded pages held at the end) and peak
// 78 MiB with the pause (229 s; 8 decoded pages held at the end, 2 bitmaps). Since the
// releases that a refresh clears are carried out only for pages it does not want again, and
// the workers decode at normal priority: without a pause peak 83-85 MiB (13-15 s, 8 decoded
// pages held at the end; 81-86 MiB in the same runs before). Back and forth between pages 0
// and 10, ten times: 16-20 decodes, each visible page decoded once a visit (at fit width the
// decode-ahead range of ten window heights is about six pages, so the worker lets go of the
// other place's pages and reaches those releases before the view comes back); 15 before.
//
// At device pixel ratio 2 beside ratio 1 (two offscreen screens; the layout is the same, the
// bitmaps have four times the pixels: 2348 × 3038 for 1174 × 1519), measured with a load
// average of 57-76 on the machine: opening to the first bitmap 64-93 ms at ratio 1, 105-121 ms
// at ratio 2; scrolling without a pause 22 s and peak 80 MiB (49 MiB before) at ratio 1,
// 52-78 s and peak 213-232 MiB (88-98 MiB before) at ratio 2, no late steps at either, 2
// bitmaps and 8 decoded pages held at the end at both.
#include "AppSettings.h"
#include "BenchBook.h"
#include "CDIB.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "DjVuLibrary.h"
#include "DjVuSource.h"
#include "OffscreenScreens.h"
#include "ThreadCounter.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

using bench::IsSharp;
using bench::MemoryMiB;
using bench::OpenView;
using bench::PumpUntil;
using bench::ResetPeakMemory;
using bench::UseDefaults;

/// Two offscreen screens, of device pixel ratios 1 and 2, unless another platform is asked
/// for. Call before the application object exists.
void UseScreensOfBothRatios()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const QString platform = test::WriteScreensOfRatiosOneAndTwo(
        QDir::temp().filePath(QStringLiteral("folioscope-viewbench-screens.json")), 1600, 1000);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", QFile::encodeName(platform));
}

/// The screen of device pixel ratio ratio, or none (with the benchmark skipped).
QScreen* ScreenOfRatio(int ratio, benchmark::State& state)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->devicePixelRatio() == ratio)
            return screen;
    }
    state.SkipWithError("no screen of that device pixel ratio");
    return nullptr;
}

/// Whether every page in the view's window has its sharp bitmap.
bool VisiblePagesSharp(const CDjVuView& view)
{
    const int top = view.GetScrollPosition().y;
    const int bottom = top + view.GetClientSize().cy;
    for (int page = view.GetTopPage(top); page < view.GetPageCount(); ++page) {
        const ViewPage& record = view.GetPage(page);
        if (record.cell.top >= bottom)
            break;
        if (!IsSharp(view, page))
            return false;
    }
    return true;
}

/// Opens the book in a new view at zoomType and waits until page 0 is sharp; false, with the
/// benchmark skipped, when the book does not open.
bool OpenAtTheFirstPage(OpenView& open, benchmark::State& state, int zoomType)
{
    UseDefaults(zoomType);
    if (!open.Open()) {
        state.SkipWithError("cannot open the book");
        return false;
    }
    PumpUntil([&] { return IsSharp(*open.view, 0); }, std::chrono::seconds(30));
    return true;
}

// Opening the book in a new view on a screen of device pixel ratio state.range(0) until page
// 0's bitmap is installed.
void BM_OpenToFirstBitmap(benchmark::State& state)
{
    UseDefaults(ZoomFitPage);
    QScreen* screen = ScreenOfRatio(static_cast<int>(state.range(0)), state);
    if (!screen)
        return;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        OpenView open;
        open.screen = screen;
        if (!open.Open()) {
            state.SkipWithError("cannot open the book");
            return;
        }
        if (!PumpUntil([&] { return IsSharp(*open.view, 0); }, std::chrono::seconds(30))) {
            state.SkipWithError("no bitmap");
            return;
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
        state.counters["bitmap_width"] = open.view->GetSharpSize(0).cx;
        open.Close();
    }
}

// Scrolling from the top to the bottom at fit width, a page step at a time, pausing
// state.range(0) milliseconds after each step once the visible pages are sharp, on a screen
// of device pixel ratio state.range(1).
void BM_ScrollTopToBottom(benchmark::State& state)
{
    const int pause = static_cast<int>(state.range(0));
    QScreen* screen = ScreenOfRatio(static_cast<int>(state.range(1)), state);
    if (!screen)
        return;
    for (auto _ : state) {
        OpenView open;
        open.screen = screen;
        if (!OpenAtTheFirstPage(open, state, ZoomFitWidth))
            return;
        CDjVuView& view = *open.view;
        const double before = MemoryMiB("VmRSS");
        ResetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        int steps = 0;
        int late = 0;
        QScrollBar* bar = view.verticalScrollBar();
        while (bar->value() < bar->maximum()) {
            view.ScrollToPosition({0, bar->value() + bar->pageStep()});
            ++steps;
            if (!PumpUntil([&] { return VisiblePagesSharp(view); }, std::chrono::seconds(10)))
                ++late;
            // A reader's pause: the worker decodes ahead and lets go of far pages meanwhile.
            if (pause > 0)
                PumpUntil([] { return false; }, std::chrono::milliseconds(pause));
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
        int bitmaps = 0;
        int held = 0;
        for (int page = 0; page < view.GetPageCount(); ++page) {
            bitmaps += view.GetPage(page).bitmap ? 1 : 0;
            held += view.GetSource()->HoldsDecodedPage(page, &view) ? 1 : 0;
        }
        state.counters["bitmaps_at_end"] = bitmaps;
        state.counters["decoded_pages_held_at_end"] = held;
        state.counters["steps"] = steps;
        state.counters["page_width"] = view.GetPage(0).displaySize.cx;
        state.counters["page_height"] = view.GetPage(0).displaySize.cy;
        state.counters["bitmap_width"] = view.GetSharpSize(0).cx;
        state.counters["late_steps"] = late;
        state.counters["rss_before_MiB"] = before;
        state.counters["peak_rss_MiB"] = MemoryMiB("VmHWM");
        state.counters["rss_after_MiB"] = MemoryMiB("VmRSS");
        open.Close();
    }
}

/// Counts the pages the document source decodes, from its diagnostics ("decoding page N of
/// ..."), while it exists.
class DecodeCounter
{
public:
    DecodeCounter()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("folioscope.document.debug=true"));
        s_counter = this;
        m_previous = qInstallMessageHandler(&DecodeCounter::Handle);
    }
    ~DecodeCounter()
    {
        qInstallMessageHandler(m_previous);
        s_counter = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    DecodeCounter(const DecodeCounter&) = delete;
    DecodeCounter& operator=(const DecodeCounter&) = delete;

    /// Decodes of each page so far.
    std::map<int, int> Counts()
    {
        std::lock_guard lock(m_lock);
        return m_counts;
    }

private:
    // Called on the thread that decodes.
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        static const QString prefix = QStringLiteral("decoding page ");
        if (type != QtDebugMsg || !context.category ||
            std::strcmp(context.category, "folioscope.document") != 0 || !text.startsWith(prefix))
            return;
        const int page = QStringView(text).mid(prefix.size()).split(u' ').front().toInt();
        std::lock_guard lock(s_counter->m_lock);
        ++s_counter->m_counts[page];
    }

    static inline DecodeCounter* s_counter = nullptr;
    QtMessageHandler m_previous = nullptr;
    std::mutex m_lock;
    std::map<int, int> m_counts;
};

// Going back and forth between page 0 and page state.range(0) at fit width ten times, each
// time until the visible pages are sharp, without a pause; counts how often each page is
// decoded and the peak memory. Pages around one place that are beyond the decode-ahead range
// of the other (ten window heights) are let go there and decoded again on the way back.
void BM_BackAndForth(benchmark::State& state)
{
    const int distance = static_cast<int>(state.range(0));
    for (auto _ : state) {
        OpenView open;
        if (!OpenAtTheFirstPage(open, state, ZoomFitWidth))
            return;
        CDjVuView& view = *open.view;
        DecodeCounter counter;
        ResetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        int late = 0;
        for (int jump = 0; jump < 10; ++jump) {
            view.GoToPage(jump % 2 == 0 ? distance : 0);
            if (!PumpUntil([&] { return VisiblePagesSharp(view); }, std::chrono::seconds(10)))
                ++late;
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
        int decodes = 0;
        int most = 0;
        const std::map<int, int> counts = counter.Counts();
        for (const auto& [page, count] : counts) {
            decodes += count;
            most = std::max(most, count);
        }
        state.counters["pages_decoded"] = static_cast<double>(counts.size());
        state.counters["decodes"] = decodes;
        state.counters["most_decodes_of_a_page"] = most;
        state.counters["late_jumps"] = late;
        state.counters["peak_rss_MiB"] = MemoryMiB("VmHWM");
        open.Close();
    }
}

} // namespace

int main(int argc, char** argv)
{
    UseScreensOfBothRatios();
    return bench::RunWithBook(argc, argv, [] {
        benchmark::RegisterBenchmark("View/OpenToFirstBitmap/1000_pages/ratio",
                                     BM_OpenToFirstBitmap)
            ->Arg(1)
            ->Arg(2)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(10);
        benchmark::RegisterBenchmark("View/ScrollTopToBottom/1000_pages/pause_ms/ratio",
                                     BM_ScrollTopToBottom)
            ->Args({0, 1})
            ->Args({0, 2})
            ->Args({100, 1})
            ->Unit(benchmark::kSecond)
            ->UseManualTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark("View/BackAndForth/1000_pages/pages", BM_BackAndForth)
            ->Arg(10)
            ->Unit(benchmark::kSecond)
            ->UseManualTime()
            ->Iterations(1);
    });
}
