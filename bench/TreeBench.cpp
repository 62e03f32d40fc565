// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the outline tree on outlines of 10,000 entries (made with djvused set-outline
// on a copy of the test book, kept in the working folder as outline-flat.djvu and
// outline-nested.djvu): filling and laying out the tree, laying it out again after the pane
// was dragged one pixel wider or narrower, and painting one screen of it. Titles are Russian
// and English, 20 to 90 characters, wrapped (the default) in a pane of 250 × 900. The flat
// outline has every entry at the top level, so all 10,000 rows are laid out; the nested one
// has 500 chapters of 19 sections, collapsed as a new tree starts. Run from the build folder:
// bench/TreeBench.
//
// Aims: fill and lay out ≤ 100 ms, re-layout ≤ 30 ms, one screen ≤ 5 ms.
// Measured on the 15-core development machine, release build, Qt 6.4.2, DejaVu Sans 9 pt,
// under a load average of 15 to 22 from other builds (two runs): flat outline, fill and lay
// out 23-36 ms, re-layout 5-12 ms, one screen 0.4-0.6 ms; nested outline 10-12 ms,
// 0.5-0.8 ms, 0.4 ms. Before the titles were measured from cached character advances
// (every text shaped by the font, whole and in pieces) the flat fill took 134 ms.
#include "BenchMain.h"
#include "CBookmarksWnd.h"
#include "DjVuLibrary.h"
#include "DjVuSource.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kEntries = 10000;
constexpr int kChapters = 500;
constexpr int kWidth = 250;
constexpr int kHeight = 900;

const char* const kWords[] = {"Извлечение", "аннотаций",  "одной",     "выбранной", "страницы",
                              "Bundled",    "multi-page", "documents", "and",       "their",
                              "hidden",     "text",       "layer",     "команды",   "просмотра"};

/// An entry title of 20 to 90 characters, different for every entry.
QString Title(int entry)
{
    QString title = QStringLiteral("%1.%2 ").arg(entry / 20 + 1).arg(entry % 20 + 1);
    const int words = 2 + (entry * 7) % 9;
    for (int i = 0; i < words; ++i)
        title += QString::fromUtf8(kWords[(entry + i * 3) % std::size(kWords)]) + u' ';
    return title.trimmed();
}

QString Entry(int entry, const QString& children = QString())
{
    return QStringLiteral("(\"%1\" \"#%2\"%3)").arg(Title(entry)).arg(entry % 5 + 1).arg(children);
}

/// Copies the test book to name with an outline of every entry (nested: chapters of sections).
bool MakeOutlineDocument(const QString& name, bool nested)
{
    return bench::MakeEditedFixture(name, QStringLiteral("book.djvu"), [nested](QTextStream& out) {
        out << "set-outline\n(bookmarks\n";
        if (nested) {
            const int sections = kEntries / kChapters - 1;
            int entry = 0;
            for (int chapter = 0; chapter < kChapters; ++chapter) {
                const int first = entry++;
                QString children;
                for (int section = 0; section < sections; ++section)
                    children += QStringLiteral("\n  ") + Entry(entry++);
                out << ' ' << Entry(first, children) << '\n';
            }
        } else {
            for (int entry = 0; entry < kEntries; ++entry)
                out << ' ' << Entry(entry) << '\n';
        }
        out << ")\n.\n";
    });
}

RefPtr<DjVuSource> OpenOutline(const QString& name)
{
    RefPtr<DjVuSource> source =
        RefPtr<DjVuSource>::Adopt(DjVuSource::Open(QFileInfo(name).absoluteFilePath()));
    // The outline is read once per source; the tree's work is what is measured.
    if (source)
        source->GetOutline();
    return source;
}

std::unique_ptr<CBookmarksWnd> MakeTree(DjVuSource* source)
{
    auto tree = std::make_unique<CBookmarksWnd>(source, nullptr);
    tree->resize(kWidth, kHeight);
    tree->show();
    return tree;
}

/// A shown tree filled with the outline of name; none (the benchmark skipped) when the
/// document does not open.
std::unique_ptr<CBookmarksWnd> MakeFilledTree(benchmark::State& state, const QString& name)
{
    RefPtr<DjVuSource> source = OpenOutline(name);
    if (!source) {
        state.SkipWithError("cannot open the outline document");
        return nullptr;
    }
    std::unique_ptr<CBookmarksWnd> tree = MakeTree(source.get());
    tree->FillOutline();
    return tree;
}

void BM_FillAndLayOut(benchmark::State& state, const QString& name)
{
    RefPtr<DjVuSource> source = OpenOutline(name);
    if (!source) {
        state.SkipWithError("cannot open the outline document");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<CBookmarksWnd> tree = MakeTree(source.get());
        tree->FillOutline();
        benchmark::DoNotOptimize(tree->GetContentSize());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}

void BM_RelayoutAfterAWidthChange(benchmark::State& state, const QString& name)
{
    std::unique_ptr<CBookmarksWnd> tree = MakeFilledTree(state, name);
    if (!tree)
        return;
    int step = 0;
    for (auto _ : state) {
        // As the divider is dragged: one pixel at a time, to and fro.
        tree->resize(kWidth + (++step % 2), kHeight);
        benchmark::DoNotOptimize(tree->GetContentSize());
    }
}

void BM_PaintOneScreen(benchmark::State& state, const QString& name)
{
    std::unique_ptr<CBookmarksWnd> tree = MakeFilledTree(state, name);
    if (!tree)
        return;
    QImage screen(tree->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state)
        tree->viewport()->render(&screen);
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessAsked();
    DjVuLibrary::Initialize();
    QApplication app(argc, argv);
    const QString flat = QStringLiteral("outline-flat.djvu");
    const QString nested = QStringLiteral("outline-nested.djvu");
    if (!MakeOutlineDocument(flat, false) || !MakeOutlineDocument(nested, true)) {
        std::fprintf(stderr, "cannot make the outline documents\n");
        return 1;
    }
    for (const auto& [label, name] : {std::pair{"flat", flat}, std::pair{"nested", nested}}) {
        const std::string suffix = std::string("/10000_entries/") + label;
        benchmark::RegisterBenchmark(("Tree/FillAndLayOut" + suffix).c_str(), BM_FillAndLayOut,
                                     name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Tree/RelayoutAfterAWidthChange" + suffix).c_str(),
                                     BM_RelayoutAfterAWidthChange, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Tree/PaintOneScreen" + suffix).c_str(), BM_PaintOneScreen,
                                     name)
            ->Unit(benchmark::kMillisecond);
    }
    return bench::RunBenchmarks(argc, argv);
}
