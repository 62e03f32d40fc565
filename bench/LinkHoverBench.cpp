// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the page view's links on a page with 500 of them (the test page bilevel.djvu
// with a grid of 20 × 25 rectangles of 30 × 30 page pixels, made with djvused set-ant and kept
// in the working folder as links-500.djvu), shown whole in a view of 1200 × 900: one pointer
// move (UpdateHover: the hit test over the page's links, the hover change with its repaint
// requests, the cursor) along a path that enters and leaves links, and painting the page with
// every link framed (Shift held in the focused view). Run from the build folder:
// bench/LinkHoverBench.
//
// Aim: a move under 0.2 ms.
// Measured on the 15-core development machine, release build, Qt 6.4.2, under a load average
// of 84 to 115 from other builds (three repetitions): a move 0.017-0.019 ms (about half of the
// moves end over a link); painting the page with all 500 links framed 0.34-0.37 ms.
#include "BenchBook.h"
#include "DjVuSource.h"
#include "Notification.h"

#include <QImage>
#include <QTextStream>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kColumns = 20;
constexpr int kRows = 25;
constexpr int kLinkSize = 30;
constexpr int kStep = 40;
const QString kDocument = QStringLiteral("links-500.djvu");

/// Copies the bilevel test page to kDocument with the grid of links.
bool MakeLinksDocument()
{
    return bench::MakeEditedFixture(
        kDocument, QStringLiteral("bilevel.djvu"), [](QTextStream& out) {
            out << "select 1\nset-ant\n";
            for (int row = 0; row < kRows; ++row) {
                for (int column = 0; column < kColumns; ++column) {
                    out << "(maparea \"#" << (row * kColumns + column) % 5 + 1 << "\" \"link "
                        << row << ',' << column << "\" (rect " << 30 + column * kStep << ' '
                        << 30 + row * kStep << ' ' << kLinkSize << ' ' << kLinkSize
                        << ") (border #0000FF))\n";
                }
            }
            out << ".\n";
        });
}

/// A focused view of the document with the page's bitmap and links.
struct LinksView : bench::OpenView
{
    bool Open()
    {
        bench::UseDefaults(ZoomFitPage);
        GetAppSettings().layout = SinglePage;
        if (!OpenView::Open(kDocument))
            return false;
        view->activateWindow();
        view->setFocus(Qt::OtherFocusReason);
        return bench::PumpUntil(
            [this] {
                const ViewPage& page = view->GetPage(0);
                return page.bitmap && page.info.links.size() == kColumns * kRows;
            },
            30s);
    }

    ~LinksView() { Close(); }
};

/// Points of the client area along a path across the page that enters and leaves links.
std::vector<Point> PointerPath(const CDjVuView& view)
{
    std::vector<Point> path;
    const ViewPage& page = view.GetPage(0);
    const Point scroll = view.GetScrollPosition();
    for (int i = 0; i < 997; ++i) {
        const int x = page.imageOrigin.x + (i * 37) % page.displaySize.cx - scroll.x;
        const int y = page.imageOrigin.y + (i * 53) % page.displaySize.cy - scroll.y;
        path.push_back({x, y});
    }
    return path;
}

void BM_HoverMove(benchmark::State& state)
{
    LinksView links;
    if (!links.Open()) {
        state.SkipWithError("cannot open the links document");
        return;
    }
    const std::vector<Point> path = PointerPath(*links.view);
    std::size_t step = 0;
    int hovered = 0;
    for (auto _ : state) {
        links.view->UpdateHover(path[step++ % path.size()]);
        hovered += links.view->GetHover().annotation ? 1 : 0;
    }
    state.counters["hovered"] = benchmark::Counter(hovered, benchmark::Counter::kAvgIterations);
}

void BM_PaintAllFramed(benchmark::State& state)
{
    LinksView links;
    if (!links.Open()) {
        state.SkipWithError("cannot open the links document");
        return;
    }
    if (!links.view->hasFocus()) {
        state.SkipWithError("the view has not got the focus: Shift would frame nothing");
        return;
    }
    Observable application;
    application.AddObserver(links.view.get());
    application.Notify(KeyStateMsg(NOTE_KEY_STATE, KeyStateMsg::kShiftKey, true));
    QImage screen(links.view->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state)
        links.view->viewport()->render(&screen);
    application.RemoveObserver(links.view.get());
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessAsked();
    DjVuLibrary::Initialize();
    QApplication app(argc, argv);
    if (!MakeLinksDocument()) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(kDocument));
        return 1;
    }
    benchmark::RegisterBenchmark("Links/HoverMove/500_links", BM_HoverMove)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Links/PaintAllFramed/500_links", BM_PaintAllFramed)
        ->Unit(benchmark::kMillisecond);
    return bench::RunBenchmarks(argc, argv);
}
