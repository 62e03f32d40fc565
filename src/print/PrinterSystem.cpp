// SPDX-License-Identifier: GPL-3.0-or-later
// The printers the print dialog offers.
#include "PrinterSystem.h"

#include "StringIds.h"
#include "StringTable.h"

#include <QLocale>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace {

// Offers the printers of the system's print service, and one that writes PDF files, behind a
// common interface. SystemPrinters lists them and opens one by name; the opened printer supplies
// its papers and a starting settings record, and its Configure puts such a record on a QPrinter.
// Both kinds of printer end Configure in ApplyRecord and build their papers with PapersOf.
// EditDeviceMode and ReadSheetGeometry work the other way, reading values back from a QPrinter
// that must already be set up.
constexpr int kMaximumCopies = 9999;
constexpr int kPaperNameLength = 64;
constexpr int kUserDefinedPaper = 256;
constexpr int kOwnPaperCodes = 0x7000;

/// Paper, orientation, copies and collation of record on printer.
void ApplyRecord(QPrinter& printer, const DeviceMode& record, bool fullPage)
{
    printer.setPageSize(record.pageSize);
    printer.setPageOrientation(record.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A record without supportsCopies gives the device 1 copy whatever its count says; otherwise a
    // count of 0 or less is raised to 1.
    printer.setCopyCount(record.supportsCopies ? std::max(record.copies, 1) : 1);
    printer.setCollateCopies(record.collate);
    printer.setFullPage(fullPage);
}

/// A printer of the system's print service.
class CupsPrinter : public IPrinter
{
public:
    explicit CupsPrinter(const QPrinterInfo& info) : m_info(info)
    {
        // This QPrinter exists just to ask about copies, which QPrinterInfo cannot tell; the
        // answer is kept so that DefaultDeviceMode need not build a printer again.
        QPrinter printer(info, QPrinter::HighResolution);
        m_supportsCopies = printer.supportsMultipleCopies();
    }

    QString Name() const override { return m_info.printerName(); }
    QString DriverName() const override { return m_info.makeAndModel(); }
    QString PortName() const override { return m_info.location(); }
    QString Comment() const override { return m_info.description(); }
    // True makes PlanSheets leave copies to the device: 3 collated copies of 5 sheets are sent as
    // 5 sheets with a copy count of 3.
    bool DriverCollates() const override { return true; }
    int MaximumCopies() const override { return kMaximumCopies; }
    bool PrintsToFile() const override { return false; }
    std::vector<PaperInfo> Papers() const override { return PapersOf(m_info.supportedPageSizes()); }
    DeviceMode DefaultDeviceMode() const override
    {
        DeviceMode record;
        record.pageSize = m_info.defaultPageSize();
        record.supportsCopies = m_supportsCopies;
        return record;
    }
    void Configure(QPrinter& printer, const DeviceMode& record, bool fullPage,
                   const QString&) const override
    {
        // The output file parameter is unnamed because a native print job has no use for it. The
        // record is applied last, once the printer it is meant for has been selected.
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(m_info.printerName());
        ApplyRecord(printer, record, fullPage);
    }

private:
    QPrinterInfo m_info;
    bool m_supportsCopies = false;
};

/// Prints into a PDF file, on the whole sheet; always offered, also without a print service.
class PdfPrinter : public IPrinter
{
public:
    QString Name() const override { return PdfPrinterName(); }
    QString DriverName() const override { return QStringLiteral("PDF"); }
    QString PortName() const override { return {}; }
    QString Comment() const override { return {}; }
    // False makes PlanSheets repeat the list for collated copies: 5 sheets in 3 copies become 15
    // pages in the file.
    bool DriverCollates() const override { return false; }
    int MaximumCopies() const override { return kMaximumCopies; }
    bool PrintsToFile() const override { return true; }
    std::vector<PaperInfo> Papers() const override
    {
        return PapersOf({QPageSize(QPageSize::A3), QPageSize(QPageSize::A4),
                         QPageSize(QPageSize::A5), QPageSize(QPageSize::B5),
                         QPageSize(QPageSize::Letter), QPageSize(QPageSize::Legal)});
    }
    DeviceMode DefaultDeviceMode() const override
    {
        DeviceMode record;
        // Just the US system selects Letter; the British imperial system is a separate value in
        // QLocale and gets A4.
        const bool american = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
        record.pageSize = QPageSize(american ? QPageSize::Letter : QPageSize::A4);
        return record;
    }
    void Configure(QPrinter& printer, const DeviceMode& record, bool fullPage,
                   const QString& outputFile) const override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // An empty name would turn printing to a file off again.
        if (!outputFile.isEmpty())
            printer.setOutputFileName(outputFile);
        // With zero margins the printable part equals the sheet, even when fullPage is false.
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        ApplyRecord(printer, record, fullPage);
    }
};

