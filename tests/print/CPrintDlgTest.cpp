// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog: printers, the orientation flip, copies, enabling, the unit of the margin
// edits, the range text, the paper size text and the preview.
#include "CPrintDlg.h"

#include "AppSettings.h"
#include "CDjVuDoc.h"
#include "CMyEdit.h"
#include "CMySpinEdit.h"
#include "FormatNumber.h"
#include "ModalWatcher.h"
#include "PrintDialogIds.h"
#include "PrintTestSupport.h"
#include "StringTable.h"
#include "SystemColors.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

// Sets the name alone and leaves the other options at their defaults. The tests count on those
// defaults: Alpha, for instance, is expected to allow 5 copies.
test::FakePrinterOptions Named(const QString& name)
{
    test::FakePrinterOptions options;
    options.name = name;
    return options;
}

// The dialogs are locals of the test bodies, so the document and the printers held here outlive
// them. A dialog takes its starting state from the global settings, so a test that needs another
// start changes the settings before it calls Make.
class PrintDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are global and a closing dialog writes its choices back to them. Without
        // this reset one test's printer or margins would be the next test's starting point.
        GetAppSettings() = AppSettings();
        GetAppSettings().units = CMyEdit::Centimetres;
        // Each printer's record outlives the dialog: every test asks for its paper.
        GetAppSettings().printSettings.paper =
            static_cast<std::int16_t>(QPageSize(QPageSize::A4).windowsId());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // document that did not open.
        ASSERT_TRUE(m_document.OnOpenDocument(test::FixturePath("print-marks.djvu")));
        // The order matters: Alpha comes first and is the one chosen when neither a remembered nor
        // a default printer is found. Beta has a copy limit below 2, and Plain cannot make copies
        // by itself.
        m_printers.printers = {Named("Alpha"), Named("Beta"), Named("Plain")};
        m_printers.printers[1].maximumCopies = 1;
        m_printers.printers[2].supportsCopies = false;
    }

    // The page counts from 0, unlike the page numbers in a sheet list, which count from 1: Make(1)
    // previews page 2.
    std::unique_ptr<CPrintDlg> Make(int page = 0)
    {
        auto dialog = std::make_unique<CPrintDlg>(&m_document, page, 0, Color, nullptr, m_printers);
        dialog->show();
        // Focus changes, which the dialog reads its edits on, need an active window.
        dialog->activateWindow();
        // This is EXPECT because GoogleTest's ASSERT macros return without a value and so cannot
        // be used in a function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    // The cast gives null if the control is of another class, and the callers use the result
    // unchecked, so T has to match the control behind the id.
    template <typename T> static T* Control(CPrintDlg& dialog, int id)
    {
        return qobject_cast<T*>(dialog.GetControl(id));
    }

    static void Choose(CPrintDlg& dialog, int box, int index)
    {
        auto* combo = Control<QComboBox>(dialog, box);
        combo->setCurrentIndex(index);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is emitted by hand to stand in for the user's pick.
        emit combo->activated(index);
    }

    /// Types text into the edit of control id and moves the focus on.
    static void TypeAndLeave(CPrintDlg& dialog, int id, const QString& text)
    {
        QWidget* control = dialog.GetControl(id);
        // The id may name a line edit itself or a control that has one inside, as the copies spin
        // box does. Keys have to go to the inner edit in that case.
        auto* edit = qobject_cast<QLineEdit*>(control);
        if (!edit)
            edit = control->findChild<QLineEdit*>();
        control->setFocus();
        // With the old text selected, the first key replaces it instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Moving the focus is what makes the dialog read the edit. The Close button only receives
        // the focus here and is not clicked, so the dialog stays open.
        dialog.GetControl(kIdClose)->setFocus();
    }

    CDjVuDoc m_document;
    test::FakePrinterSystem m_printers;
};

} // namespace

