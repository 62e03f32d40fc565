// SPDX-License-Identifier: GPL-3.0-or-later
// A print job: what the print dialog hands the worker thread, and the worker.
#pragma once

#include "DisplaySettings.h"
#include "DjVuSource.h"
#include "Geometry.h"
#include "PrintSettings.h"
#include "PrinterSystem.h"
#include "RefCount.h"
#include "SheetList.h"

#include <QString>
#include <memory>
#include <optional>

class IProgressInfo;

/// Everything one print job reads, made by the print dialog when the user chose Print and not
/// changed afterwards (the worker reads it while the window thread waits in the progress
/// dialog). Holds a reference of the document's source for as long as it lives.
struct PrintJob
{
    SheetList sheets;
    std::shared_ptr<const IPrinter> printer;
    DeviceMode deviceMode;
    PrintSettings settings;
    DisplaySettings display; // the application's tones, used when "adjust printing" is on
    int rotation = 0;
    int mode = Color;
    /// The selection (page coordinates) printed as a crop of the first page: set when the
    /// range is the selection.
    std::optional<Rect> crop;
    bool twoPages = false; // two pages per sheet, never with a selection
    RefPtr<DjVuSource> source;
    QString title;      // names the print document
    QString outputFile; // the PDF file the user chose, for a printer that prints to a file
};

/// The result codes of a print job.
enum PrintResult
{
    PrintDone = 0,          // done, or stopped by the user
    PrintNoDevice = 1,      // the printer is not valid
    PrintStartFailed = 2,   // the print document could not be started (or written out)
    PrintNewPageFailed = 3, // a further sheet could not be started
};

/// The thread procedure of a print job: prints the job (GetUserData) sheet by sheet, showing
/// its progress, and ends with StopProgress and the result code it returns. A printer that
/// prints to a file writes a temporary file beside the chosen one and renames it into place
/// only when the whole document was written. A job that is stopped, or that has no sheet with
/// a page of the document, prints nothing and leaves no file. Runs on the progress dialog's
/// worker thread.
int PrintWorker(IProgressInfo* progress);

/// The two halves of a sheet area: left and right on a landscape sheet, upper and lower on a
/// portrait one.
std::pair<Rect, Rect> SheetHalves(const Rect& sheet, bool landscape);
