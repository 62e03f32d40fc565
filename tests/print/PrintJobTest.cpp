// SPDX-License-Identifier: GPL-3.0-or-later
// Print jobs end to end: the dialog's choices printed into PDF files, read back with poppler's
// tools (pages, size, orientation, and where the ink lies).
#include "AppSettings.h"
#include "CDjVuDoc.h"
#include "CMyEdit.h"
#include "CMySpinEdit.h"
#include "CPrintDlg.h"
#include "PrintCommand.h"
#include "PrintDialogIds.h"
#include "PrintTestSupport.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr int kDpi = 20; // pdftoppm's resolution: an A4 sheet is 165 × 234 pixels
constexpr double kA4Width = 595.28, kA4Height = 841.89; // points

/// What a test does to the dialog before Print.
using DialogSetup = std::function<void(CPrintDlg&)>;

template <typename T> T* Control(CPrintDlg& dialog, int id)
{
    return qobject_cast<T*>(dialog.GetControl(id));
}

void Choose(CPrintDlg& dialog, int box, int index)
{
    auto* combo = Control<QComboBox>(dialog, box);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void SetText(CPrintDlg& dialog, int id, const QString& text)
{
    QWidget* control = dialog.GetControl(id);
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit)
        edit = control->findChild<QLineEdit*>();
    edit->setText(text);
    emit edit->editingFinished();
}

void PrintRange(CPrintDlg& dialog, const QString& range)
{
    Control<QRadioButton>(dialog, kIdRangePages)->click();
    SetText(dialog, kIdRangeText, range);
}

void Check(CPrintDlg& dialog, int id, bool on)
{
    auto* box = Control<QCheckBox>(dialog, id);
    if (box->isChecked() != on)
        box->click();
}

class PrintJobs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetAppSettings() = AppSettings();
        GetAppSettings().printSettings.paper =
            static_cast<std::int16_t>(QPageSize(QPageSize::A4).windowsId());
        ASSERT_TRUE(m_dir.isValid());
    }

    /// The job the dialog makes for page of fixture after setup, printed on printer of
    /// printers (the PDF printer by default) into out.
    PrintJob MakeJob(const QString& fixture, int page, const DialogSetup& setup, const QString& out,
                     const IPrinterSystem& printers = SystemPrinters(),
                     const QString& printer = PdfPrinterName())
    {
        m_document = std::make_unique<CDjVuDoc>();
        EXPECT_TRUE(m_document->OnOpenDocument(test::FixturePath(fixture)));
        CPrintDlg dialog(m_document.get(), page, 0, Color, nullptr, printers);
        auto* box = Control<QComboBox>(dialog, kIdPrinter);
        Choose(dialog, kIdPrinter, box->findText(printer));
        setup(dialog);
        Control<QPushButton>(dialog, kIdPrint)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        PrintJob job = dialog.MakeJob();
        job.outputFile = out;
        return job;
    }

    /// Prints the job under the progress dialog; the result code.
    static int Run(const PrintJob& job)
    {
        const std::optional<int> result = RunPrintJob(nullptr, job);
        EXPECT_TRUE(result.has_value());
        return result.value_or(-1);
    }

    QString Out(const QString& name) const { return m_dir.filePath(name); }

    /// The page numbers the halves of each page of a PDF file show (0 for an empty half).
    static std::vector<std::pair<int, int>> HalfMarks(const QString& pdf)
    {
        std::vector<std::pair<int, int>> marks;
        for (int page = 1; page <= test::ReadPdfInfo(pdf).pages; ++page) {
            const QImage sheet = test::RenderPdfPage(pdf, page, kDpi);
            const int middle = sheet.width() / 2;
            marks.emplace_back(test::MarkNumber(sheet, {0, 0, middle, sheet.height()}),
                               test::MarkNumber(sheet, {middle, 0, sheet.width(), sheet.height()}));
        }
        return marks;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CDjVuDoc> m_document;
};

} // namespace

TEST_F(PrintJobs, APageAtItsNaturalSizeIsCentredOnTheSheet)
{
    const QString pdf = Out("frame.pdf");
    ASSERT_EQ(Run(MakeJob(
                  "print-frame.djvu", 0, [](CPrintDlg&) {}, pdf)),
              0);
    const test::PdfInfo info = test::ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, kA4Width, 0.5);
    EXPECT_NEAR(info.height, kA4Height, 0.5);
    const QImage sheet = test::RenderPdfPage(pdf, 1, kDpi);
    const Rect ink = test::InkBounds(sheet);
    // 4 inches at 20 dpi, in the middle of the sheet.
    EXPECT_NEAR(ink.Width(), 80, 2);
    EXPECT_NEAR(ink.Height(), 80, 2);
    EXPECT_NEAR(ink.left + ink.right, sheet.width(), 3);
    EXPECT_NEAR(ink.top + ink.bottom, sheet.height(), 3);
    // The mask goes into the file as a 1-bit image.
    EXPECT_EQ(test::PdfImageKinds(pdf), QStringList{"gray 1"});
    // Nothing but the PDF is left in the folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"frame.pdf"});
}