// A remembered printer wins over the system default. If it is gone, the default is used, of which
// only the part before the first comma is the name: "Plain,driver,port" gives Plain. With neither,
// the first printer in the list is opened.
TEST_F(PrintDialog, OpensTheRememberedOrTheDefaultOrTheFirstPrinter)
{
    struct Case
    {
        QString remembered;
        QString systemDefault;
        QString chosen;
    };
    for (const Case& c : {Case{"Beta", "Plain", "Beta"}, Case{"Gone", "Plain,driver,port", "Plain"},
                          Case{"", "", "Alpha"}}) {
        // Both names have to be in place before Make, because the printer is picked while the
        // dialog is being made.
        GetAppSettings().printSettings.printerName = c.remembered;
        m_printers.defaultPrinter = c.systemDefault;
        auto dialog = Make();
        EXPECT_EQ(Control<QComboBox>(*dialog, kIdPrinter)->currentText(), c.chosen);
        ASSERT_TRUE(dialog->HasPrinter());
        EXPECT_EQ(dialog->GetPrinter()->Name(), c.chosen);
        EXPECT_EQ(Control<QLabel>(*dialog, kIdDriver)->text(), "Fake driver");
        EXPECT_EQ(Control<QLabel>(*dialog, kIdPort)->text(), "Test room");
    }
    // This is the real printer list, not the fake one: the PDF printer has to come last in it,
    // under the name held in string 300.
    EXPECT_EQ(SystemPrinters().PrinterNames().last(), PdfPrinterName());
    EXPECT_EQ(PdfPrinterName(), LoadString(300));
}

// Layout 0 is one page a sheet, 1 is two pages and 2 is a booklet. Only a change between 0 and the
// other two turns the sheet. From portrait, 1 gives landscape, 2 and 1 after it keep landscape,
// and 0 returns to portrait. Code that turned the sheet at every choice would fail at the second
// step.
TEST_F(PrintDialog, SwitchingBetweenOneAndTwoPagesASheetTurnsTheSheet)
{
    auto dialog = Make();
    ASSERT_FALSE(dialog->GetSettings().landscape);
    struct Step
    {
        int layout;
        bool landscape;
    };
    for (const Step step : {Step{1, true}, Step{2, true}, Step{1, true}, Step{0, false},
                            Step{2, true}, Step{0, false}}) {
        Choose(*dialog, kIdSheetLayout, step.layout);
        // The orientation is held in the settings, in the printer's device mode and in the radio
        // buttons, and the three have to agree after each step.
        EXPECT_EQ(dialog->GetSettings().landscape, step.landscape) << step.layout;
        EXPECT_EQ(dialog->GetDeviceMode().landscape, step.landscape) << step.layout;
        EXPECT_EQ(Control<QRadioButton>(*dialog, kIdLandscape)->isChecked(), step.landscape);
        EXPECT_EQ(dialog->GetSettings().printAsBooklet, step.layout == 2);
    }
    // The geometry follows the record: a landscape A4 at the printer's resolution.
    Choose(*dialog, kIdSheetLayout, 1);
    EXPECT_GT(dialog->GetSheetGeometry().physicalWidth, dialog->GetSheetGeometry().physicalHeight);
}

