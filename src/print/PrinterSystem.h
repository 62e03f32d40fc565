// SPDX-License-Identifier: GPL-3.0-or-later
// The printers the print dialog offers: the system's (CUPS) and a printer that writes PDF files,
// their papers, their settings records, and how a QPrinter is set up for one of them.
#pragma once

#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPrinter;
class QWidget;

/// One paper a printer supports: its name (at most 64 characters), the system's paper code
/// (PaperCode) and its portrait size in tenths of a millimetre.
struct PaperInfo
{
    QString name;
    int code = 0;
    int width = 0;
    int height = 0;
    QPageSize pageSize;
};

/// A printer's settings record: the paper, orientation, copies and collation it prints with.
struct DeviceMode
{
    QPageSize pageSize;
    bool landscape = false;
    int copies = 1;
    bool collate = false;
    bool supportsOrientation = true;
    bool supportsCopies = false;
};

/// The sheet as a printer prints it for a settings record, in device pixels: the whole sheet
/// and the part it can print on (its offset from the sheet's corner and its size), and the
/// device's resolution.
struct SheetGeometry
{
    int physicalWidth = 0;
    int physicalHeight = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
    int printableWidth = 0;
    int printableHeight = 0;
    int dpiX = 0;
    int dpiY = 0;
};

/// One printer as it was opened: its description, papers, default settings record, and the
/// set-up of a QPrinter for a record. Immutable once made, so the print job's thread may set up
/// its own QPrinter with it while the window thread goes on.
class IPrinter
{
public:
    virtual ~IPrinter() = default;

    virtual QString Name() const = 0;
    /// The printer's make and model, its location and its description ("类型", "位置", "备注").
    virtual QString DriverName() const = 0;
    virtual QString PortName() const = 0;
    virtual QString Comment() const = 0;
    /// Whether the printer collates copies itself.
    virtual bool DriverCollates() const = 0;
    /// The most copies one job may ask for.
    virtual int MaximumCopies() const = 0;
    /// Whether printing writes a PDF file that the user names after choosing Print.
    virtual bool PrintsToFile() const = 0;
    /// The supported papers, without the user-defined size.
    virtual std::vector<PaperInfo> Papers() const = 0;
    /// The record the printer starts with when none is remembered.
    virtual DeviceMode DefaultDeviceMode() const = 0;
    /// Sets printer up to print on this printer with record (and, for a file printer, into
    /// outputFile); fullPage lets the device draw on the whole sheet, origin at its corner.
    virtual void Configure(QPrinter& printer, const DeviceMode& record, bool fullPage,
                           const QString& outputFile = {}) const = 0;
};

/// Where the printers come from. The program uses the system's printers and the PDF printer;
/// tests put printers of their own in its place.
class IPrinterSystem
{
public:
    virtual ~IPrinterSystem() = default;
    /// The names of every printer offered, in the order the dialog lists them.
    virtual QStringList PrinterNames() const = 0;
    /// The name of the system's default printer, empty without one.
    virtual QString DefaultPrinterName() const = 0;
    /// The printer of name, none when it cannot be opened or described.
    virtual std::shared_ptr<const IPrinter> Open(const QString& name) const = 0;
};

/// The system's printers (CUPS), and the PDF printer always last. Main thread.
const IPrinterSystem& SystemPrinters();

/// The name of the PDF printer, string 300.
QString PdfPrinterName();

/// The paper code of size: its Windows paper number where it has one (A4 9, Letter 1, …), and
/// for a size without one (ISO B5 among them) a number of our own from 0x7000 on, so that no
/// paper gets the 0 of "no paper chosen" or the 256 of the user-defined size.
int PaperCode(const QPageSize& size);

/// The papers of QPageSize sizes, each with its name, code and size; user-defined sizes are
/// left out.
std::vector<PaperInfo> PapersOf(const QList<QPageSize>& sizes);

/// The sheet geometry of a QPrinter that has been set up (QPrinter::HighResolution).
SheetGeometry ReadSheetGeometry(const QPrinter& printer);

/// Runs the printer's own settings dialog (Qt's page set-up dialog) on record; true when the
/// user confirmed it, and then the record holds the chosen paper and orientation.
bool EditDeviceMode(const IPrinter& printer, DeviceMode& record, QWidget* parent);
