// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the user's highlights and bookmarks: writing one document's record to the
// settings store at once, as every new, changed or deleted highlight or bookmark does, for a
// document with 1000 highlights (on 100 pages, three rects and a comment each) and 1000
// bookmarks, into a settings file of its own; and painting a page with 200 highlights (solid
// transparent fills, some inverted, some framed) shown whole in a view of 1200 × 900 (the test
// page bilevel.djvu). Run from the build folder: bench/HighlightsBench.
//
// Aim: both well under a frame of 16 ms.
// Measured on the 15-core development machine, release build, Qt 6.4.2, zlib 1.2.13, under a
// load average of about 75 from other builds: the at-once write 39-41 ms (21-23 ms of CPU; the
// record's XML is 481 KB and takes 1.4 ms to make, zlib at level 9 takes about 70 % of the CPU
// time, the rest is the settings file read back, merged and written with its fdatasync); at
// zlib's default level the write took 29 ms (9.6 ms of CPU), at level 1 25 ms (7.2 ms of
// CPU). Painting the page with 200 highlights 1.7-1.9 ms.
#include "BenchBook.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "SettingsFile.h"
#include "SettingsStore.h"

#include <QImage>
#include <QTemporaryDir>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr int kHighlights = 1000;
constexpr int kBookmarks = 1000;
constexpr int kPageHighlights = 200;
const QString kKey = QStringLiteral("0123456789abcdef0123456789abcdef");

void FillRecord(DocumentSettings& settings)
{
    for (int i = 0; i < kHighlights; ++i) {
        Annotation highlight;
        const int x = 40 * (i % 25);
        const int y = 40 * (i / 25 % 40);
        highlight.rects = {
            {x, y, x + 30, y + 10}, {x, y + 12, x + 30, y + 22}, {x, y + 24, x + 20, y + 34}};
        highlight.UpdateBounds();
        highlight.comment = "A comment on highlight " + std::to_string(i);
        settings.AddAnnotation(highlight, i % 100);
    }
    for (int i = 0; i < kBookmarks; ++i) {
        Bookmark bookmark;
        bookmark.type = Bookmark::View;
        bookmark.title = "Bookmark number " + std::to_string(i) + " of the reader's own";
        bookmark.page = i % 100;
        bookmark.offset = {i % 500, i % 700};
        bookmark.margin = true;
        settings.bookmarks.push_back(bookmark);
    }
}

void BM_SaveRecord(benchmark::State& state)
{
    QTemporaryDir folder;
    SetSettingsFilePath(folder.filePath(QStringLiteral("Folioscope.conf")));
    DocumentSettings settings;
    FillRecord(settings);
    SettingsStore store;
    Annotation& changed = settings.pageSettings[0].annotations.front();
    int round = 0;
    for (auto _ : state) {
        // Each write follows a change, as the commands' writes do.
        changed.comment = "changed " + std::to_string(round++);
        if (!store.SaveDocumentSettings(kKey, settings)) {
            state.SkipWithError("the record was not written");
            break;
        }
    }
    state.counters["xml_bytes"] = static_cast<double>(settings.GetXML().size());
    SetSettingsFilePath(QString());
}

void BM_RecordXml(benchmark::State& state)
{
    DocumentSettings settings;
    FillRecord(settings);
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.GetXML());
}

void BM_PaintHighlights(benchmark::State& state)
{
    bench::UseDefaults(ZoomFitPage);
    GetAppSettings().layout = SinglePage;
    bench::OpenView open;
    if (!open.Open(QStringLiteral(FOLIOSCOPE_FIXTURE_DIR "/bilevel.djvu")) ||
        !bench::PumpUntil([&open] { return open.view->GetPage(0).bitmap != nullptr; }, 30s)) {
        state.SkipWithError("cannot open the test page");
        return;
    }
    DocumentSettings* settings = open.view->GetSource()->GetSettings();
    const PageRecord& info = open.view->GetPage(0).info;
    const Size page{info.width, info.height};
    for (int i = 0; i < kPageHighlights; ++i) {
        Annotation highlight;
        const int x = (i % 20) * page.cx / 20;
        const int y = (i / 20) * page.cy / 10;
        highlight.rects = {{x, y, x + page.cx / 25, y + page.cy / 30},
                           {x, y + page.cy / 25, x + page.cx / 30, y + page.cy / 15}};
        highlight.UpdateBounds();
        highlight.fillType = i % 7 == 0 ? 2 : 1;
        highlight.borderType = i % 3 == 0 ? 1 : 0;
        highlight.borderColor = MakeColor(0, 0, 255);
        settings->AddAnnotation(highlight, 0);
    }
    QImage screen(open.view->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state)
        open.view->viewport()->render(&screen);
    settings->pageSettings.clear();
    open.Close();
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessAsked();
    DjVuLibrary::Initialize();
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("Highlights/SaveRecord/1000_highlights_1000_bookmarks",
                                 BM_SaveRecord)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Highlights/RecordXml/1000_highlights_1000_bookmarks",
                                 BM_RecordXml)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Highlights/PaintPage/200_highlights", BM_PaintHighlights)
        ->Unit(benchmark::kMillisecond);
    return bench::RunBenchmarks(argc, argv);
}
