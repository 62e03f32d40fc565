// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the exports on the synthetic 1000-page book with its hidden text (BenchBook.h):
// folioscope-export text writing the whole text against DjVuLibre's djvutxt writing it in the
// same run (both as programs, start-up included); the text export of the document commands on a
// freshly opened document (every page's text read, joined and written); and exporting one
// full-size page (2550 × 3300) as the page view does it: decode, render at full size, reduce
// the colours, write the BMP; the book's page is bilevel, lizard2007's first page compound. Run
// from the build folder: bench/ExportBench.
//
// Measured on the 15-core development machine (shared, load average 57-72), release build,
// DjVuLibre 3.5.28, 3.7 MB of text: folioscope-export text 547-1425 ms against djvutxt's
// 681-1901 ms in the same runs (0.71-0.82 times; the goal is at most 1.5); the text export in
// the program 431-468 ms. A full-size page (2550 × 3300): the bilevel one 37-46 ms (1-bit BMP of
// 1 MB), the compound one 172 ms in colour (24-bit, 25 MB) and 57 ms in black and white.
#include "BenchBook.h"
#include "CDIB.h"
#include "DecodedPage.h"
#include "DjVuSource.h"
#include "PageRenderer.h"
#include "TextExtraction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using bench::kBook;

/// Runs program with args to its end; the seconds it took, or -1 when it failed.
double RunSeconds(const QString& program, const QStringList& args)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return static_cast<double>(timer.nsecsElapsed()) * 1e-9;
}

void BM_TextToolAgainstDjvutxt(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.txt"));
    const QString theirs = dir.filePath(QStringLiteral("djvutxt.txt"));
    double tool = 0;
    double reference = 0;
    for (auto _ : state) {
        const double seconds = RunSeconds(QStringLiteral(FOLIOSCOPE_EXPORT_TOOL),
                                          {QStringLiteral("text"), kBook, ours});
        const double djvutxt = RunSeconds(QStringLiteral("djvutxt"), {kBook, theirs});
        if (seconds < 0 || djvutxt < 0) {
            state.SkipWithError("a text export failed");
            return;
        }
        state.SetIterationTime(seconds);
        tool += seconds;
        reference += djvutxt;
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(ours).size());
    state.counters["djvutxt_s"] = reference / static_cast<double>(state.iterations());
    state.counters["ratio_to_djvutxt"] = tool / reference;
}

void BM_TextExportOfAFreshDocument(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("text.txt"));
    RefPtr<DjVuSource> source;
    for (auto _ : state) {
        state.PauseTiming();
        source = {};
        source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(kBook));
        state.ResumeTiming();
        if (!source || !SaveTextFile(out, GetPagesText(*source, 0, source->GetPageCount()))) {
            state.SkipWithError("cannot export the text");
            return;
        }
    }
}

// The first page of document; argument: the display mode (0 colour, 1 black and white).
void BM_ExportFullSizePage(benchmark::State& state, const QString& document)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("page.bmp"));
    const auto source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(document));
    int bits = 0;
    for (auto _ : state) {
        const std::shared_ptr<DecodedPage> page = source ? source->GetPage(0, nullptr) : nullptr;
        if (!page) {
            state.SkipWithError("cannot decode the page");
            return;
        }
        std::unique_ptr<CDIB> bitmap =
            RenderPage(page.get(), PageDisplaySize(*page, 0), DisplaySettings{},
                       static_cast<int>(state.range(0)), 0);
        if (std::unique_ptr<CDIB> reduced = bitmap ? bitmap->ReduceColors() : nullptr;
            reduced && reduced->HasBitmap())
            bitmap = std::move(reduced);
        if (!bitmap || !bitmap->Save(out)) {
            state.SkipWithError("cannot export the page");
            return;
        }
        bits = bitmap->GetBitCount();
    }
    state.counters["bits"] = bits;
    state.counters["bytes"] = static_cast<double>(QFileInfo(out).size());
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithBook(argc, argv, [] {
        benchmark::RegisterBenchmark("TextToolAgainstDjvutxt", BM_TextToolAgainstDjvutxt)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark("TextExportOfAFreshDocument", BM_TextExportOfAFreshDocument)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark("ExportFullSizePage/book", BM_ExportFullSizePage, kBook)
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMillisecond);
        // A compound page of the same size, written with 24 bits per pixel in colour.
        const QString lizard = QStringLiteral("/usr/share/doc/libdjvulibre-dev/lizard2007.djvu");
        if (QFileInfo::exists(lizard))
            benchmark::RegisterBenchmark("ExportFullSizePage/lizard2007", BM_ExportFullSizePage,
                                         lizard)
                ->Arg(0)
                ->Arg(1)
                ->Unit(benchmark::kMillisecond);
    });
}