class QtPrinterSystem : public IPrinterSystem
{
public:
    QStringList PrinterNames() const override
    {
        QStringList names = QPrinterInfo::availablePrinterNames();
        names.append(PdfPrinterName());
        return names;
    }
    QString DefaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
    std::shared_ptr<const IPrinter> Open(const QString& name) const override
    {
        // Tested before the system is asked, so this name opens the PDF printer even if a system
        // printer shares it.
        if (name == PdfPrinterName())
            return std::make_shared<PdfPrinter>();
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        return std::make_shared<CupsPrinter>(info);
    }
};

} // namespace

const IPrinterSystem& SystemPrinters()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const QtPrinterSystem system;
    return system;
}

QString PdfPrinterName()
{
    return LoadString(IDS_PDF_PRINTER);
}

int PaperCode(const QPageSize& size)
{
    const int code = size.windowsId();
    if (code != 0 && code != kUserDefinedPaper)
        return code;
    // Adding Qt's own size id keeps the codes of different standard sizes apart, which a single
    // shared fallback number would not.
    return kOwnPaperCodes + static_cast<int>(size.id());
}

std::vector<PaperInfo> PapersOf(const QList<QPageSize>& sizes)
{
    std::vector<PaperInfo> papers;
    for (const QPageSize& size : sizes) {
        // Custom sizes share one id, so PaperCode could not tell them apart.
        if (!size.isValid() || size.id() == QPageSize::Custom)
            continue;
        const QSizeF millimetres = size.size(QPageSize::Millimeter);
        // Millimetres times 10, rounded because the product may fall just short of a whole number:
        // A4 gives 2100 by 2970, Letter (215.9 by 279.4 mm) 2159 by 2794.
        papers.push_back({size.name().left(kPaperNameLength), PaperCode(size),
                          qRound(millimetres.width() * 10), qRound(millimetres.height() * 10),
                          size});
    }
    return papers;
}

SheetGeometry ReadSheetGeometry(const QPrinter& printer)
{
    const int resolution = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QRect full = layout.fullRectPixels(resolution);
    const QRect paint = layout.paintRectPixels(resolution);
    // The values fill SheetGeometry by position, so their order must follow its fields. In
    // full-page mode the paint rectangle is the full one and both offsets are 0.
    return {full.width(),  full.height(),  paint.left() - full.left(), paint.top() - full.top(),
            paint.width(), paint.height(), printer.logicalDpiX(),      printer.logicalDpiY()};
}

bool EditDeviceMode(const IPrinter& printer, DeviceMode& record, QWidget* parent)
{
    QPrinter device(QPrinter::HighResolution);
    // No output file is passed, since the device only carries settings into the dialog and back. A
    // cancelled dialog leaves record untouched.
    printer.Configure(device, record, false);
    QPageSetupDialog dialog(&device, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QPageLayout layout = device.pageLayout();
    record.pageSize = layout.pageSize();
    record.landscape = layout.orientation() == QPageLayout::Landscape;
    // Without support for copies ApplyRecord has set the device to 1, and reading that back would
    // overwrite the count in the record.
    if (record.supportsCopies) {
        record.copies = device.copyCount();
        record.collate = device.collateCopies();
    }
    return true;
}
