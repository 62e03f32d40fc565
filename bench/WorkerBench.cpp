// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the workers: thumbnails of every page of a real document with one and with two
// thumbnail workers (each page decoded and rendered into the 100 x 110 box), and thumbnail-size
// renders of pages the render worker already holds decoded. Jobs per second are the
// items_per_second column. Run from the build folder: bench/WorkerBench.
//
// Measured on the 15-core development machine, release build, DjVuLibre 3.5.28 (jobs per second):
// djvulibre-book-en.djvu (57 bilevel pages of 3400 x 4400): thumbnails 123 with one worker, 225
// with two, held pages 456; djvu3spec.djvu (71 pages): thumbnails 80 and 175, held pages 331.
// Decoding is nearly the whole cost of a thumbnail, so a second worker almost doubles the rate.
#include "BitmapMsg.h"
#include "CDIB.h"
#include "DjVuLibrary.h"
#include "DjVuSource.h"
#include "Observer.h"
#include "RefCount.h"
#include "RenderWorker.h"
#include "ThreadCounter.h"
#include "ThumbnailWorker.h"

#include <QFileInfo>
#include <QString>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using SourcePtr = RefPtr<DjVuSource>;

/// Counts the results the workers deliver and lets the benchmark wait for a number of them.
class CountingObserver : public Observer
{
public:
    // Called by the workers on their threads.
    void OnNotification(Observable*, const Message* message) override
    {
        if (message->code == NOTE_PAGE_BITMAP || message->code == NOTE_THUMBNAIL_BITMAP) {
            // The bitmap goes with the message.
            if (!static_cast<const BitmapMsg*>(message)->dib)
                m_failed.fetch_add(1);
        }
        std::lock_guard lock(m_lock);
        ++m_count;
        m_changed.notify_all();
    }
    void WaitFor(int count)
    {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this, count] { return m_count >= count; });
        m_count -= count;
    }
    int Failed() const { return m_failed.load(); }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_count = 0;
    std::atomic<int> m_failed{0};
};

// Every page's thumbnail; the pages are dealt out to the workers in turn.
void BM_Thumbnails(benchmark::State& state, const QString& path, int workerCount)
{
    SourcePtr source = SourcePtr::Adopt(DjVuSource::Open(path));
    if (!source) {
        state.SkipWithError("cannot open");
        return;
    }
    const int pages = source->GetPageCount();
    CountingObserver observer;
    std::vector<ThumbnailWorker*> workers;
    for (int i = 0; i < workerCount; ++i)
        workers.push_back(new ThumbnailWorker(source.get(), &observer, false));
    for (auto _ : state) {
        for (ThumbnailWorker* worker : workers)
            worker->Pause();
        for (int page = pages - 1; page >= 0; --page)
            workers[static_cast<std::size_t>(page % workerCount)]->AddJob(page, 0, {});
        for (ThumbnailWorker* worker : workers)
            worker->Resume();
        observer.WaitFor(pages);
    }
    for (ThumbnailWorker* worker : workers)
        worker->Stop();
    state.SetItemsProcessed(state.iterations() * pages);
    state.counters["failed"] = observer.Failed();
}

// Thumbnail-size renders by the render worker of pages it has decoded and holds already: the
// cost of the queue, the render and the display image without decoding.
void BM_RenderHeldPages(benchmark::State& state, const QString& path)
{
    SourcePtr source = SourcePtr::Adopt(DjVuSource::Open(path));
    if (!source) {
        state.SkipWithError("cannot open");
        return;
    }
    const int pages = source->GetPageCount();
    CountingObserver observer;
    auto* worker = new RenderWorker(source.get(), &observer);
    for (int page = 0; page < pages; ++page)
        worker->AddDecodeJob(page);
    observer.WaitFor(pages);
    int round = 0;
    for (auto _ : state) {
        // A new size every round: a job equal to the one being done would not be queued.
        const Size size{85 - round % 2, 110};
        ++round;
        worker->Pause();
        for (int page = pages - 1; page >= 0; --page)
            worker->AddRenderJob(page, 0, size, {}, Color);
        worker->Resume();
        observer.WaitFor(pages);
    }
    worker->Stop();
    state.SetItemsProcessed(state.iterations() * pages);
    state.counters["failed"] = observer.Failed();
}

} // namespace

int main(int argc, char** argv)
{
    DjVuLibrary::Initialize();
    std::vector<QString> documents;
    for (const char* name : {"djvulibre-book-en.djvu", "djvu3spec.djvu"}) {
        const QString path =
            QStringLiteral("/usr/share/doc/libdjvulibre-dev/") + QString::fromLatin1(name);
        if (QFileInfo::exists(path))
            documents.push_back(path);
    }
    if (documents.empty())
        documents.push_back(QStringLiteral(FOLIOSCOPE_FIXTURE_DIR "/book.djvu"));
    for (const QString& path : documents) {
        const std::string name = QFileInfo(path).fileName().toStdString();
        for (int workers : {1, 2})
            benchmark::RegisterBenchmark(
                ("Thumbnails/" + std::to_string(workers) + "_workers/" + name).c_str(),
                BM_Thumbnails, path, workers)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(3.0);
        benchmark::RegisterBenchmark(("RenderHeldPages/" + name).c_str(), BM_RenderHeldPages, path)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The workers end on their own after Stop; wait for them as the application does.
    WaitForThreadsEnded();
    return 0;
}
