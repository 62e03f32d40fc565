// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of text selection on the synthetic 1000-page book with its hidden text
// (BenchBook.h): the whole text of the book as the view extracts it (GetText, from a freshly
// opened document) against DjVuLibre's own djvutxt writing it to /dev/null in the same run, and
// one move of a text drag from the last line of a page onto the first line of the next (its
// text read for the first time), with the repaint it causes. The view runs offscreen in a
// 1200 × 900 window at fit width. Run from the build folder: bench/SelectionBench.
//
// Measured on the 15-core development machine (shared, load average about 30), release build,
// DjVuLibre 3.5.28, 3.7 million characters: the whole text 659-693 ms against djvutxt's
// 758-773 ms in the same runs (0.87-0.90 times); read with the zone trees of every page (the
// layer decoded twice per page, at page and at full detail) it had taken 2.3-2.4 s (2.6-3.3
// times). A drag move onto the next page, reading its text, with the repaint: 5.5-8.3 ms.
#include "AppSettings.h"
#include "BenchBook.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "DjVuLibrary.h"
#include "DjVuSource.h"
#include "ThreadCounter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

using bench::kBook;
using bench::OpenView;

double Seconds(const std::function<bool()>& run)
{
    QElapsedTimer timer;
    timer.start();
    return run() ? static_cast<double>(timer.nsecsElapsed()) * 1e-9 : -1;
}

// The whole text through the view; the djvutxt time of the same iteration is a counter.
void BM_WholeText(benchmark::State& state)
{
    double ours = 0;
    double tool = 0;
    bench::UseDefaults(ZoomFitWidth);
    for (auto _ : state) {
        OpenView open;
        if (!open.Open()) {
            state.SkipWithError("cannot open the book");
            return;
        }
        qsizetype characters = 0;
        const double seconds = Seconds([&] {
            characters = open.view->GetText(false).size();
            return characters > 0;
        });
        open.Close();
        const double djvutxt = Seconds([] {
            return QProcess::execute(QStringLiteral("sh"),
                                     {QStringLiteral("-c"),
                                      QStringLiteral("djvutxt \"$0\" > /dev/null"), kBook}) == 0;
        });
        if (seconds < 0 || djvutxt < 0) {
            state.SkipWithError("no text");
            return;
        }
        state.SetIterationTime(seconds);
        ours += seconds;
        tool += djvutxt;
        state.counters["characters"] = static_cast<double>(characters);
    }
    state.counters["djvutxt_s"] = tool / static_cast<double>(state.iterations());
    state.counters["ratio_to_djvutxt"] = ours / tool;
}

void SendMouse(CDjVuView& view, QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
{
    QWidget* client = view.viewport();
    QMouseEvent event(type, QPointF(point), client->mapToGlobal(QPointF(point)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(client, &event);
}

/// The client point in the middle of a word of page's last line (or first line).
QPoint PointOnLine(CDjVuView& view, int page, bool last)
{
    const std::shared_ptr<const PageText> text =
        view.GetSource()->GetPageInfo(page, true, false).text;
    if (!text || text->page.children.empty())
        return {};
    const TextZone& line = last ? text->page.children.back() : text->page.children.front();
    const Rect rect = view.PageToScreenCoords(page, line.children.front().rect, true);
    const Point scroll = view.GetScrollPosition();
    return {(rect.left + rect.right) / 2 - scroll.x, (rect.top + rect.bottom) / 2 - scroll.y};
}

// One move of a text drag across the boundary from page n to page n + 1, n = 10, 11, ...
void BM_TextDragAcrossPages(benchmark::State& state)
{
    bench::UseDefaults(ZoomFitWidth);
    OpenView open;
    if (!open.Open()) {
        state.SkipWithError("cannot open the book");
        return;
    }
    CDjVuView& view = *open.view;
    view.SetMouseTool(ToolSelectText);
    int page = 10;
    for (auto _ : state) {
        // The boundary in the middle of the window.
        view.GoToPage(page + 1);
        view.ScrollToPosition(
            {0, view.GetPage(page + 1).imageOrigin.y - view.GetClientSize().cy / 2});
        QApplication::processEvents();
        // The press reads the first page's text; the move reads the next one's.
        const QPoint from = PointOnLine(view, page, true);
        SendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        const QRect target = view.viewport()->rect();
        const int y = view.GetPage(page + 1).imageOrigin.y - view.GetScrollPosition().y + 200;
        const QPoint to(from.x(), std::min(y, target.bottom()));
        const double seconds = Seconds([&] {
            SendMouse(view, QEvent::MouseMove, to, Qt::LeftButton);
            view.viewport()->repaint();
            return view.GetPage(page + 1).selection.end > 0;
        });
        SendMouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
        if (seconds < 0) {
            state.SkipWithError("the drag selected nothing on the next page");
            break;
        }
        state.SetIterationTime(seconds);
        page += 2;
    }
    open.Close();
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithBook(argc, argv, [] {
        benchmark::RegisterBenchmark("Selection/WholeText/1000_pages", BM_WholeText)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
        benchmark::RegisterBenchmark("Selection/TextDragAcrossPages", BM_TextDragAcrossPages)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(40);
    });
}