TEST_F(PrintJobs, TwoPagesASheetAndBookletsFillTheHalvesOfALandscapeSheet)
{
    using Marks = std::vector<std::pair<int, int>>;
    struct Case
    {
        const char* name;
        int layout;
        QString range;
        Marks marks;
    };
    const Case cases[] = {
        {"two pages a sheet", 1, "1-3", Marks{{1, 2}, {3, 0}}},
        // Sheets (blank, 1), (2, blank), (blank, 3), (4, 5): a blank first position prints
        // only the second page, in the second half.
        {"booklet", 2, "1-5", Marks{{0, 1}, {2, 0}, {0, 3}, {4, 5}}},
    };
    for (const Case& c : cases) {
        const QString pdf = Out(QString::fromLatin1(c.name) + ".pdf");
        const auto setup = [&](CPrintDlg& dialog) {
            Choose(dialog, kIdSheetLayout, c.layout);
            PrintRange(dialog, c.range);
        };
        ASSERT_EQ(Run(MakeJob("print-marks.djvu", 0, setup, pdf)), 0) << c.name;
        const test::PdfInfo info = test::ReadPdfInfo(pdf);
        EXPECT_NEAR(info.width, kA4Height, 0.5) << c.name;
        EXPECT_NEAR(info.height, kA4Width, 0.5) << c.name;
        EXPECT_EQ(HalfMarks(pdf), c.marks) << c.name;
    }
}

TEST_F(PrintJobs, ClipContentPrintsTheContentFittedToTheSheet)
{
    const QString pdf = Out("clip.pdf");
    const auto setup = [](CPrintDlg& dialog) {
        Control<QRadioButton>(dialog, kIdRangeCurrent)->click();
        Check(dialog, kIdClipContent, true);
        Check(dialog, kIdScaleToFit, true);
    };
    ASSERT_EQ(Run(MakeJob("print-marks.djvu", 2, setup, pdf)), 0);
    const QImage sheet = test::RenderPdfPage(pdf, 1, kDpi);
    const Rect ink = test::InkBounds(sheet);
    // Page 3's box, three times as wide as high, across the whole width.
    EXPECT_NEAR(ink.Width(), sheet.width(), 2);
    EXPECT_NEAR(ink.Height(), sheet.width() / 3, 2);
    EXPECT_NEAR(ink.top + ink.bottom, sheet.height(), 3);
}

TEST_F(PrintJobs, PrinterMarginsCopiesAndPagesBeyondTheDocument)
{
    test::FakePrinterSystem printers;
    test::FakePrinterOptions options;
    options.outputFile = Out("fake.pdf");
    printers.printers = {options};
    const auto topLeft = [](CPrintDlg& dialog) { Check(dialog, kIdCenter, false); };
    // The device draws from the printable area's corner: 10 mm from the left, 15 from the top.
    ASSERT_EQ(Run(MakeJob("print-frame.djvu", 0, topLeft, {}, printers, options.name)), 0);
    Rect ink = test::InkBounds(test::RenderPdfPage(options.outputFile, 1, kDpi));
    EXPECT_NEAR(ink.left, 10 * kDpi / 25.4, 1.5);
    EXPECT_NEAR(ink.top, 15 * kDpi / 25.4, 1.5);
    // Ignoring them, from the sheet's corner.
    const auto corner = [&](CPrintDlg& dialog) {
        topLeft(dialog);
        Check(dialog, kIdIgnoreMargins, true);
    };
    ASSERT_EQ(Run(MakeJob("print-frame.djvu", 0, corner, {}, printers, options.name)), 0);
    ink = test::InkBounds(test::RenderPdfPage(options.outputFile, 1, kDpi));
    EXPECT_LE(ink.left, 1);
    EXPECT_LE(ink.top, 1);

    // Three collated copies on a driver that cannot collate: three runs of the sheets. Pages
    // beyond the document start no sheet.
    const auto copies = [](CPrintDlg& dialog) {
        PrintRange(dialog, "1, 20, 2");
        SetText(dialog, kIdCopies, "3");
        Check(dialog, kIdCollate, true);
    };
    const PrintJob job = MakeJob("print-marks.djvu", 0, copies, {}, printers, options.name);
    EXPECT_EQ(job.sheets.size(), 3u);
    ASSERT_EQ(Run(job), 0);
    const test::PdfInfo info = test::ReadPdfInfo(options.outputFile);
    ASSERT_EQ(info.pages, 6);
    std::vector<int> marks;
    for (int page = 1; page <= info.pages; ++page)
        marks.push_back(test::MarkNumber(test::RenderPdfPage(options.outputFile, page, kDpi), {}));
    EXPECT_EQ(marks, (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

TEST_F(PrintJobs, AFolderThatTakesNoFileFailsTheJobAndWritesNothing)
{
    const PrintJob missing = MakeJob(
        "print-frame.djvu", 0, [](CPrintDlg&) {}, Out("no such folder/frame.pdf"));
    EXPECT_EQ(Run(missing), PrintStartFailed);
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // A real permission refusal, where the user is not allowed to get round it.
    if (geteuid() != 0) {
        QDir(m_dir.path()).mkdir("locked");
        QFile::setPermissions(Out("locked"), QFile::ReadOwner | QFile::ExeOwner);
        const PrintJob locked = MakeJob(
            "print-frame.djvu", 0, [](CPrintDlg&) {}, Out("locked/frame.pdf"));
        EXPECT_EQ(Run(locked), PrintStartFailed);
        EXPECT_TRUE(QDir(Out("locked"))
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                        .isEmpty());
        QFile::setPermissions(Out("locked"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}
