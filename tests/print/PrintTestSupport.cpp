// SPDX-License-Identifier: GPL-3.0-or-later
// What the print tests share.
#include "PrintTestSupport.h"

#include "DecodedPage.h"
#include "TestSupport.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

namespace test {

namespace {

// Gives the print tests a printer that writes PDF files, and the means to measure what was
// written. A test fills FakePrinterSystem with options; Open turns the named entry into a
// FakePrinter, whose Configure points Qt's printer at the entry's file. Reading back,
// RenderPdfPage makes an image of a page, InkBounds finds the dark box in it and MarkNumber turns
// that box's shape into a page number. When a poppler program fails, its helper returns an empty
// result and reports nothing, so the caller's own expectations have to catch it.
class FakePrinter : public IPrinter
{
public:
    explicit FakePrinter(FakePrinterOptions options) : m_options(std::move(options)) {}
    QString Name() const override { return m_options.name; }
    QString DriverName() const override { return QStringLiteral("Fake driver"); }
    QString PortName() const override { return QStringLiteral("Test room"); }
    QString Comment() const override
    {
        return QStringLiteral("Prints into ") + m_options.outputFile;
    }
    bool DriverCollates() const override { return m_options.driverCollates; }
    int MaximumCopies() const override { return m_options.maximumCopies; }
    bool PrintsToFile() const override { return false; }
    std::vector<PaperInfo> Papers() const override
    {
        return PapersOf(
            {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter), QPageSize(QPageSize::A5)});
    }
    DeviceMode DefaultDeviceMode() const override
    {
        DeviceMode record;
        record.pageSize = QPageSize(QPageSize::A4);
        record.supportsCopies = m_options.supportsCopies;
        record.supportsOrientation = m_options.supportsOrientation;
        return record;
    }
    // The unnamed last argument is ignored: the file name comes from the options, so a test can
    // leave the job's own output file empty.
    void Configure(QPrinter& printer, const DeviceMode& record, bool fullPage,
                   const QString&) const override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        if (!m_options.outputFile.isEmpty())
            printer.setOutputFileName(m_options.outputFile);
        printer.setPageSize(record.pageSize);
        printer.setPageOrientation(record.landscape ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
        // Set after size and orientation, because Qt checks margins against the page they belong
        // to. They apply to the sheet as turned, so the left margin stays on the left in
        // landscape.
        printer.setPageMargins(m_options.margins, QPageLayout::Millimeter);
        printer.setCopyCount(record.copies);
        printer.setCollateCopies(record.collate);
        // Moves the painter's origin: the sheet's corner when true, the corner inside the margins
        // (10 mm, 15 mm by default) when false.
        printer.setFullPage(fullPage);
    }

private:
    FakePrinterOptions m_options;
};

} // namespace

// page counts from 0, so 2 opens page 3. If the document does not open, both members stay null;
// callers check page before using it.
OpenPage OpenFixturePage(const QString& name, int page)
{
    OpenPage open;
    open.source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(FixturePath(name)));
    if (open.source)
        open.page = open.source->GetPage(page, nullptr);
    return open;
}

Rect InkBounds(const QImage& image, const Rect& area)
{
    const Rect rect = area.IsEmpty() ? Rect{0, 0, image.width(), image.height()} : area;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    Rect bounds;
    for (int y = rect.top; y < rect.bottom; ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = rect.left; x < rect.right; ++x) {
            // Right and bottom are exclusive, so a single dark pixel at (4, 7) gives {4, 7, 5, 8},
            // with width and height 1.
            if (row[x] < 128)
                bounds = bounds.United({x, y, x + 1, y + 1});
        }
    }
    return bounds;
}

PdfInfo ReadPdfInfo(const QString& path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    // waitForFinished is also false when the program cannot be started, so a missing tool ends
    // here like a timeout of 60 seconds does. The zero page count then keeps loops over the pages
    // from running.
    if (!pdfinfo.waitForFinished(60000) || pdfinfo.exitCode() != 0)
        return {};
    const QString text = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    PdfInfo info;
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(text);
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
    }
    return info;
}

QStringList PdfImageKinds(const QString& path)
{
    QProcess pdfimages;
    pdfimages.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    if (!pdfimages.waitForFinished(60000) || pdfimages.exitCode() != 0)
        return {};
    QStringList kinds;
    const QStringList lines = QString::fromUtf8(pdfimages.readAllStandardOutput()).split('\n');
    // Columns: page num type width height color comp bpc enc …; two header lines.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList columns = lines[i].simplified().split(' ');
        // The output ends in a newline, so the last line is empty and splits into one column; the
        // check skips it before columns 5 and 7 are read.
        if (columns.size() > 7)
            kinds.append(columns[5] + ' ' + columns[7]);
    }
    return kinds;
}

QImage RenderPdfPage(const QString& path, int page, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess pdftoppm;
    // With -singlefile the name gets no page number, and -gray selects the .pgm suffix, which
    // together make the path loaded below.
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                    QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), QStringLiteral("-singlefile"), path, base});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    // The pixels are read into memory here, before dir goes out of scope and deletes the file.
    return QImage(base + QStringLiteral(".pgm"));
}

int MarkNumber(const QImage& sheet, const Rect& rect)
{
    const Rect ink = InkBounds(sheet, rect);
    if (ink.IsEmpty())
        return 0;
    // The ratio does not depend on the print scale: page 3's box of 240 × 80 pixels prints as
    // about 48 × 16 at 20 dpi, and 49 / 16 = 3.06 still rounds to 3.
    return static_cast<int>(std::lround(static_cast<double>(ink.Width()) / ink.Height()));
}

QStringList FakePrinterSystem::PrinterNames() const
{
    QStringList names;
    for (const FakePrinterOptions& options : printers)
        names.append(options.name);
    return names;
}

// A name in broken is still listed by PrinterNames but opens as null, which imitates a printer
// that is installed and unusable. The printer gets its own copy of the options, so later changes
// to printers do not reach it.
std::shared_ptr<const IPrinter> FakePrinterSystem::Open(const QString& name) const
{
    if (broken.contains(name))
        return nullptr;
    for (const FakePrinterOptions& options : printers) {
        if (options.name == name)
            return std::make_shared<FakePrinter>(options);
    }
    return nullptr;
}

} // namespace test
