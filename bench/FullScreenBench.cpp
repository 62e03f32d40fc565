// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of full screen and the magnifier on the synthetic 1000-page book (BenchBook.h),
// from a normal view of 1200 × 900 at fit width in the continuous layout: the time from the
// full-screen command to sharp visible pages in the full-screen view (fit page on the
// offscreen screen), and the time of one magnifier move (UpdateMagnifier through a mouse move
// of the drag) while the pointer sweeps the window, page edges and gaps included, with the
// owner's bitmaps present and the magnifier's own sharp ones arriving meanwhile, and the peak
// resident set over that sweep. Run from the build folder: bench/FullScreenBench.
//
// Measured on the 15-core development machine, release build, DjVuLibre 3.5.28: see the
// issue note for the figures.
#include "BenchBook.h"
#include "CDIB.h"
#include "CFullscreenWnd.h"
#include "CMagnifyWnd.h"
#include "CommandIds.h"
#include "IViewHost.h"
#include "MouseState.h"

#include <QCursor>
#include <QMouseEvent>
#include <algorithm>
#include <vector>

namespace {

using namespace bench;

/// A host with the two special windows and nothing else.
class SpecialWindowsHost : public IViewHost
{
public:
    SpecialWindowsHost() : m_fullscreen(&m_mainWindow) {}
    void AddToHistory(CDjVuView*, bool) override {}
    void AddPageToHistory(CDjVuView*, int) override {}
    void AddBookmarkToHistory(CDjVuView*, const ViewPosition&, bool) override {}
    bool IsActiveView(const CDjVuView*) const override { return true; }
    CFullscreenWnd* GetFullscreenWnd() override { return &m_fullscreen; }
    CMagnifyWnd* GetMagnifyWnd() override { return &m_magnifier; }
    // As a document window does: its view renders nothing while full screen shows.
    void PauseBackgroundWork() override
    {
        if (owner)
            owner->SetRenderingPaused(true);
    }
    void ResumeBackgroundWork() override
    {
        if (owner)
            owner->SetRenderingPaused(false);
    }

    CDjVuView* owner = nullptr;

private:
    QWidget m_mainWindow;
    CFullscreenWnd m_fullscreen;
    CMagnifyWnd m_magnifier;
};

/// The book in a normal view of the special windows' host, 1200 × 900.
struct BookOwner
{
    SpecialWindowsHost host;
    CDjVuDoc document;
    std::unique_ptr<CDjVuView> view;

    /// Opens the book and waits for the view's visible pages to be sharp; skips the benchmark
    /// when that fails.
    bool Open(benchmark::State& state)
    {
        if (!document.OnOpenDocument(kBook)) {
            state.SkipWithError("cannot open the book");
            return false;
        }
        view = std::make_unique<CDjVuView>(&document, nullptr, &host);
        host.owner = view.get();
        view->resize(1200, 900);
        view->show();
        view->OnInitialUpdate();
        if (!WaitSharp()) {
            state.SkipWithError("no bitmaps");
            return false;
        }
        return true;
    }
    bool WaitSharp()
    {
        CDjVuView* shown = view.get();
        return PumpUntil([shown] { return shown->AreVisiblePagesRendered(); },
                         std::chrono::seconds(30));
    }
    ~BookOwner()
    {
        host.owner = nullptr;
        view.reset();
        WaitForThreadsEnded();
    }
};

// From command 32858 in the normal view to sharp visible pages in the full-screen view.
void BM_EnterFullScreenToSharpPages(benchmark::State& state)
{
    UseDefaults(ZoomFitWidth);
    BookOwner book;
    if (!book.Open(state))
        return;
    CDjVuView* owner = book.view.get();
    owner->GoToPage(500);
    book.WaitSharp();
    CFullscreenWnd* window = book.host.GetFullscreenWnd();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        owner->OnCommand(ID_VIEW_FULLSCREEN);
        CDjVuView* view = window->GetView();
        if (!view || !PumpUntil([view] { return view->AreVisiblePagesRendered(); },
                                std::chrono::seconds(30))) {
            state.SkipWithError("full screen shows no sharp pages");
            return;
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
        window->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        book.WaitSharp();
    }
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint at)
{
    const QPoint global = target->mapToGlobal(at);
    QCursor::setPos(global);
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, at, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, {});
    QApplication::sendEvent(target, &event);
}

// One magnifier move while the pointer sweeps the window in steps of 7 pixels, down and
// across, with the owner scrolled so that page edges and gaps pass under it.
void BM_UpdateMagnifier(benchmark::State& state)
{
    UseDefaults(ZoomFitWidth);
    BookOwner book;
    if (!book.Open(state))
        return;
    CDjVuView* owner = book.view.get();
    // Zoomed out, so that several pages and their gaps show.
    owner->SetZoom(ZoomCustom, 25);
    book.WaitSharp();
    owner->SetMouseTool(ToolMagnifier);
    QWidget* viewport = owner->viewport();
    const QSize size = viewport->size();
    const double before = MemoryMiB("VmRSS");
    ResetPeakMemory();
    std::vector<double> times;
    SendMouse(viewport, QEvent::MouseButtonPress, {5, 5});
    int x = 5;
    int y = 5;
    for (auto _ : state) {
        x = (x + 7) % size.width();
        y = (y + 3) % size.height();
        QElapsedTimer timer;
        timer.start();
        SendMouse(viewport, QEvent::MouseMove, {x, y});
        const double seconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
        // The magnifier's own bitmaps arrive between moves, as they would.
        QCoreApplication::processEvents();
    }
    SendMouse(viewport, QEvent::MouseButtonRelease, {x, y});
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["median_ms"] = times[times.size() / 2];
        state.counters["p99_ms"] = times[times.size() * 99 / 100];
        state.counters["max_ms"] = times.back();
    }
    state.counters["rss_before_MiB"] = before;
    state.counters["peak_MiB"] = MemoryMiB("VmHWM");
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithBook(argc, argv, [] {
        benchmark::RegisterBenchmark("BM_EnterFullScreenToSharpPages",
                                     BM_EnterFullScreenToSharpPages)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark("BM_UpdateMagnifier", BM_UpdateMagnifier)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2000);
    });
}
