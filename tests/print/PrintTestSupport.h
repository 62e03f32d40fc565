// SPDX-License-Identifier: GPL-3.0-or-later
// What the print tests share: open pages, where the ink lies in an image, PDF files read back
// with poppler's tools, and a printer system of the tests' own.
#pragma once

#include "DjVuSource.h"
#include "Geometry.h"
#include "PrinterSystem.h"

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class DecodedPage;

namespace test {

/// A decoded page held open through its document's source.
struct OpenPage
{
    RefPtr<DjVuSource> source;
    std::shared_ptr<DecodedPage> page;
};
OpenPage OpenFixturePage(const QString& name, int page = 0);

/// The bounding box of the pixels darker than mid-grey in rect of image (the whole image
/// without one); empty when there are none.
Rect InkBounds(const QImage& image, const Rect& rect = {});

/// What pdfinfo reports of a PDF file: its page count and the first page's size in points.
struct PdfInfo
{
    int pages = 0;
    double width = 0;
    double height = 0;
};
PdfInfo ReadPdfInfo(const QString& path);

/// The colour space and bits per component of each image in a PDF file, as pdfimages lists
/// them ("gray 1", "rgb 8", …).
QStringList PdfImageKinds(const QString& path);

/// Page (1-based) of a PDF file rendered by pdftoppm at dpi, in grey; null when that fails.
QImage RenderPdfPage(const QString& path, int page, int dpi);

/// The page number a page of print-marks.djvu shows in rect of a printed sheet: its box's
/// width over its height, rounded; 0 when rect has no ink.
int MarkNumber(const QImage& sheet, const Rect& rect);

/// A printer of the tests' own: prints into a PDF file the test names (no save dialog), with
/// printer margins, copies the driver cannot collate, and a copy limit.
struct FakePrinterOptions
{
    QString name = QStringLiteral("Test printer");
    QString outputFile;
    QMarginsF margins{10, 15, 20, 25}; // millimetres: left, top, right, bottom
    int maximumCopies = 5;
    bool supportsCopies = true;
    bool driverCollates = false;
    bool supportsOrientation = true;
};

/// A printer system that offers the fake printers given, in order, and can open all of them
/// except those named in broken.
class FakePrinterSystem : public IPrinterSystem
{
public:
    std::vector<FakePrinterOptions> printers;
    QStringList broken;
    QString defaultPrinter;

    QStringList PrinterNames() const override;
    QString DefaultPrinterName() const override { return defaultPrinter; }
    std::shared_ptr<const IPrinter> Open(const QString& name) const override;
};

} // namespace test
