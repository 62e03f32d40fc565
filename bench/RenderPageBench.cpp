// SPDX-License-Identifier: GPL-3.0-or-later
// RenderPage against the bare library render into a plain buffer, for the same decoded page and
// size: screen-size and thumbnail-size requests of a colour and a bilevel page of DjVuLibre's
// own documents. Prints the time ratio of each pair at the end; the goal is at most 1.05.
//
// Measured on the 15-core development machine, DjVuLibre 3.5.28, release build, load about 7:
// bare / RenderPage / with the display image, median ms (ratios): colour screen 53.2 / 51.9 /
// 55.1 (0.975, 1.036); colour thumbnail 1.85 / 1.86 / 1.86 (1.007, 1.007); bilevel screen
// 8.21 / 8.48 / 9.19 (1.033, 1.120); bilevel thumbnail 1.00 / 1.00 / 1.00 (1.002, 1.007). The
// display image of a bilevel screen page is a 32-bit copy of 8.5 MB, written at memory speed
// (0.7 ms); an 8-bit display image sharing the bitmap's rows would cost nothing here, but Qt
// then converts every pixel at every repaint: 0.73 ms for a 1200 x 900 view (1.10 ms for
// bottom-up rows, drawn flipped) against 0.10 ms from the 32-bit copy, on the window thread.
// The copy stays. (RelWithDebInfo build at a load of 20: bilevel screen 1.072, 1.177.)
#include "DecodedPage.h"
#include "DjVuLibrary.h"
#include "DjVuSource.h"
#include "PageRenderer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <libdjvu/ddjvuapi.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kDocumentFolder[] = "/usr/share/doc/libdjvulibre-dev/";

struct Case
{
    std::string name;
    const char* document;
    int page;       // 0-based
    bool thumbnail; // fitted into 128 × 128, else to a width of 1280 (a screen-size request)
};

/// A decoded page kept for the whole run, with the size of the request.
struct Subject
{
    RefPtr<DjVuSource> source;
    std::shared_ptr<DecodedPage> page;
    Size size;
};

Subject Prepare(const Case& c)
{
    Subject subject;
    subject.source = RefPtr<DjVuSource>::Adopt(
        DjVuSource::Open(QString::fromLatin1(kDocumentFolder) + QLatin1String(c.document)));
    if (!subject.source)
        return subject;
    subject.page = subject.source->GetPage(c.page, nullptr);
    if (!subject.page)
        return subject;
    const Size full = PageDisplaySize(*subject.page, 0);
    const double scale =
        c.thumbnail ? std::min(128.0 / full.cx, 128.0 / full.cy) : 1280.0 / full.cx;
    subject.size = {std::max(1, static_cast<int>(std::lround(full.cx * scale))),
                    std::max(1, static_cast<int>(std::lround(full.cy * scale)))};
    return subject;
}

/// RenderPage once; with displayImage also the display image that the view's render thread
/// builds before handing the bitmap on (thumbnails and exports do without).
bool RenderOnce(const Subject& subject, bool displayImage)
{
    auto dib = RenderPage(subject.page.get(), subject.size, {}, Color, 0);
    if (!dib || !dib->HasBitmap())
        return false;
    if (displayImage)
        dib->UpdateDisplayImage();
    benchmark::DoNotOptimize(dib->GetBits());
    return true;
}

/// The library alone: the same mode and format as RenderPage picks (bilevel pages in grey,
/// everything else in blue-green-red), into a fresh plain buffer.
bool BareOnce(const Subject& subject, const ddjvu_format_t* format)
{
    const bool bilevel = subject.page->GetType() == DecodedPage::Type::Bitonal;
    const unsigned long rowSize = ((bilevel ? 1 : 3) * subject.size.cx + 3) & ~3;
    ddjvu_rect_t rect{0, 0, static_cast<unsigned>(subject.size.cx),
                      static_cast<unsigned>(subject.size.cy)};
    std::unique_ptr<char[]> buffer(new char[rowSize * subject.size.cy]);
    const int rendered = ddjvu_page_render(subject.page->Handle(),
                                           bilevel ? DDJVU_RENDER_MASKONLY : DDJVU_RENDER_COLOR,
                                           &rect, &rect, format, rowSize, buffer.get());
    benchmark::DoNotOptimize(buffer.get());
    return rendered != 0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

/// The three ways interleaved, each timed on its own, so that the load of the machine hits
/// them alike; the medians and their ratios are reported as counters.
void PairRun(benchmark::State& state, const Subject& subject)
{
    const bool bilevel = subject.page->GetType() == DecodedPage::Type::Bitonal;
    std::unique_ptr<ddjvu_format_t, void (*)(ddjvu_format_t*)> format(
        ddjvu_format_create(bilevel ? DDJVU_FORMAT_GREY8 : DDJVU_FORMAT_BGR24, 0, nullptr),
        ddjvu_format_release);
    ddjvu_format_set_row_order(format.get(), 0);
    std::vector<double> times[3];
    auto timed = [](const auto& run) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = run();
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        return ok ? elapsed.count() : -1.0;
    };
    int round = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            const int which = (round + k) % 3;
            const double ms = timed([&] {
                return which == 0 ? BareOnce(subject, format.get())
                                  : RenderOnce(subject, which == 2);
            });
            if (ms < 0) {
                state.SkipWithError("nothing was rendered");
                return;
            }
            times[which].push_back(ms);
        }
        ++round;
    }
    const double bare = Median(times[0]);
    state.counters["bare_ms"] = bare;
    state.counters["render_ms"] = Median(times[1]);
    state.counters["shown_ms"] = Median(times[2]);
    state.counters["ratio"] = Median(times[1]) / bare;
    state.counters["ratio_shown"] = Median(times[2]) / bare;
}

/// The console report, then a table of the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_runs.push_back(run);
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nMedian time per render and ratio to the bare ddjvu_page_render "
                    "(goal: at most 1.05)\n");
        std::printf("  %-20s %10s %12s %8s %22s %8s\n", "", "bare ms", "RenderPage", "ratio",
                    "+ display image ms", "ratio");
        for (const Run& run : m_runs) {
            auto value = [&](const char* name) { return run.counters.at(name).value; };
            std::printf("  %-20s %10.3f %12.3f %8.3f %22.3f %8.3f\n",
                        run.run_name.function_name.substr(5).c_str(), value("bare_ms"),
                        value("render_ms"), value("ratio"), value("shown_ms"),
                        value("ratio_shown"));
        }
    }

private:
    std::vector<Run> m_runs;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    DjVuLibrary::Initialize();
    benchmark::Initialize(&argc, argv);
    const Case cases[] = {
        {"colour-screen", "lizard2007.djvu", 0, false},
        {"colour-thumbnail", "lizard2007.djvu", 0, true},
        {"bilevel-screen", "djvulibre-book-en.djvu", 10, false},
        {"bilevel-thumbnail", "djvulibre-book-en.djvu", 10, true},
    };
    std::vector<Subject> subjects;
    subjects.reserve(std::size(cases));
    for (const Case& c : cases) {
        subjects.push_back(Prepare(c));
        const Subject& subject = subjects.back();
        if (!subject.page) {
            std::fprintf(stderr, "%s: %s not available, skipped\n", c.name.c_str(), c.document);
            continue;
        }
        benchmark::RegisterBenchmark(("Pair/" + c.name).c_str(), PairRun, std::cref(subject))
            ->MinTime(c.thumbnail ? 1.0 : 3.0)
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    subjects.clear();
    DjVuLibrary::Shutdown();
    return 0;
}