TEST_F(PrintDialog, CopiesStayWithinThePrintersLimits)
{
    auto dialog = Make();
    auto* copies = Control<CMySpinEdit>(*dialog, kIdCopies);
    auto* collate = Control<QCheckBox>(*dialog, kIdCollate);
    EXPECT_EQ(dialog->GetMaximumCopies(), 5);
    EXPECT_FALSE(collate->isEnabled());
    struct Case
    {
        QString typed;
        std::uint32_t copies;
    };
    // Alpha's limit is 5, so 9 becomes 5, and 0 is raised to 1. Collating has a meaning only from
    // two copies on, so its box follows the corrected number, not the typed one.
    for (const Case& c : {Case{"3", 3}, Case{"9", 5}, Case{"0", 1}, Case{"", 1}}) {
        TypeAndLeave(*dialog, kIdCopies, c.typed);
        EXPECT_EQ(dialog->GetSettings().copies, c.copies) << c.typed.toStdString();
        EXPECT_EQ(copies->GetNumber(), static_cast<int>(c.copies));
        EXPECT_EQ(collate->isEnabled(), c.copies >= 2);
    }
    // From 4 the first step reaches 5 and the second has no effect. Ten steps down from there stop
    // at 1, and the collate box follows these changes without a change of focus.
    copies->SetNumber(4);
    copies->stepBy(1);
    copies->stepBy(1);
    EXPECT_EQ(copies->GetNumber(), 5);
    EXPECT_TRUE(collate->isEnabled());
    copies->stepBy(-10);
    EXPECT_EQ(copies->GetNumber(), 1);
    EXPECT_FALSE(collate->isEnabled());

    // A driver limit below 2 counts as 9999; a printer without copies prints one.
    GetAppSettings().printSettings.copies = 20000;
    GetAppSettings().printSettings.printerName = "Beta";
    // Beta's limit of 1 counts as 9999, so the remembered 20000 is cut to 9999 as the dialog
    // opens.
    auto beta = Make();
    EXPECT_EQ(beta->GetMaximumCopies(), 9999);
    EXPECT_EQ(beta->GetSettings().copies, 9999u);
    GetAppSettings().printSettings.printerName = "Plain";
    auto plain = Make();
    // For a printer without copies the remembered number is not used: the count is 1 and the edit
    // is disabled.
    EXPECT_EQ(plain->GetSettings().copies, 1u);
    EXPECT_FALSE(plain->GetControl(kIdCopies)->isEnabled());
}

TEST_F(PrintDialog, ControlsAreEnabledByTheState)
{
    auto dialog = Make();
    const auto enabled = [&](int id) { return dialog->GetControl(id)->isEnabled(); };
    // No selection has been set yet, so that range cannot be chosen, and the range text is open
    // only while the page range is the chosen one.
    EXPECT_FALSE(enabled(kIdRangeSelection));
    EXPECT_FALSE(enabled(kIdRangeText));
    EXPECT_FALSE(enabled(kIdOffsetLeft)); // centred
    EXPECT_TRUE(enabled(kIdScale));
    // Centring is on at the start, so this click turns it off and frees the offsets, which have no
    // say in a centred page.
    Control<QCheckBox>(*dialog, kIdCenter)->click();
    EXPECT_TRUE(enabled(kIdOffsetLeft) && enabled(kIdOffsetTop));
    // Fitting works out the scale itself, so the scale and shrink controls are closed while it is
    // on.
    Control<QCheckBox>(*dialog, kIdScaleToFit)->click();
    EXPECT_FALSE(enabled(kIdScale) || enabled(kIdShrink));
    Control<QRadioButton>(*dialog, kIdRangePages)->click();
    EXPECT_TRUE(enabled(kIdRangeText) && enabled(kIdOddEven));
    // Odd or even pages can be picked from a range of pages but not from the single current page.
    // The sheet layout stays open for both.
    Control<QRadioButton>(*dialog, kIdRangeCurrent)->click();
    EXPECT_FALSE(enabled(kIdOddEven));
    EXPECT_TRUE(enabled(kIdSheetLayout));

    // The selection is a page counted from 0 and a rectangle on it. Setting it on an open dialog
    // makes the range available at once; the click below then chooses it.
    dialog->SetSelection({4, {100, 920, 340, 1000}});
    EXPECT_TRUE(enabled(kIdRangeSelection));
    Control<QRadioButton>(*dialog, kIdRangeSelection)->click();
    EXPECT_FALSE(enabled(kIdClipContent) || enabled(kIdSheetLayout) || enabled(kIdReverse));

    // Without a printer nothing can be chosen and nothing printed.
    m_printers.broken = {"Alpha", "Beta", "Plain"};
    // The printers were marked as broken before this dialog is made, so each attempt to open one
    // fails, and the dialog has to come up without a printer instead of not at all.
    auto none = Make();
    EXPECT_FALSE(none->HasPrinter());
    for (const int id : {kIdPrint, kIdPaper, kIdProperties, kIdCopies, kIdPortrait, kIdRangeAll,
                         kIdMarginLeft, kIdSheetLayout})
        EXPECT_FALSE(none->GetControl(id)->isEnabled()) << id;
    EXPECT_TRUE(Control<QLabel>(*none, kIdPaperSizeText)->text().isEmpty());
}

