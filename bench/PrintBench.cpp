// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a whole book into a PDF file through the PDF printer, at the pages' natural size on
// Letter paper, against DjVuLibre's own "ddjvu -format=pdf" of the same book in the same run
// (interleaved, so the machine's load hits both alike). Reports time, pages per second, file
// size and peak memory of each; the goals are at most 1.5 × ddjvu's time and 2 × its size.
//
// Measured on the development machine (release build, djvulibre-book-en.djvu, 57 pages, the
// machine shared with other builds; two runs of three rounds):
//   print job   2.20–2.62 s, 22–26 pages/s, 5.78 MB, peak 62–78 MB (40–56 MB above the 22 MB
//               before the job: two sheets in the making at once)
//   ddjvu       2.03–2.22 s, 26–28 pages/s, 3.28 MB, peak 28 MB
//   ratios      time 1.04–1.18, size 1.76
// The pages go into the file as 1-bit images, which Qt's PDF writer compresses with zlib
// (ddjvu writes CCITT G4, hence the size); the next sheet is rendered while one is written.
// Run: build-release/bench/PrintBench [--out DIR to keep both files]
#include "BenchMain.h"
#include "DjVuLibrary.h"
#include "DjVuSource.h"
#include "IProgressInfo.h"
#include "PrintJob.h"
#include "PrinterSystem.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char kBook[] = "/usr/share/doc/libdjvulibre-dev/djvulibre-book-en.djvu";
constexpr int kRounds = 3;

/// The progress of a job run on the bench's own thread: nothing is shown, nothing stops it.
class SilentProgress : public IProgressInfo
{
public:
    explicit SilentProgress(const PrintJob& job) : m_job(job) {}
    void SetStatus(const QString&) override {}
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    bool IsCancelled() const override { return false; }
    void StopProgress(int code) override { result = code; }
    const void* GetUserData() const override { return &m_job; }
    int result = -1;

private:
    const PrintJob& m_job;
};

/// A value of /proc/self/status in kB ("VmHWM", "VmRSS").
long StatusKilobytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    }
    return -1;
}

/// Lets the peak resident size start again from the current one.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Figures
{
    std::vector<double> seconds;
    qint64 bytes = 0;
    long peakKilobytes = 0;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

PrintJob MakeJob(const RefPtr<DjVuSource>& source, const QString& out)
{
    PrintJob job;
    job.source = source;
    job.printer = SystemPrinters().Open(PdfPrinterName());
    job.deviceMode = job.printer->DefaultDeviceMode();
    job.deviceMode.pageSize = QPageSize(QPageSize::Letter);
    job.settings.shrinkOversized = false; // the natural size: 8.5 × 11 inches on Letter
    for (int page = 1; page <= source->GetPageCount(); ++page)
        job.sheets.push_back({page, 0});
    job.title = QFileInfo(kBook).fileName();
    job.outputFile = out;
    return job;
}

bool RunPrintJob(const RefPtr<DjVuSource>& source, const QString& out, Figures& figures)
{
    const PrintJob job = MakeJob(source, out);
    SilentProgress progress(job);
    ResetPeak();
    QElapsedTimer timer;
    timer.start();
    PrintWorker(&progress);
    figures.seconds.push_back(timer.nsecsElapsed() / 1e9);
    figures.peakKilobytes = std::max(figures.peakKilobytes, StatusKilobytes("VmHWM"));
    figures.bytes = QFileInfo(out).size();
    return progress.result == PrintDone;
}

/// ddjvu under /usr/bin/time, which reports its peak resident size (the child's own figure
/// from getrusage would count the pages it shared with this process before exec).
bool RunDdjvu(const QString& out, Figures& figures)
{
    QProcess ddjvu;
    QElapsedTimer timer;
    timer.start();
    ddjvu.start(QStringLiteral("/usr/bin/time"),
                {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("ddjvu"),
                 QStringLiteral("-format=pdf"), kBook, out});
    if (!ddjvu.waitForFinished(600000) || ddjvu.exitCode() != 0)
        return false;
    figures.seconds.push_back(timer.nsecsElapsed() / 1e9);
    const QStringList lines = QString::fromUtf8(ddjvu.readAllStandardError())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lines.isEmpty())
        figures.peakKilobytes = std::max(figures.peakKilobytes, lines.last().toLong());
    figures.bytes = QFileInfo(out).size();
    return true;
}

void Report(const char* name, const Figures& figures, int pages)
{
    const double seconds = Median(figures.seconds);
    std::printf("  %-10s %8.2f s %8.1f pages/s %8.2f MB %8.1f MB peak\n", name, seconds,
                pages / seconds, figures.bytes / 1e6, figures.peakKilobytes / 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessAsked();
    QApplication app(argc, argv);
    DjVuLibrary::Initialize();
    if (!QFile::exists(kBook)) {
        std::fprintf(stderr, "%s is not installed\n", kBook);
        return 1;
    }
    // "--out DIR" keeps the two PDF files in DIR for a look.
    QTemporaryDir temporary;
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype out = arguments.indexOf(QStringLiteral("--out"));
    const QDir dir(out >= 0 && out + 1 < arguments.size() ? arguments[out + 1] : temporary.path());
    const long baseline = StatusKilobytes("VmRSS");
    Figures ours;
    Figures theirs;
    int pages = 0;
    {
        const auto source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(kBook));
        if (!source)
            return 1;
        pages = source->GetPageCount();
        for (int round = 0; round < kRounds; ++round) {
            if (!RunPrintJob(source, dir.filePath("job.pdf"), ours) ||
                !RunDdjvu(dir.filePath("ddjvu.pdf"), theirs)) {
                std::fprintf(stderr, "a run failed\n");
                return 1;
            }
        }
    }
    std::printf("%s, %d pages, median of %d runs:\n", kBook, pages, kRounds);
    Report("print job", ours, pages);
    Report("ddjvu", theirs, pages);
    std::printf("  print job above its baseline of %.1f MB: %.1f MB\n", baseline / 1024.0,
                (ours.peakKilobytes - baseline) / 1024.0);
    std::printf("  time %.2f × ddjvu's (goal ≤ 1.5), size %.2f × (goal ≤ 2)\n",
                Median(ours.seconds) / Median(theirs.seconds),
                static_cast<double>(ours.bytes) / theirs.bytes);
    DjVuLibrary::Shutdown();
    return 0;
}
