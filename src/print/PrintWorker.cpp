// SPDX-License-Identifier: GPL-3.0-or-later
// The print job's worker thread.
#include "DecodedPage.h"
#include "FatalErrorGuard.h"
#include "IProgressInfo.h"
#include "LowPriorityRunner.h"
#include "OutputFile.h"
#include "PrintJob.h"
#include "PrintPage.h"
#include "StringIds.h"
#include "StringTable.h"
#include "ThreadPriority.h"

#include <QPainter>
#include <QPrinter>
#include <future>

namespace {

constexpr double kMillimetresPerInch = 0.03937007874015748;

bool IsPage(int page, int pageCount)
{
    return page >= 1 && page <= pageCount;
}

/// The page (1-based) of the job made ready for area, when the document has it and it
/// decodes; otherwise nothing, and the area stays empty. The page is decoded at the calling
/// thread's priority (the views may wait for the same decode) and rendered on renderer, below
/// normal.
PreparedPage PrepareOnePage(const PrintJob& job, LowPriorityRunner& renderer, int page,
                            const Rect& area, double ppmmX, double ppmmY,
                            const std::optional<Rect>& crop)
{
    if (!IsPage(page, job.source->GetPageCount()))
        return {};
    const std::shared_ptr<DecodedPage> decoded = job.source->GetPage(page - 1, nullptr);
    if (!decoded)
        return {};
    PreparedPage prepared;
    renderer.Run([&] {
        prepared = PreparePage(*decoded, job.rotation, job.mode, area, ppmmX, ppmmY,
                               job.settings, job.display, crop, false);
    });
    return prepared;
}

/// Where the pages of a sheet go, in device pixels.
struct SheetAreas
{
    Rect first;
    Rect second;
    double ppmmX = 0;
    double ppmmY = 0;
};

/// The pages of one sheet made ready: the first with the job's crop, the second (two pages a
/// sheet) without.
struct SheetImages
{
    PreparedPage first;
    PreparedPage second;
};

SheetImages PrepareSheet(const PrintJob& job, LowPriorityRunner& renderer, const Sheet& sheet,
                         const SheetAreas& areas)
{
    SheetImages images;
    images.first = PrepareOnePage(job, renderer, sheet.first, areas.first, areas.ppmmX,
                                  areas.ppmmY, job.crop);
    if (job.twoPages)
        images.second = PrepareOnePage(job, renderer, sheet.second, areas.second, areas.ppmmX,
                                       areas.ppmmY, std::nullopt);
    return images;
}

int RunJob(IProgressInfo* progress, const PrintJob& job)
{
    const auto stop = [progress](int code) {
        progress->StopProgress(code);
        return code;
    };
    const int sheetCount = static_cast<int>(job.sheets.size());
    const SheetPlan plan = PlanSheets(sheetCount, static_cast<int>(job.settings.copies),
                                      job.settings.collate, job.printer->DriverCollates());
    progress->SetRange(0, plan.count);
    progress->SetStatus(LoadString(IDS_PRINTING));

    const bool toFile = job.printer->PrintsToFile();
    std::optional<OutputFile> output = toFile ? OutputFile::Create(job.outputFile) : std::nullopt;
    if (toFile && !output)
        return stop(PrintStartFailed);
    DeviceMode record = job.deviceMode;
    record.copies = plan.deviceCopies;
    QPrinter printer(QPrinter::HighResolution);
    job.printer->Configure(printer, record, job.settings.ignorePrinterMargins,
                           output ? output->TemporaryPath() : QString());
    printer.setDocName(job.title);
    if (!printer.isValid())
        return stop(PrintNoDevice);

    // With the printer's margins ignored the device draws on the whole sheet from its corner,
    // otherwise on the printable part from that part's corner.
    const QPageLayout layout = printer.pageLayout();
    const QRect sheetRect = job.settings.ignorePrinterMargins
                                ? layout.fullRectPixels(printer.resolution())
                                : layout.paintRectPixels(printer.resolution());
    const Rect sheet{0, 0, sheetRect.width(), sheetRect.height()};
    const auto [firstHalf, secondHalf] = SheetHalves(sheet, job.settings.landscape);
    const SheetAreas areas{job.twoPages ? firstHalf : sheet, secondHalf,
                           printer.logicalDpiX() * kMillimetresPerInch,
                           printer.logicalDpiY() * kMillimetresPerInch};
    const int pageCount = job.source->GetPageCount();
    const auto sheetOf = [&](int k) -> const Sheet& {
        return job.sheets[static_cast<std::size_t>(k % sheetCount)];
    };
    const auto printable = [&](int k) {
        return IsPage(sheetOf(k).first, pageCount) ||
               (job.twoPages && IsPage(sheetOf(k).second, pageCount));
    };

    // While one sheet goes to the device, the next is decoded and rendered on a helper
    // thread: the device's own work (compressing the images) then costs no extra time. Each
    // thread renders on a runner of its own; one sheet is prepared ahead at a time.
    LowPriorityRunner renderer(ThreadPriority::BelowNormal());
    LowPriorityRunner aheadRenderer(ThreadPriority::BelowNormal());
    std::future<SheetImages> ahead;
    int aheadSheet = -1;
    const auto prepareAhead = [&](int from) {
        aheadSheet = from;
        while (aheadSheet < plan.count && !printable(aheadSheet))
            ++aheadSheet;
        if (aheadSheet < plan.count)
            ahead = std::async(std::launch::async,
                               [&job, &areas, &aheadRenderer, sheet = sheetOf(aheadSheet)] {
                                   return PrepareSheet(job, aheadRenderer, sheet, areas);
                               });
    };

    QPainter painter;
    bool started = false;
    bool cancelled = false;
    for (int k = 0; k < plan.count; ++k) {
        progress->SetStatus(FormatText(LoadString(IDS_PRINTING_SHEET),
                                       {QString::number(k + 1), QString::number(plan.count)}));
        progress->SetPos(k);
        if (progress->IsCancelled()) {
            cancelled = true;
            break;
        }
        if (!printable(k))
            continue;
        const SheetImages images =
            aheadSheet == k && ahead.valid() ? ahead.get()
                                             : PrepareSheet(job, renderer, sheetOf(k), areas);
        prepareAhead(k + 1);
        // Qt starts the first sheet with the document; later sheets are started here.
        if (!started) {
            if (!painter.begin(&printer))
                return stop(PrintStartFailed);
            started = true;
        } else if (!printer.newPage()) {
            printer.abort();
            return stop(PrintNewPageFailed);
        }
        DrawPreparedPage(painter, images.first);
        DrawPreparedPage(painter, images.second);
    }
    if (!started)
        return stop(PrintDone);
    if (cancelled) {
        // Nothing is printed, and no file is left.
        printer.abort();
        painter.end();
        return stop(PrintDone);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return stop(PrintStartFailed);
    if (output && !output->Commit())
        return stop(PrintStartFailed);
    return stop(PrintDone);
}

} // namespace

std::pair<Rect, Rect> SheetHalves(const Rect& sheet, bool landscape)
{
    if (landscape) {
        const int middle = sheet.left + sheet.Width() / 2;
        return {{sheet.left, sheet.top, middle, sheet.bottom},
                {middle, sheet.top, sheet.right, sheet.bottom}};
    }
    const int middle = sheet.top + sheet.Height() / 2;
    return {{sheet.left, sheet.top, sheet.right, middle},
            {sheet.left, middle, sheet.right, sheet.bottom}};
}

int PrintWorker(IProgressInfo* progress)
{
    const auto& job = *static_cast<const PrintJob*>(progress->GetUserData());
    try {
        return RunJob(progress, job);
    } catch (...) {
        // A fault of our own (memory running out among them): the fatal-error report, and the
        // job ends without printing.
        ReportRenderingFault();
        progress->StopProgress(PrintDone);
        return PrintDone;
    }
}