TEST_F(PrintDialog, MarginEditsSwitchToTheUnitTypedAndStoreMillimetres)
{
    auto dialog = Make();
    auto* left = Control<CMyEdit>(*dialog, kIdMarginLeft);
    EXPECT_EQ(left->text(), "0 cm");
    // The edit keeps the unit that was typed, although the settings ask for centimetres, while the
    // record holds millimetres: 1 in is stored as 25.4.
    TypeAndLeave(*dialog, kIdMarginLeft, "1 in");
    EXPECT_EQ(left->text(), "1 in");
    EXPECT_DOUBLE_EQ(dialog->GetSettings().marginLeft, 25.4);
    // Centring has to be off first, since a disabled offset edit would not take the focus or the
    // keys.
    Control<QCheckBox>(*dialog, kIdCenter)->click();
    TypeAndLeave(*dialog, kIdOffsetTop, "15 mm");
    EXPECT_DOUBLE_EQ(dialog->GetSettings().posTop, 15.0);
    // Closing keeps the choices for the next dialog.
    dialog->reject();
    EXPECT_DOUBLE_EQ(GetAppSettings().printSettings.marginLeft, 25.4);
    EXPECT_EQ(GetAppSettings().printSettings.printerName, "Alpha");
}

TEST_F(PrintDialog, PrintBuildsTheSheetsOrRefusesABadRange)
{
    auto dialog = Make(2);
    Control<QRadioButton>(*dialog, kIdRangePages)->click();
    // A range without an end is refused. Print then shows message 289 and leaves the dialog open,
    // so that the text can be corrected.
    TypeAndLeave(*dialog, kIdRangeText, "1-");
    {
        // The watcher has to exist before the click: the message box is modal, and click() does
        // not return until something has closed it.
        test::ModalWatcher watcher;
        Control<QPushButton>(*dialog, kIdPrint)->click();
        ASSERT_EQ(watcher.Boxes().size(), 1u);
        EXPECT_EQ(watcher.Boxes()[0].text, LoadString(289));
        EXPECT_EQ(watcher.Boxes()[0].icon, QMessageBox::Warning);
    }
    EXPECT_TRUE(dialog->isVisible());
    TypeAndLeave(*dialog, kIdRangeText, "3-1, 7");
    Control<QPushButton>(*dialog, kIdPrint)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // A falling range prints backwards, so "3-1, 7" gives pages 3, 2, 1 and 7. The second number
    // of each sheet is 0 because no other page shares it.
    EXPECT_EQ(dialog->GetSheetList(), (SheetList{{3, 0}, {2, 0}, {1, 0}, {7, 0}}));

    // A selection on another page prints from its own page, as a crop.
    auto selected = Make(2);
    selected->SetSelection({5, {100, 920, 340, 1000}});
    Control<QRadioButton>(*selected, kIdRangeSelection)->click();
    // Two pages a sheet is set in code although the selection has disabled the box. The selection
    // has to win: one sheet with page 6, which is index 5 counted from 0, and a job with twoPages
    // off.
    Choose(*selected, kIdSheetLayout, 1);
    Control<QPushButton>(*selected, kIdPrint)->click();
    EXPECT_EQ(selected->GetSheetList(), (SheetList{{6, 0}}));
    const PrintJob job = selected->MakeJob();
    EXPECT_EQ(job.crop, (Rect{100, 920, 340, 1000}));
    EXPECT_FALSE(job.twoPages);
}

