// SPDX-License-Identifier: GPL-3.0-or-later
// The print command: the PDF file dialog and the command's messages.
#include "PrintCommand.h"

#include "AppSettings.h"
#include "CDjVuDoc.h"
#include "CPrintDlg.h"
#include "CProgressDlg.h"
#include "ModalWatcher.h"
#include "PrintDialogIds.h"
#include "PrintTestSupport.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

/// Types path into a file dialog's name field and accepts it once the watcher's poll is over
/// (accepting may ask whether to replace the file, and the watcher must be free to answer).
void AnswerFileDialog(QFileDialog& dialog, const QString& path)
{
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
}

} // namespace

TEST(PrintCommand, ThePdfFileDialogRefusesTheDocumentItself)
{
    GetAppSettings() = AppSettings();
    QTemporaryDir dir;
    const QString book = dir.filePath("book.djvu");
    ASSERT_TRUE(QFile::copy(test::FixturePath("book.djvu"), book));
    CDjVuDoc document;
    ASSERT_TRUE(document.OnOpenDocument(book));
    document.SetPathName(book);

    std::vector<QString> titles;
    std::vector<QString> offered;
    int asked = 0;
    test::ModalWatcher watcher(QMessageBox::Yes);
    watcher.onDialog = [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Each dialog is answered once (the next one may live at the same address).
        if (!dialog || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        titles.push_back(dialog->windowTitle());
        const auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        offered.push_back(name ? name->text() : QString());
        AnswerFileDialog(*dialog, ++asked == 1 ? book : dir.filePath("copy.pdf"));
    };
    const std::optional<QString> file = ChoosePdfFile(nullptr, document);
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, dir.filePath("copy.pdf"));
    // The file dialog asks before replacing the file, then the document is refused.
    ASSERT_EQ(watcher.Boxes().size(), 2u);
    EXPECT_EQ(watcher.Boxes()[1].text, LoadString(208));
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], PdfPrinterName());
    EXPECT_EQ(offered[0], "book.pdf");

    // Cancelled: no file.
    watcher.onDialog = [](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    };
    EXPECT_FALSE(ChoosePdfFile(nullptr, document));
}

TEST(PrintCommand, AFailedJobSaysSoAndACancelledDialogPrintsNothing)
{
    GetAppSettings() = AppSettings();
    CDjVuDoc document;
    ASSERT_TRUE(document.OnOpenDocument(test::FixturePath("print-frame.djvu")));
    QTemporaryDir dir;
    test::FakePrinterSystem printers;
    test::FakePrinterOptions options;
    options.outputFile = dir.filePath("no such folder/out.pdf");
    printers.printers = {options};

    test::ModalWatcher watcher;
    watcher.onDialog = [](QWidget* modal) {
        if (auto* dialog = qobject_cast<CPrintDlg*>(modal))
            qobject_cast<QPushButton*>(dialog->GetControl(kIdPrint))->click();
    };
    RunPrintCommand(nullptr, {&document, 0, 0, Color, std::nullopt}, printers);
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].text, LoadString(257));

    // Closing the print dialog, or cancelling the PDF file, starts no job.
    watcher.onDialog = [](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal);
            dialog && !qobject_cast<CProgressDlg*>(modal))
            dialog->reject();
    };
    RunPrintCommand(nullptr, {&document, 0, 0, Color, std::nullopt}, printers);
    GetAppSettings().printSettings.printerName = PdfPrinterName();
    bool printed = false;
    watcher.onDialog = [&](QWidget* modal) {
        if (auto* dialog = qobject_cast<CPrintDlg*>(modal)) {
            qobject_cast<QPushButton*>(dialog->GetControl(kIdPrint))->click();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            files->reject();
        } else if (qobject_cast<CProgressDlg*>(modal)) {
            printed = true;
        }
    };
    RunPrintCommand(nullptr, {&document, 0, 0, Color, std::nullopt});
    EXPECT_FALSE(printed);
    EXPECT_EQ(watcher.Boxes().size(), 1u);
}
