// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the document source: opening a document, reading the information of every
// page (with and without text and annotations), decoding pages, the memory a stream-fed
// document costs, and how soon damaged or bogus files are answered. Run from the build folder:
// bench/DocumentSourceBench.
//
// Figures of the damaged and bogus files (release build, shared machine under a load of about
// 60): Damaged/damaged-dictionary.djvu, opening and every question about both pages, 0.5-0.7 s
// (DjVuLibre's own failing decodes; ddjvu needs 0.4 s on the file), where it hung for ever
// before; Damaged/form-past-end.djvu 14-32 ms; Refused/zeros-2GiB 0.01 ms (13.7 s and 2.1 GB
// when the whole file was fed); Memory/bilevel-padded-to-2GiB: 7-21 KiB after opening and
// 50-340 KiB with every page decoded (2.1 GB when the zeros were fed).
#include "DecodedPage.h"
#include "DjVuLibrary.h"
#include "DjVuSource.h"
#include "RefCount.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

using SourcePtr = RefPtr<DjVuSource>;

SourcePtr Open(const QString& path)
{
    return SourcePtr::Adopt(DjVuSource::Open(path));
}

// Heap memory in use by this process (every thread's arenas) in KiB.
double HeapKiB()
{
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
}

// Opening a document, or refusing a file (expected false), which happens on its first bytes
// however large it is.
void BM_Open(benchmark::State& state, const QString& path, bool expected)
{
    for (auto _ : state) {
        SourcePtr source = Open(path);
        if (bool(source) != expected) {
            state.SkipWithError(expected ? "cannot open" : "opened");
            return;
        }
        benchmark::DoNotOptimize(source);
    }
}

// A fresh source each time, since page information is kept once read; the opening is not timed.
void BM_PageInfoAllPages(benchmark::State& state, const QString& path, bool textAndAnnotations)
{
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SourcePtr source = Open(path);
        state.ResumeTiming();
        if (!source) {
            state.SkipWithError("cannot open");
            return;
        }
        pages = source->GetPageCount();
        for (int page = 0; page < pages; ++page)
            benchmark::DoNotOptimize(
                source->GetPageInfo(page, textAndAnnotations, textAndAnnotations));
        state.PauseTiming();
        source = SourcePtr();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    // Seconds per page.
    state.counters["per_page"] = benchmark::Counter(
        pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Decoding without a cache owner decodes anew on every request.
void BM_DecodePage(benchmark::State& state, const QString& path, int page)
{
    SourcePtr source = Open(path);
    if (!source || page >= source->GetPageCount()) {
        state.SkipWithError("cannot open");
        return;
    }
    for (auto _ : state) {
        std::shared_ptr<DecodedPage> image = source->GetPage(page, nullptr);
        if (!image) {
            state.SkipWithError("decode failed");
            return;
        }
        benchmark::DoNotOptimize(image->Handle());
    }
}

void BM_DecodeAllPages(benchmark::State& state, const QString& path)
{
    SourcePtr source = Open(path);
    if (!source) {
        state.SkipWithError("cannot open");
        return;
    }
    for (auto _ : state) {
        for (int page = 0; page < source->GetPageCount(); ++page)
            benchmark::DoNotOptimize(source->GetPage(page, nullptr));
    }
    state.counters["pages"] = source->GetPageCount();
}

// What an open document costs in memory: the stream-fed data, the page records with text and
// annotations of every page, and whatever the library keeps after every page was decoded once.
void BM_Memory(benchmark::State& state, const QString& path)
{
    const double fileKiB = static_cast<double>(QFileInfo(path).size()) / 1024.0;
    double opened = 0, withRecords = 0, afterDecodes = 0, released = 0;
    for (auto _ : state) {
        const double before = HeapKiB();
        SourcePtr source = Open(path);
        if (!source) {
            state.SkipWithError("cannot open");
            return;
        }
        opened = HeapKiB() - before;
        for (int page = 0; page < source->GetPageCount(); ++page)
            source->GetPageInfo(page, true, true);
        withRecords = HeapKiB() - before;
        for (int page = 0; page < source->GetPageCount(); ++page)
            source->GetPage(page, nullptr);
        afterDecodes = HeapKiB() - before;
        source = SourcePtr();
        released = HeapKiB() - before;
    }
    state.counters["file_KiB"] = fileKiB;
    state.counters["open_KiB"] = opened;
    state.counters["records_KiB"] = withRecords;
    state.counters["decoded_KiB"] = afterDecodes;
    state.counters["released_KiB"] = released;
}

// A damaged document: opening it and getting an answer about every page (information, text,
// annotations, the decoded image), where the library by itself answers some questions with
// "not yet" for ever.
void BM_DamagedDocument(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        SourcePtr source = Open(path);
        if (!source) {
            state.SkipWithError("cannot open");
            return;
        }
        for (int page = 0; page < source->GetPageCount(); ++page) {
            benchmark::DoNotOptimize(source->GetPageInfo(page, true, true));
            benchmark::DoNotOptimize(source->GetPage(page, nullptr));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    DjVuLibrary::Initialize();
    std::vector<QString> documents;
    for (const char* name :
         {"djvulibre-book-en.djvu", "djvulibre-book-ru.djvu", "djvu3spec.djvu"}) {
        const QString path =
            QStringLiteral("/usr/share/doc/libdjvulibre-dev/") + QString::fromLatin1(name);
        if (QFileInfo::exists(path))
            documents.push_back(path);
    }
    if (documents.empty())
        documents.push_back(QStringLiteral(FOLIOSCOPE_FIXTURE_DIR "/book.djvu"));

    for (const QString& path : documents) {
        const std::string name = QFileInfo(path).fileName().toStdString();
        benchmark::RegisterBenchmark(("Open/" + name).c_str(), BM_Open, path, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PageInfoAllPages/" + name).c_str(), BM_PageInfoAllPages,
                                     path, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PageInfoTextAnnotationsAllPages/" + name).c_str(),
                                     BM_PageInfoAllPages, path, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("DecodeFirstPage/" + name).c_str(), BM_DecodePage, path, 0)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("DecodeAllPages/" + name).c_str(), BM_DecodeAllPages, path)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Memory/" + name).c_str(), BM_Memory, path)->Iterations(1);
    }
    // A valid page followed by zeros to 2 GiB, and 2 GiB of zeros (both sparse files).
    QTemporaryDir dir;
    const QString padded = dir.filePath(QStringLiteral("padded.djvu"));
    const QString zeros = dir.filePath(QStringLiteral("zeros.djvu"));
    QFile::copy(QStringLiteral(FOLIOSCOPE_FIXTURE_DIR "/bilevel.djvu"), padded);
    QFile(padded).resize(qint64(2) << 30);
    QFile zerosFile(zeros);
    if (zerosFile.open(QIODevice::WriteOnly))
        zerosFile.resize(qint64(2) << 30);
    benchmark::RegisterBenchmark("Memory/bilevel-padded-to-2GiB", BM_Memory, padded)->Iterations(1);
    benchmark::RegisterBenchmark("Refused/zeros-2GiB", BM_Open, zeros, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Damaged/damaged-dictionary.djvu", BM_DamagedDocument,
                                 QStringLiteral(FOLIOSCOPE_FIXTURE_DIR "/damaged-dictionary.djvu"))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Damaged/form-past-end.djvu", BM_DamagedDocument,
                                 QStringLiteral(FOLIOSCOPE_FIXTURE_DIR "/form-past-end.djvu"))
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