TEST_F(PrintDialog, ThePaperSizeTextFollowsOrientationAndUnits)
{
    auto dialog = Make();
    auto* label = Control<QLabel>(*dialog, kIdPaperSizeText);
    // Builds the expected text from the same string and number format as the label, so the test
    // does not depend on the language or the decimal sign.
    const auto text = [](const char* a, const char* b, const char* unit) {
        return FormatText(LoadString(258), {FormatNumber(QString(a).toDouble()),
                                            FormatNumber(QString(b).toDouble()), unit});
    };
    EXPECT_EQ(label->text(), text("21", "29.7", "cm"));
    Control<QRadioButton>(*dialog, kIdLandscape)->click();
    EXPECT_EQ(label->text(), text("29.7", "21", "cm"));
    Choose(*dialog, kIdPaper, 1); // Letter
    // Letter keeps the landscape orientation chosen before: 11 by 8.5 inches is 27.94 by 21.59 cm.
    EXPECT_EQ(label->text(), text("27.94", "21.59", "cm"));
    GetAppSettings().units = CMyEdit::Inches;
    GetAppSettings().printSettings.landscape = false;
    // A new dialog is made to take up the changed unit. A4 in inches is 210 / 25.4 = 8.27 by 297 /
    // 25.4 = 11.69, rounded to two decimals.
    auto inches = Make();
    EXPECT_EQ(Control<QLabel>(*inches, kIdPaperSizeText)->text(), text("8.27", "11.69", "in"));
}

TEST_F(PrintDialog, ThePreviewShowsThePaperThePrintableAreaAndThePage)
{
    GetAppSettings().printSettings.scaleToFit = true;
    auto dialog = Make(1);
    const QImage preview = dialog->GetPreviewImage();
    ASSERT_FALSE(preview.isNull());
    const QRgb face = GetSystemQColor(SystemColor::ButtonFace).rgb();
    const QRgb paper = GetSystemQColor(SystemColor::Window).rgb();
    // A portrait A4 sheet fills the height of the area (less 1 and 6 pixels) and is centred.
    const int w = preview.width() - 7;
    const int h = preview.height() - 7;
    // The height sets the size and the width follows from A4's 210 to 297: a height of 594 pixels
    // gives a width of 420.
    const int sheetWidth = h * 210 / 297;
    const Rect sheet{1 + (w - sheetWidth) / 2, 1, 1 + (w - sheetWidth) / 2 + sheetWidth, 1 + h};
    EXPECT_EQ(preview.pixel(0, 0), face);
    // The colours are read 3 pixels away from the sheet's edge, so that a border or a rounding
    // difference of a pixel does not matter.
    EXPECT_EQ(preview.pixel(sheet.left - 3, h / 2), face);
    // The printer's margin (10 mm at the left of 210) is paper without ink.
    EXPECT_EQ(preview.pixel(sheet.left + 3, h / 2), paper);
    const Rect ink = test::InkBounds(preview, sheet);
    ASSERT_FALSE(ink.IsEmpty());
    // The ink may begin only behind the unprintable strip, which is 10 of the sheet's 210 mm: 20
    // pixels on a sheet 420 pixels wide.
    EXPECT_GE(ink.left, sheet.left + sheetWidth * 10 / 210);
    // Page 2's box: twice as wide as high.
    EXPECT_EQ(test::MarkNumber(preview, sheet), 2);

    // Two pages a sheet: pages 2 and 3 side by side on a landscape sheet.
    Choose(*dialog, kIdSheetLayout, 1);
    const QImage twoUp = dialog->GetPreviewImage();
    // The landscape sheet is limited by the width instead, so the height is now derived and the
    // free space lies above and below the sheet.
    const int sheetHeight = w * 210 / 297;
    const int top = 1 + (h - sheetHeight) / 2;
    const int middle = 1 + w / 2;
    EXPECT_EQ(twoUp.pixel(w / 2, top - 3), face);
    EXPECT_EQ(test::MarkNumber(twoUp, {1, top, middle, top + sheetHeight}), 2);
    EXPECT_EQ(test::MarkNumber(twoUp, {middle, top, 1 + w, top + sheetHeight}), 3);
}

