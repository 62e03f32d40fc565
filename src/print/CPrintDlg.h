// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog: printer and paper, the pages, their placement on the sheet, copies, and a
// preview of the current page on the chosen paper.
#pragma once

#include "DjVuSource.h"
#include "Geometry.h"
#include "PrintDialogIds.h"
#include "PrintJob.h"
#include "PrintSettings.h"
#include "PrinterSystem.h"
#include "RefCount.h"
#include "SheetList.h"

#include <QDialog>
#include <QImage>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CDjVuDoc;
class CMyEdit;
class CMySpinEdit;
class DecodedPage;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

/// A rectangular selection of the view, on its page (0-based), in page coordinates.
struct PrintSelection
{
    int page = 0;
    Rect rect;
};

/// Dialog 101, "打印", built in code. Opens with a copy of the application's print settings
/// and the remembered printer; keeps each printer's settings record for the rest of the run;
/// re-reads, corrects and shows its values after every change, enables its controls by the
/// state, and redraws the preview of the current page (or the selection) on the paper. Print
/// builds the sheet list (an invalid range text says so and keeps the dialog open); both
/// buttons copy the settings back into the application's while a printer is chosen. Main
/// thread; decodes the preview's pages on it.
class CPrintDlg : public QDialog
{
    Q_OBJECT

public:
    /// For the document's page (0-based) with the view's rotation and display mode. printers
    /// lists the printers offered (tests give their own).
    CPrintDlg(CDjVuDoc* document, int page, int rotation, int mode, QWidget* parent = nullptr,
              const IPrinterSystem& printers = SystemPrinters());
    ~CPrintDlg() override;

    /// Marks the dialog as having a selection, before it is shown. A selection on another
    /// page than the dialog's prints from its own page.
    void SetSelection(const PrintSelection& selection);

    /// The controls by their numbers in dialog 101 (1 Print, 2 Close, 1000 …): for tests and
    /// the enabling rules.
    QWidget* GetControl(int id) const;

    /// The page the dialog was opened for, 0-based.
    int GetPage() const { return m_page; }
    /// Whether a printer is chosen (and opened).
    bool HasPrinter() const { return m_printer != nullptr; }
    const IPrinter* GetPrinter() const { return m_printer.get(); }
    const DeviceMode& GetDeviceMode() const { return m_record; }
    const SheetGeometry& GetSheetGeometry() const { return m_geometry; }
    const std::vector<PaperInfo>& GetPapers() const { return m_papers; }
    int GetMaximumCopies() const { return m_maximumCopies; }
    const PrintSettings& GetSettings() const { return m_settings; }
    int GetRange() const { return m_range; }
    /// The sheets to print, after Print.
    const SheetList& GetSheetList() const { return m_sheets; }
    /// The preview as last drawn.
    const QImage& GetPreviewImage() const { return m_previewImage; }

    /// The job Print asked for: sheets, printer, record, settings and the page's view state.
    PrintJob MakeJob() const;

    /// Print (button 1, and Enter).
    void accept() override;
    /// Close (button 2, and Esc).
    void reject() override;

private:
    // Building the controls (CPrintDlg.cpp).
    void BuildControls();
    QWidget* BuildPrinterGroup();
    QWidget* BuildRangeGroup();
    QWidget* BuildCopiesGroup();
    QWidget* BuildPlacementGroup();
    QWidget* BuildMarginsGroup();
    QWidget* BuildOptionsGroup();
    QWidget* BuildPreviewGroup();
    void Register(int id, QWidget* control);
    /// A control of type Control with its text, registered under id.
    template <typename Control> Control* Make(int id, PrintText text);
    CMyEdit* MakeMeasurementEdit(int id);
    void ConnectSignals();

    // Values and enabling (CPrintDlg.cpp).
    /// Reads the controls into the settings and the dialog's state; copies are corrected.
    void ReadValues();
    /// Shows the settings and state in the controls, with the paper size and printer labels.
    void ShowValues();
    /// Enables the controls as the printer, the record and the state allow.
    void UpdateControls();
    /// After an edit lost the focus, an option was clicked or the copies stepped.
    void OnValuesChanged();
    void OnRangeChanged();
    void OnLayoutChanged(int index);
    void CopySettingsToApplication();

    // Printer, paper and settings records (CPrintDlg_Printer.cpp).
    void OpenInitialPrinter();
    void ChoosePrinter(const QString& name);
    void ClosePrinter();
    /// Orientation, paper, copies and collation into the record, which is remembered for the
    /// printer; the sheet's geometry is read for it.
    void ApplySettingsToRecord();
    void FillPaperBox();
    void ChoosePaper(int index);
    void OnProperties();
    /// The paper size text: string 258 with the paper's size in the "units" unit.
    QString PaperSizeText() const;

    // Preview (CPrintDlg_Preview.cpp).
    void UpdatePreview();
    std::shared_ptr<DecodedPage> PreviewPage(int page);
    std::optional<Rect> ContentBoundsOf(int page);

    RefPtr<DjVuSource> m_source;
    QString m_title;
    int m_page;
    int m_rotation;
    int m_mode;
    std::optional<PrintSelection> m_selection;
    const IPrinterSystem& m_printers;

    PrintSettings m_settings;
    std::shared_ptr<const IPrinter> m_printer;
    DeviceMode m_record;
    std::vector<PaperInfo> m_papers;
    SheetGeometry m_geometry;
    int m_maximumCopies = 9999;
    int m_range = RangeAll;
    QString m_rangeText;
    bool m_reverse = false;
    int m_oddEven = AllSheets;
    SheetList m_sheets;
    bool m_showing = false; // ShowValues is filling the controls

    std::map<int, std::shared_ptr<DecodedPage>> m_previewPages;
    std::map<int, Rect> m_contentBounds;
    QImage m_previewImage;

    std::map<int, QWidget*> m_controls;
    QComboBox* m_printerBox = nullptr;
    QPushButton* m_properties = nullptr;
    QLabel* m_driverLabel = nullptr;
    QLabel* m_portLabel = nullptr;
    QLabel* m_commentLabel = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    CMySpinEdit* m_copies = nullptr;
    QCheckBox* m_collate = nullptr;
    std::vector<QRadioButton*> m_rangeButtons;
    QLineEdit* m_rangeEdit = nullptr;
    CMyEdit* m_offsetLeft = nullptr;
    CMyEdit* m_offsetTop = nullptr;
    QCheckBox* m_center = nullptr;
    QCheckBox* m_autoRotate = nullptr;
    QCheckBox* m_clipContent = nullptr;
    CMyEdit* m_scale = nullptr;
    QCheckBox* m_fit = nullptr;
    QCheckBox* m_shrink = nullptr;
    QCheckBox* m_ignoreMargins = nullptr;
    std::vector<CMyEdit*> m_margins; // left, top, right, bottom
    QComboBox* m_paperBox = nullptr;
    QComboBox* m_oddEvenBox = nullptr;
    QComboBox* m_layoutBox = nullptr;
    QCheckBox* m_reverseBox = nullptr;
    QLabel* m_previewLabel = nullptr; // the preview area (control 1021)
    QLabel* m_paperLabel = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
};
