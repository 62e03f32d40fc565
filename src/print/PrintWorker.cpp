// SPDX-License-Identifier: GPL-3.0-or-later
// The print job's worker thread.
#include "DecodedPage.h"
#include "IProgressInfo.h"
#include "OutputFile.h"
#include "PrintJob.h"
#include "PrintPage.h"
#include "StringTable.h"

#include <QPainter>
#include <QPrinter>

namespace {

constexpr int kPrinting = 221;
constexpr int kPrintingSheet = 227;
constexpr double kMillimetresPerInch = 0.03937007874015748;

bool IsPage(int page, int pageCount)
{
    return page >= 1 && page <= pageCount;
}

/// Prints page (1-based) of the job into area when the document has it and it decodes; a
/// page that does not decode leaves the area empty.
void PrintOnePage(QPainter& painter, const PrintJob& job, int page, const Rect& area, double ppmmX,
                  double ppmmY, const std::optional<Rect>& crop)
{
    if (!IsPage(page, job.source->GetPageCount()))
        return;
    const std::shared_ptr<DecodedPage> decoded = job.source->GetPage(page - 1, nullptr);
    if (!decoded)
        return;
    PrintPage(painter, *decoded, job.rotation, job.mode, area, ppmmX, ppmmY, job.settings,
              job.display, crop, false);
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
    const auto stop = [progress](int code) {
        progress->StopProgress(code);
        return code;
    };
    const int sheetCount = static_cast<int>(job.sheets.size());
    const SheetPlan plan = PlanSheets(sheetCount, static_cast<int>(job.settings.copies),
                                      job.settings.collate, job.printer->DriverCollates());
    progress->SetRange(0, plan.count);
    progress->SetStatus(LoadString(kPrinting));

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

    const double ppmmX = printer.logicalDpiX() * kMillimetresPerInch;
    const double ppmmY = printer.logicalDpiY() * kMillimetresPerInch;
    // With the printer's margins ignored the device draws on the whole sheet from its corner,
    // otherwise on the printable part from that part's corner.
    const QPageLayout layout = printer.pageLayout();
    const QRect sheetRect = job.settings.ignorePrinterMargins
                                ? layout.fullRectPixels(printer.resolution())
                                : layout.paintRectPixels(printer.resolution());
    const Rect sheet{0, 0, sheetRect.width(), sheetRect.height()};
    const auto [firstHalf, secondHalf] = SheetHalves(sheet, job.settings.landscape);
    const Rect firstArea = job.twoPages ? firstHalf : sheet;
    const int pageCount = job.source->GetPageCount();

    QPainter painter;
    bool started = false;
    bool cancelled = false;
    for (int k = 0; k < plan.count; ++k) {
        progress->SetStatus(FormatText(LoadString(kPrintingSheet),
                                       {QString::number(k + 1), QString::number(plan.count)}));
        progress->SetPos(k);
        if (progress->IsCancelled()) {
            cancelled = true;
            break;
        }
        const Sheet& sheetPages = job.sheets[static_cast<std::size_t>(k % sheetCount)];
        const bool first = IsPage(sheetPages.first, pageCount);
        const bool second = job.twoPages && IsPage(sheetPages.second, pageCount);
        if (!first && !second)
            continue;
        // Qt starts the first sheet with the document; later sheets are started here.
        if (!started) {
            if (!painter.begin(&printer))
                return stop(PrintStartFailed);
            started = true;
        } else if (!printer.newPage()) {
            printer.abort();
            return stop(PrintNewPageFailed);
        }
        PrintOnePage(painter, job, sheetPages.first, firstArea, ppmmX, ppmmY, job.crop);
        if (job.twoPages)
            PrintOnePage(painter, job, sheetPages.second, secondHalf, ppmmX, ppmmY, std::nullopt);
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
