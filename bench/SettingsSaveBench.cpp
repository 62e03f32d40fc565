// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of saving the settings store while reading: a store of 2,000 document records
// (each with a bookmark and a highlight, as earlier runs leave them), one open document whose
// reading position changes before every save. Measured: the debounced save's block of the
// window thread (preparing the changed record; the file is written on the store's writer
// thread) and its time until the file is written, against the save that waits for the file,
// which the window thread runs when a document window closes and at exit. The counter
// max_block_ms is the longest window-thread block over all repetitions. Run from the build
// folder: bench/SettingsSaveBench.
//
// Aim: a debounced save blocks the window thread for less than one frame (16 ms).
// Measured on the 15-core development machine, release build, Qt 6.4.2, ext4, under a load
// average of 10 to 30 from other builds (four runs): debounced save 0.29-0.35 ms of the window
// thread on average, 0.39-0.63 ms at the longest, written 29-52 ms after the call; the save
// that waits 34-39 ms on average, 46-64 ms at the longest. A sync of the whole file on the
// window thread, as before, took 50-160 ms.
#include "AppSettings.h"
#include "BenchMain.h"
#include "DocumentSettings.h"
#include "SettingsFile.h"
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRecords = 2000;
const QString kVersion = QStringLiteral("0.5.r");

QString Key(int index)
{
    return QStringLiteral("%1").arg(index, 32, 16, QLatin1Char('0')).toUpper();
}

/// A record as a reader leaves it: a position, a view, a bookmark and a highlight.
void Fill(DocumentSettings& record, int index)
{
    record.startPage = index % 300;
    record.offset = {index % 17, index % 700};
    record.zoomType = 0;
    record.zoom = 125;
    record.layout = 1;
    Bookmark bookmark;
    bookmark.title = "Chapter " + std::to_string(index % 40) + ": the reader's own mark";
    bookmark.type = Bookmark::View;
    bookmark.page = index % 300;
    record.bookmarks.push_back(bookmark);
    Annotation highlight;
    highlight.comment = "a note on page " + std::to_string(index % 300);
    highlight.rects = {{100, 200, 900, 260}, {100, 270, 600, 330}};
    highlight.UpdateBounds();
    record.pageSettings[index % 300].annotations.push_back(highlight);
}

/// The store of 2,000 records in a temporary folder, read by the program's store as at start,
/// with the first record open.
class Fixture
{
public:
    Fixture()
    {
        SetSettingsFilePath(m_dir.filePath(QStringLiteral("Folioscope.conf")));
        std::vector<std::unique_ptr<DocumentSettings>> records;
        DocumentSettingsList list;
        for (int i = 0; i < kRecords; ++i) {
            records.push_back(std::make_unique<DocumentSettings>());
            Fill(*records.back(), i);
            list.emplace_back(Key(i), records.back().get());
        }
        SettingsStore().SaveSettings(AppSettings(), kVersion, list, {});
        m_store = std::make_unique<SettingsStore>();
        m_store->LoadSettings(m_options, kVersion);
        m_store->LoadDocumentSettings(Key(0), &m_open);
    }
    ~Fixture() { SetSettingsFilePath(QString()); }

    /// The open document's position moves on, as a page turn moves it.
    void TurnPage() { m_open.startPage = (m_open.startPage + 1) % 300; }
    DocumentSettingsList Open() { return {{Key(0), &m_open}}; }

    QTemporaryDir m_dir;
    AppSettings m_options;
    DocumentSettings m_open;
    std::unique_ptr<SettingsStore> m_store;
};

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Per iteration: the window thread's part of the debounced save (manual time); the time until
// the file is written is the counter written_ms.
void BM_DebouncedSave(benchmark::State& state)
{
    Fixture fixture;
    double longest = 0;
    double written = 0;
    for (auto _ : state) {
        fixture.TurnPage();
        const Clock::time_point start = Clock::now();
        const bool started =
            fixture.m_store->SaveSettingsInBackground(fixture.m_options, kVersion, fixture.Open());
        const Clock::time_point returned = Clock::now();
        while (fixture.m_store->IsWritingInBackground())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!started)
            state.SkipWithError("nothing was saved");
        const double block = Milliseconds(returned - start);
        longest = std::max(longest, block);
        written += Milliseconds(Clock::now() - start);
        state.SetIterationTime(block / 1000.0);
    }
    state.counters["max_block_ms"] = longest;
    state.counters["written_ms"] = benchmark::Counter(written, benchmark::Counter::kAvgIterations);
}

// Per iteration: the save that waits for the file, as at window close and exit.
void BM_WaitingSave(benchmark::State& state)
{
    Fixture fixture;
    double longest = 0;
    for (auto _ : state) {
        fixture.TurnPage();
        const Clock::time_point start = Clock::now();
        fixture.m_store->SaveSettings(fixture.m_options, kVersion, fixture.Open(), {});
        const double block = Milliseconds(Clock::now() - start);
        longest = std::max(longest, block);
        state.SetIterationTime(block / 1000.0);
    }
    state.counters["max_block_ms"] = longest;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("Settings/DebouncedSave/2000_records", BM_DebouncedSave)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(40);
    benchmark::RegisterBenchmark("Settings/WaitingSave/2000_records", BM_WaitingSave)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(40);
    return bench::RunBenchmarks(argc, argv);
}
