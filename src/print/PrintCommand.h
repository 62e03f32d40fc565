// SPDX-License-Identifier: GPL-3.0-or-later
// The print command: the print dialog, the file of a PDF printer, the job and its outcome.
#pragma once

#include "CPrintDlg.h"
#include "PrinterSystem.h"

#include <QString>
#include <optional>

class CDjVuDoc;
class QWidget;

/// What the page view hands the print command.
struct PrintRequest
{
    CDjVuDoc* document = nullptr;
    int page = 0; // the current page, 0-based
    int rotation = 0;
    int mode = 0;
    std::optional<PrintSelection> selection;
};

/// Commands 57607 and 57608: runs the print dialog; after Print asks a file printer for its
/// file (cancelling there prints nothing), runs the job under the progress dialog and, when the
/// job failed and the user did not stop it, says so (string 257). Main thread.
void RunPrintCommand(QWidget* parent, const PrintRequest& request,
                     const IPrinterSystem& printers = SystemPrinters());

/// Asks for the PDF file to print document into, in a save dialog titled with the PDF
/// printer's name that offers the document's name with ".pdf" in the folder used last during
/// the run; refuses the document's own file (string 208) and asks again. None when cancelled.
std::optional<QString> ChoosePdfFile(QWidget* parent, const CDjVuDoc& document);

/// Runs job under the progress dialog; returns the job's result code, or none when the user
/// stopped it. Main thread.
std::optional<int> RunPrintJob(QWidget* parent, const PrintJob& job);
