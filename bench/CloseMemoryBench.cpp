// SPDX-License-Identifier: GPL-3.0-or-later
// What closing documents gives back: the 1000-page book is opened in the page view, read from
// its first page through ten screens at fit width with every page on the way made sharp, and
// closed, fifty times in one program (the document source gives the freed memory back to the
// system as it goes). After the last close: the resident set, what the allocator holds (heap and
// mappings) and what of it is still in use, beside the peak resident set while a document was open.
//
// Measured on the 15-core development machine under a load of about 8, RelWithDebInfo build:
// resident set 22.8 MiB before, 31.7-32.0 MiB after the fifty closes (allocator holding 11 MiB
// of address space, 2.3 MiB in use), peak 76-80 MiB, 7.2 s in all. Without the trim when a
// source goes: 42.3-43.0 MiB after (20-21 MiB held), 6.9 s; with a mapping of its own for every
// block of a megabyte and more instead: 30.5 MiB after, but 8.8 s (4.6 s of it in the kernel,
// against 2.4-2.7 s).
#include "BenchBook.h"

#include <QScrollBar>
#include <malloc.h>

namespace {

using bench::IsSharp;
using bench::MemoryMiB;
using bench::OpenView;
using bench::PumpUntil;

constexpr int kRounds = 50;
constexpr int kScreens = 10;

double MiB(std::size_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

bool VisiblePagesSharp(const CDjVuView& view)
{
    const int top = view.GetCurrentPage();
    return IsSharp(view, top) && (top + 1 >= view.GetPageCount() || IsSharp(view, top + 1));
}

void BM_OpenReadClose(benchmark::State& state)
{
    for (auto _ : state) {
        const double before = MemoryMiB("VmRSS");
        for (int round = 0; round < kRounds; ++round) {
            bench::UseDefaults(ZoomFitWidth);
            OpenView open;
            if (!open.Open()) {
                state.SkipWithError("cannot open the book");
                return;
            }
            CDjVuView& view = *open.view;
            for (int screen = 0; screen <= kScreens; ++screen) {
                if (!PumpUntil([&] { return VisiblePagesSharp(view); }, std::chrono::seconds(30))) {
                    state.SkipWithError("pages not rendered");
                    return;
                }
                QScrollBar* bar = view.verticalScrollBar();
                view.ScrollToPosition({0, bar->value() + bar->pageStep()});
            }
            open.Close();
        }
        const struct mallinfo2 info = ::mallinfo2();
        state.counters["rss_before_MiB"] = before;
        state.counters["rss_after_MiB"] = MemoryMiB("VmRSS");
        state.counters["peak_rss_MiB"] = MemoryMiB("VmHWM");
        state.counters["held_MiB"] = MiB(info.arena + info.hblkhd);
        state.counters["in_use_MiB"] = MiB(info.uordblks + info.hblkhd);
    }
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithBook(argc, argv, [] {
        benchmark::RegisterBenchmark("OpenReadClose/50_times", BM_OpenReadClose)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    });
}
