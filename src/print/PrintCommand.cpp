// SPDX-License-Identifier: GPL-3.0-or-later
// The print command.
#include "PrintCommand.h"

#include "CDjVuDoc.h"
#include "CProgressDlg.h"
#include "DjVuSource.h"
#include "FileDialogFilter.h"
#include "PathIdentity.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace {

/// The folder the PDF dialog opens in; the one used last during the run.
QString& PdfFolder()
{
    // Stays empty until ChoosePdfFile stores a first choice, and StartFolder falls back on other
    // folders until then.
    static QString folder;
    return folder;
}

/// The file the document was read from.
QString DocumentFile(const CDjVuDoc& document)
{
    return document.GetSource() ? document.GetSource()->GetFileName() : document.GetPathName();
}

QString StartFolder(const CDjVuDoc& document)
{
    if (!PdfFolder().isEmpty())
        return PdfFolder();
    const QFileInfo file(DocumentFile(document));
    // A document may lie in a folder that has gone or is read-only, where no PDF could be written;
    // the user's documents folder and then the home folder take over.
    if (file.dir().exists() && QFileInfo(file.absolutePath()).isWritable())
        return file.absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

/// The document's name with ".pdf" in place of its DjVu extension.
QString PdfName(const CDjVuDoc& document)
{
    QString name = document.GetTitle();
    for (const QString& extension : {QStringLiteral(".djvu"), QStringLiteral(".djv")}) {
        if (name.endsWith(extension, Qt::CaseInsensitive)) {
            name.chop(extension.size());
            // Only one extension is dropped: a.djv.djvu becomes a.djv.pdf, while without the break
            // the second pass would cut .djv as well. A name with neither extension just gains
            // .pdf.
            break;
        }
    }
    return name + QStringLiteral(".pdf");
}

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, int text)
{
    QMessageBox box(icon, LoadString(IDS_APP_TITLE), LoadString(text), QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

std::optional<QString> ChoosePdfFile(QWidget* parent, const CDjVuDoc& document)
{
    QString start = QDir(StartFolder(document)).filePath(PdfName(document));
    while (true) {
        QFileDialog dialog(parent, PdfPrinterName(), start);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        const QStringList filters = DialogFilters(LoadString(IDS_PDF_FILTER));
        dialog.setNameFilters(filters);
        // first() must not be called on an empty list, so a filter text that yields no entries
        // leaves the dialog without a selection.
        if (!filters.isEmpty())
            dialog.selectNameFilter(filters.first());
        // Qt appends this only to a name typed without a suffix: report becomes report.pdf.
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString path = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
        // Remembered before the check below, so even a refused choice sets the folder for the next
        // print.
        PdfFolder() = QFileInfo(path).absolutePath();
        // Writing the PDF over the open document would destroy it.
        if (!IsSameFile(path, DocumentFile(document)))
            return path;
        ShowMessage(parent, QMessageBox::Warning, IDS_SAVE_OVER_ORIGINAL);
        // The dialog opens again at the refused path, so the user only has to change the name.
        start = path;
    }
}

std::optional<int> RunPrintJob(QWidget* parent, const PrintJob& job)
{
    // The worker gets the bare address of job, which must outlive it; the dialog's destructor
    // waits for the thread, so the caller's job is free again once this function returns.
    CProgressDlg progress(PrintWorker, &job, parent);
    const bool finished = progress.exec() == QDialog::Accepted;
    // A stopped job ends with PrintDone just as a finished one does, so only the dialog's outcome
    // tells them apart.
    if (!finished)
        return std::nullopt;
    return progress.GetResultCode();
}

void RunPrintCommand(QWidget* parent, const PrintRequest& request, const IPrinterSystem& printers)
{
    if (!request.document || !request.document->GetSource())
        return;
    CPrintDlg dialog(request.document, request.page, request.rotation, request.mode, parent,
                     printers);
    // Has to come before exec, which returns only after the user has closed the dialog.
    if (request.selection)
        dialog.SetSelection(*request.selection);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The job is a snapshot of the accepted dialog; its output file is still open and is filled in
    // below for a printer that prints to a file.
    PrintJob job = dialog.MakeJob();
    if (job.printer->PrintsToFile()) {
        const std::optional<QString> file = ChoosePdfFile(parent, *request.document);
        // Leaving here drops the job before a worker has started, so nothing is written.
        if (!file)
            return;
        job.outputFile = *file;
    }
    const std::optional<int> result = RunPrintJob(parent, job);
    // No result means the user stopped the job and 0 means it is done, both without a message; the
    // codes 1 to 3 share this one text.
    if (result && *result > 0)
        ShowMessage(parent, QMessageBox::Information, IDS_CANNOT_PRINT);
}
