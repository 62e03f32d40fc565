// SPDX-License-Identifier: GPL-3.0-or-later
// What the view benchmarks share: the synthetic 1000-page book they run on (made by
// make-book.sh beside this file on first use, kept in the working folder as book-1000.djvu), a
// view of it, the event pump they wait with and their main function.
#pragma once

#include "AppSettings.h"
#include "BenchMain.h"
#include "CDIB.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "DjVuLibrary.h"
#include "ThreadCounter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace bench {

constexpr int kBookPages = 1000;
inline const QString kBook = QStringLiteral("book-1000.djvu");

/// Whether the book's first page has a hidden-text layer (books made before the script wrote
/// one are made again).
inline bool BookHasText(const QString& book)
{
    QProcess djvused;
    djvused.start(QStringLiteral("djvused"),
                  {book, QStringLiteral("-e"), QStringLiteral("select 1; print-pure-txt")});
    return djvused.waitForFinished(60000) && !djvused.readAllStandardOutput().trimmed().isEmpty();
}

/// Makes the book of pages pages called name unless it is there with its text.
inline bool MakeBook(const QString& name = kBook, int pages = kBookPages)
{
    if (QFileInfo::exists(name) && BookHasText(name))
        return true;
    const QString script =
        QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/make-book.sh");
    std::fprintf(stderr, "making %s with %s ...\n", qPrintable(name), qPrintable(script));
    return QProcess::execute(script, {name, QString::number(pages)}) == 0 &&
           QFileInfo::exists(name);
}

/// The resident-set high-water mark (VmHWM) or the current resident set (VmRSS) in MiB.
inline double MemoryMiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.0;
    }
    return 0;
}

/// Starts a new high-water mark of the resident set.
inline void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// Whether the view holds the page's bitmap at its sharp size (device pixels).
inline bool IsSharp(const CDjVuView& view, int page)
{
    return view.HasSharpBitmap(page);
}

/// Processes events until done() holds or the timeout passes, sleeping while no event comes
/// (a timer ends the last wait; processEvents with a time limit returns at once when nothing
/// is pending, which would spin).
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    QTimer end;
    end.setSingleShot(true);
    end.start(timeout);
    while (!done()) {
        if (timer.elapsed() >= timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

/// The application's defaults without "restore-view", in the continuous layout at zoomType.
inline void UseDefaults(int zoomType)
{
    AppSettings& settings = GetAppSettings();
    settings = AppSettings();
    settings.restoreView = false;
    settings.layout = Continuous;
    settings.zoomType = zoomType;
}

/// A view of the book (or of another document) in a window of its own, as a document window
/// shows it (1200 × 900).
struct OpenView
{
    std::unique_ptr<CDjVuDoc> document;
    std::unique_ptr<CDjVuView> view;
    QScreen* screen = nullptr; // the screen the view's window shows on; none: the primary

    /// Opens the book, or the document at path.
    bool Open(const QString& path = kBook)
    {
        document = std::make_unique<CDjVuDoc>();
        if (!document->OnOpenDocument(path))
            return false;
        view = std::make_unique<CDjVuView>(document.get(), nullptr, nullptr);
        if (screen) {
            view->setScreen(screen);
            view->move(screen->geometry().topLeft());
        }
        view->resize(1200, 900);
        view->show();
        view->OnInitialUpdate();
        return true;
    }

    void Close()
    {
        view.reset();
        document.reset();
        // The worker lets go of the source when its thread ends.
        WaitForThreadsEnded();
    }
};

/// The main function of a view benchmark: the library and an offscreen application, the book,
/// then the benchmarks registered by registerBenchmarks.
inline int RunWithBook(int argc, char** argv, const std::function<void()>& registerBenchmarks)
{
    UseOffscreenUnlessAsked();
    DjVuLibrary::Initialize();
    QApplication app(argc, argv);
    if (!MakeBook()) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(kBook));
        return 1;
    }
    registerBenchmarks();
    return RunBenchmarks(argc, argv);
}

} // namespace bench