TEST_F(PrintDialog, ThePrintersPropertiesSetOrientationAndPaper)
{
    auto dialog = Make();
    test::ModalWatcher watcher;
    // Runs inside the click below, while the page setup dialog is open. It has to accept that
    // dialog, or the click would not return.
    watcher.onDialog = [](QWidget* modal) {
        auto* setup = qobject_cast<QPageSetupDialog*>(modal);
        if (!setup)
            return;
        setup->printer()->setPageOrientation(QPageLayout::Landscape);
        setup->printer()->setPageSize(QPageSize(QPageSize::A5));
        // Qt's own dialog applies its widgets on accepting: take them as they are now.
        for (QComboBox* box : setup->findChildren<QComboBox*>()) {
            // The boxes that do not list paper sizes give -1 and are left alone.
            const int a5 = box->findText(QPageSize(QPageSize::A5).name());
            if (a5 >= 0)
                box->setCurrentIndex(a5);
        }
        for (QRadioButton* button : setup->findChildren<QRadioButton*>()) {
            if (button->objectName() == QStringLiteral("landscape"))
                button->click();
        }
        setup->accept();
    };
    Control<QPushButton>(*dialog, kIdProperties)->click();
    EXPECT_TRUE(dialog->GetSettings().landscape);
    // The paper comes back from the printer as a page size and is stored as a code, so the code
    // and the name in the box are both checked.
    EXPECT_EQ(dialog->GetSettings().paper, PaperCode(QPageSize(QPageSize::A5)));
    EXPECT_EQ(Control<QComboBox>(*dialog, kIdPaper)->currentText(),
              QPageSize(QPageSize::A5).name());
}

TEST_F(PrintDialog, PapersHaveCodesOfTheirOwnAndAPrinterStartsWithItsDefault)
{
    const auto pdf = SystemPrinters().Open(PdfPrinterName());
    ASSERT_TRUE(pdf);
    std::set<int> codes;
    for (const PaperInfo& paper : pdf->Papers()) {
        // Code 0 stands for "nothing remembered" in the settings, as used further down, so no
        // paper may have it.
        EXPECT_NE(paper.code, 0) << paper.name.toStdString();
        EXPECT_NE(paper.code, 256) << paper.name.toStdString();
        codes.insert(paper.code);
    }
    // A set drops duplicates, so equal sizes prove that no two papers share a code. With a shared
    // code a remembered paper could come back as another one.
    EXPECT_EQ(codes.size(), pdf->Papers().size());
    // A4 and Letter have to keep their Windows paper codes, the same numbering SetUp uses through
    // windowsId().
    EXPECT_EQ(PaperCode(QPageSize(QPageSize::A4)), 9);
    EXPECT_EQ(PaperCode(QPageSize(QPageSize::Letter)), 1);

    // Nothing remembered: the printer's own default paper.
    GetAppSettings().printSettings.paper = 0;
    GetAppSettings().printSettings.printerName = PdfPrinterName();
    // Made directly because Make passes the fake printers, and the PDF printer is found only among
    // the system's.
    CPrintDlg dialog(&m_document, 0, 0, Color, nullptr, SystemPrinters());
    EXPECT_EQ(Control<QComboBox>(dialog, kIdPaper)->currentText(),
              pdf->DefaultDeviceMode().pageSize.name());
    EXPECT_EQ(dialog.GetSettings().paper, PaperCode(pdf->DefaultDeviceMode().pageSize));
}
