// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog: its controls, its values and their enabling.
#include "CPrintDlg.h"

#include "AppSettings.h"
#include "CDjVuDoc.h"
#include "CMyEdit.h"
#include "CMySpinEdit.h"
#include "DialogTexts.h"
#include "PrintDialogIds.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Builds the print dialog in code and turns the user's choices into a print job. Values live in
// m_settings and a few members beside it: ReadValues copies the controls into them, ShowValues
// copies them back, and UpdateControls derives what is enabled. Handlers read first, change the
// values, then show them again, so edits not yet taken over survive. Accepting builds the sheet
// list, which MakeJob then packs with the printer, its record and the settings.
constexpr int kPreviewSize = 240;

// The enumerator's number is the key of the text within this dialog's texts, so PrintText values
// must match the dialog table.
QString Text(PrintText text)
{
    return DialogText(kPrintDialogId, static_cast<int>(text));
}

// setLayout makes the group the parent of the widgets already in the layout, which is why the
// builders can create controls without a parent.
QGroupBox* Group(PrintText title, QLayout* layout)
{
    auto* group = new QGroupBox(Text(title));
    group->setLayout(layout);
    return group;
}

/// upper above lower, without margins of their own.
QWidget* Column(QWidget* upper, QWidget* lower)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(upper);
    layout->addWidget(lower);
    return column;
}

// The buddy gives the label's shortcut key a target: pressing it moves the focus to the field.
QLabel* Label(PrintText text, QWidget* buddy)
{
    auto* label = new QLabel(Text(text));
    label->setBuddy(buddy);
    return label;
}

/// A row of grid: the label in the first column, field in the second (spanning span columns).
void AddRow(QGridLayout* grid, int row, PrintText label, QWidget* field, int span = 1)
{
    grid->addWidget(Label(label, field), row, 0);
    grid->addWidget(field, row, 1, 1, span);
}

/// Rows of grid from first on, each widget across both columns.
void AddWideRows(QGridLayout* grid, int first, std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets)
        grid->addWidget(widget, first++, 0, 1, 2);
}

} // namespace

// The order matters: the controls must exist before ShowValues fills them, and signals are
// connected only after the first filling. ShowValues runs a second time to show what opening the
// printer changed. A null document gives no source and an empty title.
CPrintDlg::CPrintDlg(CDjVuDoc* document, int page, int rotation, int mode, QWidget* parent,
                     const IPrinterSystem& printers)
    : QDialog(parent), m_source(document ? document->GetSource() : nullptr),
      m_title(document ? document->GetTitle() : QString()), m_page(page), m_rotation(rotation),
      m_mode(mode), m_printers(printers)
{
    setWindowTitle(Text(PrintText::Caption));
    m_settings = GetAppSettings().printSettings;
    // A booklet prints two pages to a sheet.
    if (m_settings.printAsBooklet)
        m_settings.twoPages = true;
    BuildControls();
    ShowValues();
    OpenInitialPrinter();
    // ShowValues sets neither of these two boxes, so their starting entries are chosen here. The
    // layout entries are 0 for one page, 1 for two pages and 2 for a booklet; the booklet is
    // tested first because it has twoPages set as well.
    m_oddEvenBox->setCurrentIndex(AllSheets);
    m_layoutBox->setCurrentIndex(m_settings.printAsBooklet ? 2 : m_settings.twoPages ? 1 : 0);
    ConnectSignals();
    ShowValues();
    UpdateControls();
    UpdatePreview();
}

CPrintDlg::~CPrintDlg() = default;

// Makes the selection range available without choosing it; the range button stays as it was.
void CPrintDlg::SetSelection(const PrintSelection& selection)
{
    m_selection = selection;
    UpdateControls();
}

// Gives null for an id that was not registered, which the enabling code relies on to skip it.
QWidget* CPrintDlg::GetControl(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

// Registering an id again replaces its control, and one control may stand under several ids. The
// map only refers to the widgets; their Qt parents delete them.
void CPrintDlg::Register(int id, QWidget* control)
{
    m_controls[id] = control;
}

// Fits any control whose constructor takes its text, and registers it at once so that
// UpdateControls can reach it by id.
template <typename Control> Control* CPrintDlg::Make(int id, PrintText text)
{
    auto* control = new Control(Text(text));
    Register(id, control);
    return control;
}

// The edit starts with the unit from the application settings, so offsets and margins are entered
// in the user's unit.
CMyEdit* CPrintDlg::MakeMeasurementEdit(int id)
{
    auto* edit = new CMyEdit(CMyEdit::Mode::Measurement);
    edit->SetDefaultUnit(GetAppSettings().units);
    Register(id, edit);
    return edit;
}

void CPrintDlg::BuildControls()
{
    auto* left = new QVBoxLayout;
    left->addWidget(BuildPrinterGroup());
    auto* middle = new QHBoxLayout;
    middle->addWidget(BuildRangeGroup(), 1);
    middle->addWidget(BuildCopiesGroup());
    left->addLayout(middle);
    auto* lower = new QHBoxLayout;
    lower->addWidget(BuildPlacementGroup());
    lower->addWidget(BuildMarginsGroup());
    left->addLayout(lower);
    left->addWidget(BuildOptionsGroup());

    auto* right = new QVBoxLayout;
    right->addWidget(BuildPreviewGroup());
    right->addStretch();
    m_print = Make<QPushButton>(kIdPrint, PrintText::PrintButton);
    // Enter in the dialog presses this button.
    m_print->setDefault(true);
    m_close = Make<QPushButton>(kIdClose, PrintText::CloseButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_close);
    right->addLayout(buttons);

    // Installing the outer layout makes the dialog the parent of all groups and buttons placed in
    // the nested layouts.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
}

QWidget* CPrintDlg::BuildPrinterGroup()
{
    m_printerBox = new QComboBox;
    m_properties = Make<QPushButton>(kIdProperties, PrintText::Properties);
    m_driverLabel = new QLabel;
    m_portLabel = new QLabel;
    m_commentLabel = new QLabel;
    Register(kIdPrinter, m_printerBox);
    Register(kIdDriver, m_driverLabel);
    Register(kIdPort, m_portLabel);
    Register(kIdComment, m_commentLabel);
    auto* grid = new QGridLayout;
    AddRow(grid, 0, PrintText::Name, m_printerBox);
    grid->addWidget(m_properties, 0, 2);
    // The details span two columns so that they also use the width under the Properties button.
    AddRow(grid, 1, PrintText::Type, m_driverLabel, 2);
    AddRow(grid, 2, PrintText::Location, m_portLabel, 2);
    AddRow(grid, 3, PrintText::Comment, m_commentLabel, 2);
    grid->setColumnStretch(1, 1);
    return Group(PrintText::PrinterGroup, grid);
}

QWidget* CPrintDlg::BuildRangeGroup()
{
    auto* grid = new QGridLayout;
    const PrintText texts[] = {PrintText::All, PrintText::CurrentPage, PrintText::Selection,
                               PrintText::PageRange};
    auto* buttons = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        // The button's position does three jobs: it is added to kIdRangeAll for the control id, it
        // indexes m_rangeButtons, and ReadValues stores it as m_range. The ids and the range
        // constants must therefore follow the order of texts.
        auto* button = Make<QRadioButton>(kIdRangeAll + i, texts[i]);
        buttons->addButton(button, i);
        m_rangeButtons.push_back(button);
    }
    m_rangeEdit = new QLineEdit;
    Register(kIdRangeText, m_rangeEdit);
    auto* hint = new QLabel(Text(PrintText::RangeHint));
    hint->setWordWrap(true);
    AddWideRows(grid, 0, {m_rangeButtons[0], m_rangeButtons[1], m_rangeButtons[2]});
    grid->addWidget(m_rangeButtons[3], 3, 0);
    grid->addWidget(m_rangeEdit, 3, 1);
    AddWideRows(grid, 4, {hint});
    grid->setColumnStretch(1, 1);
    return Group(PrintText::RangeGroup, grid);
}

QWidget* CPrintDlg::BuildCopiesGroup()
{
    m_copies = new CMySpinEdit(m_maximumCopies);
    Register(kIdCopies, m_copies);
    // Edit and spinner are one widget here, so both ids lead to it.
    Register(kIdCopiesSpinner, m_copies);
    m_collate = Make<QCheckBox>(kIdCollate, PrintText::Collate);
    auto* copies = new QGridLayout;
    AddRow(copies, 0, PrintText::Copies, m_copies);
    AddWideRows(copies, 1, {m_collate});

    // The two buttons exclude each other because they share the group box as parent; no button
    // group is needed.
    m_portrait = Make<QRadioButton>(kIdPortrait, PrintText::Portrait);
    m_landscape = Make<QRadioButton>(kIdLandscape, PrintText::Landscape);
    auto* orientation = new QVBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);

    return Column(Group(PrintText::CopiesGroup, copies),
                  Group(PrintText::OrientationGroup, orientation));
}

QWidget* CPrintDlg::BuildPlacementGroup()
{
    m_offsetLeft = MakeMeasurementEdit(kIdOffsetLeft);
    m_offsetTop = MakeMeasurementEdit(kIdOffsetTop);
    m_center = Make<QCheckBox>(kIdCenter, PrintText::Center);
    m_autoRotate = Make<QCheckBox>(kIdAutoRotate, PrintText::AutoRotate);
    m_clipContent = Make<QCheckBox>(kIdClipContent, PrintText::ClipContent);
    m_scale = new CMyEdit(CMyEdit::Mode::Scale);
    Register(kIdScale, m_scale);
    m_fit = Make<QCheckBox>(kIdScaleToFit, PrintText::ScaleToFit);
    m_shrink = Make<QCheckBox>(kIdShrink, PrintText::ShrinkOversized);

    auto* offset = new QGridLayout;
    AddRow(offset, 0, PrintText::OffsetLeft, m_offsetLeft);
    AddRow(offset, 1, PrintText::OffsetTop, m_offsetTop);
    AddWideRows(offset, 2, {m_center, m_autoRotate, m_clipContent});

    auto* scale = new QGridLayout;
    AddRow(scale, 0, PrintText::Scale, m_scale);
    AddWideRows(scale, 1, {m_fit, m_shrink});

    return Column(Group(PrintText::OffsetGroup, offset), Group(PrintText::ScaleGroup, scale));
}

QWidget* CPrintDlg::BuildMarginsGroup()
{
    const PrintText labels[] = {PrintText::MarginLeft, PrintText::MarginTop, PrintText::MarginRight,
                                PrintText::MarginBottom};
    auto* margins = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        // The ids run on from kIdMarginLeft in the order left, top, right, bottom. ReadValues and
        // ShowValues index m_margins in the same order, so all of them must change together.
        m_margins.push_back(MakeMeasurementEdit(kIdMarginLeft + i));
        AddRow(margins, i, labels[i], m_margins.back());
    }
    m_ignoreMargins = Make<QCheckBox>(kIdIgnoreMargins, PrintText::IgnoreMargins);
    AddWideRows(margins, 4, {m_ignoreMargins});

    m_paperBox = new QComboBox;
    // The box takes its width from the minimum length below instead of its longest entry, so a
    // long paper name does not widen the dialog.
    m_paperBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_paperBox->setMinimumContentsLength(12);
    Register(kIdPaper, m_paperBox);
    auto* paper = new QGridLayout;
    AddRow(paper, 0, PrintText::PaperSize, m_paperBox);

    return Column(Group(PrintText::PaperGroup, paper), Group(PrintText::MarginsGroup, margins));
}

QWidget* CPrintDlg::BuildOptionsGroup()
{
    m_oddEvenBox = new QComboBox;
    // Relies on the three string numbers following one another. The entry's index is what
    // ReadValues stores in m_oddEven.
    for (int i = 0; i < 3; ++i)
        m_oddEvenBox->addItem(LoadString(IDS_PRINT_ALL_SHEETS + i));
    m_layoutBox = new QComboBox;
    // The order of these entries is fixed by OnLayoutChanged, which takes index 1 and above as two
    // pages and index 2 as the booklet.
    m_layoutBox->addItem(LoadString(IDS_ONE_PAGE_PER_SHEET));
    m_layoutBox->addItem(LoadString(IDS_TWO_PAGES_PER_SHEET));
    m_layoutBox->addItem(LoadString(IDS_BOOKLET));
    m_reverseBox = Make<QCheckBox>(kIdReverse, PrintText::Reverse);
    Register(kIdOddEven, m_oddEvenBox);
    Register(kIdSheetLayout, m_layoutBox);
    auto* grid = new QGridLayout;
    grid->addWidget(Label(PrintText::PrintWhat, m_oddEvenBox), 0, 0);
    grid->addWidget(m_oddEvenBox, 0, 1);
    grid->addWidget(Label(PrintText::PrintLayout, m_layoutBox), 0, 2);
    grid->addWidget(m_layoutBox, 0, 3);
    grid->addWidget(m_reverseBox, 0, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return Group(PrintText::OptionsGroup, grid);
}

QWidget* CPrintDlg::BuildPreviewGroup()
{
    m_previewLabel = new QLabel;
    // A fixed square keeps the dialog's layout still whatever the preview shows.
    m_previewLabel->setFixedSize(kPreviewSize, kPreviewSize);
    m_paperLabel = new QLabel;
    m_paperLabel->setAlignment(Qt::AlignCenter);
    Register(kIdPreview, m_previewLabel);
    Register(kIdPaperSizeText, m_paperLabel);
    auto* layout = new QVBoxLayout;
    layout->addWidget(m_previewLabel, 0, Qt::AlignCenter);
    layout->addWidget(m_paperLabel);
    return Group(PrintText::PreviewGroup, layout);
}

// The clicked and activated signals come from the user's actions and not from setChecked or
// setCurrentIndex, so ShowValues does not set off those handlers. editingFinished comes on Enter
// or loss of focus, so a text is not rewritten in the middle of typing.
void CPrintDlg::ConnectSignals()
{
    connect(m_print, &QPushButton::clicked, this, &CPrintDlg::accept);
    connect(m_close, &QPushButton::clicked, this, &CPrintDlg::reject);
    connect(m_printerBox, &QComboBox::activated, this, [this](int index) {
        ChoosePrinter(m_printerBox->itemText(index));
        ShowValues();
        UpdateControls();
        UpdatePreview();
    });
    connect(m_paperBox, &QComboBox::activated, this, [this](int index) {
        // Takes over what is in the controls first, since ShowValues below would otherwise
        // overwrite it with older values.
        ReadValues();
        ChoosePaper(index);
        ShowValues();
        UpdateControls();
    });
    connect(m_properties, &QPushButton::clicked, this, &CPrintDlg::OnProperties);
    connect(m_layoutBox, &QComboBox::activated, this, &CPrintDlg::OnLayoutChanged);
    connect(m_oddEvenBox, &QComboBox::activated, this, [this] { OnRangeChanged(); });
    for (QRadioButton* button : m_rangeButtons)
        connect(button, &QRadioButton::clicked, this, &CPrintDlg::OnRangeChanged);
    for (QCheckBox* box : {m_collate, m_center, m_autoRotate, m_clipContent, m_fit, m_shrink,
                           m_ignoreMargins, m_reverseBox})
        connect(box, &QCheckBox::clicked, this, &CPrintDlg::OnValuesChanged);
    for (QRadioButton* button : {m_portrait, m_landscape})
        connect(button, &QRadioButton::clicked, this, &CPrintDlg::OnValuesChanged);
    for (QLineEdit* edit :
         {static_cast<QLineEdit*>(m_offsetLeft), static_cast<QLineEdit*>(m_offsetTop),
          static_cast<QLineEdit*>(m_scale), m_rangeEdit, static_cast<QLineEdit*>(m_margins[0]),
          static_cast<QLineEdit*>(m_margins[1]), static_cast<QLineEdit*>(m_margins[2]),
          static_cast<QLineEdit*>(m_margins[3])})
        connect(edit, &QLineEdit::editingFinished, this, &CPrintDlg::OnValuesChanged);
    connect(m_copies, &QAbstractSpinBox::editingFinished, this, &CPrintDlg::OnValuesChanged);
    // Each step of the spinner, and typing, may change whether collation is offered.
    connect(m_copies->GetEdit(), &QLineEdit::textChanged, this, [this] {
        // textChanged also comes when ShowValues sets the number; the controls are then only
        // partly filled, and its callers update the enabling afterwards.
        if (!m_showing)
            UpdateControls();
    });
}

// Copies the controls into the members without checking the page range text, which accept parses
// later. The sheet layout is not read here: twoPages and printAsBooklet change in OnLayoutChanged.
void CPrintDlg::ReadValues()
{
    m_settings.landscape = m_landscape->isChecked();
    // A field without a number counts as one copy, and the clamp keeps the result in range: with a
    // maximum of 99, 0 becomes 1 and 150 becomes 99. The maximum must be at least 1 for the clamp
    // to be defined.
    const std::uint32_t copies = m_copies->GetEdit()->GetNumber().value_or(1);
    m_settings.copies =
        std::clamp<std::uint32_t>(copies, 1, static_cast<std::uint32_t>(m_maximumCopies));
    m_settings.collate = m_collate->isChecked();
    // With no button checked, m_range keeps its value.
    for (std::size_t i = 0; i < m_rangeButtons.size(); ++i) {
        if (m_rangeButtons[i]->isChecked())
            m_range = static_cast<int>(i);
    }
    m_rangeText = m_rangeEdit->text();
    m_settings.posLeft = m_offsetLeft->GetLength();
    m_settings.posTop = m_offsetTop->GetLength();
    m_settings.center = m_center->isChecked();
    m_settings.autoRotate = m_autoRotate->isChecked();
    m_settings.clipContent = m_clipContent->isChecked();
    m_settings.scale = m_scale->GetScale();
    m_settings.scaleToFit = m_fit->isChecked();
    m_settings.shrinkOversized = m_shrink->isChecked();
    m_settings.ignorePrinterMargins = m_ignoreMargins->isChecked();
    m_settings.marginLeft = m_margins[0]->GetLength();
    m_settings.marginTop = m_margins[1]->GetLength();
    m_settings.marginRight = m_margins[2]->GetLength();
    m_settings.marginBottom = m_margins[3]->GetLength();
    m_oddEven = m_oddEvenBox->currentIndex();
    m_reverse = m_reverseBox->isChecked();
}

// Copies the members into the controls. m_showing is raised meanwhile, so handlers that setting a
// text may trigger leave the half-filled dialog alone.
void CPrintDlg::ShowValues()
{
    m_showing = true;
    // Both buttons are set because Qt ignores unchecking the checked button of an exclusive pair:
    // going back to portrait takes effect only when m_portrait is checked on the next line.
    m_landscape->setChecked(m_settings.landscape);
    m_portrait->setChecked(!m_settings.landscape);
    m_copies->SetNumber(static_cast<int>(m_settings.copies));
    m_collate->setChecked(m_settings.collate);
    // The clamp keeps the index inside the four buttons even if m_range holds something else.
    m_rangeButtons[static_cast<std::size_t>(std::clamp(m_range, 0, 3))]->setChecked(true);
    m_rangeEdit->setText(m_rangeText);
    m_offsetLeft->SetLength(m_settings.posLeft);
    m_offsetTop->SetLength(m_settings.posTop);
    m_center->setChecked(m_settings.center);
    m_autoRotate->setChecked(m_settings.autoRotate);
    m_clipContent->setChecked(m_settings.clipContent);
    m_scale->SetScale(m_settings.scale);
    m_fit->setChecked(m_settings.scaleToFit);
    m_shrink->setChecked(m_settings.shrinkOversized);
    m_ignoreMargins->setChecked(m_settings.ignorePrinterMargins);
    m_margins[0]->SetLength(m_settings.marginLeft);
    m_margins[1]->SetLength(m_settings.marginTop);
    m_margins[2]->SetLength(m_settings.marginRight);
    m_margins[3]->SetLength(m_settings.marginBottom);
    m_reverseBox->setChecked(m_reverse);
    m_paperLabel->setText(PaperSizeText());
    // Without an open printer the three details are blank.
    m_driverLabel->setText(m_printer ? m_printer->DriverName() : QString());
    m_portLabel->setText(m_printer ? m_printer->PortName() : QString());
    m_commentLabel->setText(m_printer ? m_printer->Comment() : QString());
    m_showing = false;
}

// Works out the enabled state of the controls afresh, so it can be called after any change. The
// range comes from m_range, so ReadValues must have run after a range click, while the check boxes
// and the number of copies are read from the controls themselves.
void CPrintDlg::UpdateControls()
{
    const bool printer = HasPrinter();
    const int range = m_range;
    const auto enable = [this](int id, bool on) {
        if (QWidget* control = GetControl(id))
            control->setEnabled(on);
    };
    enable(kIdPortrait, printer && m_record.supportsOrientation);
    enable(kIdLandscape, printer && m_record.supportsOrientation);
    enable(kIdCopies, printer && m_record.supportsCopies);
    // Collating means something from two copies up. The edit is asked instead of m_settings so
    // that the box follows each typed digit.
    enable(kIdCollate, printer && m_copies->GetEdit()->GetNumber().value_or(1) >= 2);
    for (const int id : {kIdRangeAll, kIdRangeCurrent, kIdRangePages, kIdScaleToFit,
                         kIdIgnoreMargins, kIdCenter, kIdMarginLeft, kIdMarginTop, kIdMarginRight,
                         kIdMarginBottom, kIdPaper, kIdProperties, kIdPrint})
        enable(id, printer);
    enable(kIdRangeSelection, printer && m_selection.has_value());
    enable(kIdRangeText, printer && range == RangePages);
    // Fitting to the page sets the scale itself, so neither a fixed scale nor shrinking can be
    // chosen with it. Centring rules out the two offsets in the same way.
    enable(kIdScale, printer && !m_fit->isChecked());
    enable(kIdShrink, printer && !m_fit->isChecked());
    enable(kIdOffsetLeft, printer && !m_center->isChecked());
    enable(kIdOffsetTop, printer && !m_center->isChecked());
    // A selection is one cut-out of a single page, so clipping, sheet layout and order do not
    // apply. MakeJob likewise leaves out two-page printing for it.
    for (const int id : {kIdClipContent, kIdSheetLayout, kIdReverse})
        enable(id, printer && range != RangeSelection);
    // Choosing odd or even sheets is offered only for ranges that can have several pages.
    enable(kIdOddEven, printer && (range == RangeAll || range == RangePages));
}

// Reads the controls, passes the settings to the printer's record and shows the values again, so
// corrected input becomes visible: 0 copies turns into 1.
void CPrintDlg::OnValuesChanged()
{
    if (m_showing)
        return;
    ReadValues();
    if (m_printer)
        ApplySettingsToRecord();
    ShowValues();
    UpdateControls();
    UpdatePreview();
}

// Leaves the printer's record alone, as the range is not part of m_settings. ReadValues comes
// first because UpdateControls goes by m_range.
void CPrintDlg::OnRangeChanged()
{
    ReadValues();
    UpdatePreview();
    UpdateControls();
}

void CPrintDlg::OnLayoutChanged(int index)
{
    // Must come before the turn below: it sets landscape from the orientation buttons and would
    // undo the change if it ran later.
    ReadValues();
    m_settings.printAsBooklet = index == 2;
    const bool twoPages = index >= 1;
    // Going between one and two pages a sheet turns the sheet.
    if (twoPages != m_settings.twoPages) {
        // Going from entry 0 to 1 or 2 turns portrait into landscape, and going back turns it
        // again. Between 1 and 2 twoPages stays true, so the sheet keeps its orientation.
        m_settings.twoPages = twoPages;
        m_settings.landscape = !m_settings.landscape;
        if (m_printer)
            ApplySettingsToRecord();
    }
    ShowValues();
    UpdateControls();
    UpdatePreview();
}

// Without a printer the application's settings stay as they were. Range, odd or even sheets and
// reverse order are kept outside m_settings and so are not carried over.
void CPrintDlg::CopySettingsToApplication()
{
    if (m_printer)
        GetAppSettings().printSettings = m_settings;
}

// Closes the dialog as accepted only with a printer and a readable page range. The settings are
// handed to the application before either test, so they are kept even when the dialog stays open.
void CPrintDlg::accept()
{
    ReadValues();
    CopySettingsToApplication();
    if (!m_printer) {
        // Calls the base class directly, since the values have already been read and there is
        // nothing to print on.
        QDialog::reject();
        return;
    }
    ApplySettingsToRecord();
    SheetListRequest request;
    request.range = m_range;
    // A selection brings its own page, which need not be the one the dialog was opened for.
    request.page = m_range == RangeSelection && m_selection ? m_selection->page : m_page;
    // Without a document source the request has no pages.
    request.pageCount = m_source ? m_source->GetPageCount() : 0;
    request.twoPages = m_settings.twoPages;
    request.booklet = m_settings.printAsBooklet;
    request.oddEven = m_oddEven;
    request.reverse = m_reverse;
    // The selection range without a selection falls back to the current page.
    if (m_range == RangeSelection && !m_selection)
        request.range = RangeCurrentPage;
    if (m_range == RangePages) {
        const std::optional<std::vector<int>> pages = ParsePageRange(m_rangeText);
        if (!pages) {
            QMessageBox box(QMessageBox::Warning, LoadString(IDS_APP_TITLE),
                            LoadString(IDS_PRINT_RANGE_INVALID), QMessageBox::Ok, this);
            box.exec();
            // Leaves the dialog open with the cursor in the range field; m_sheets is not touched.
            m_rangeEdit->setFocus(Qt::OtherFocusReason);
            return;
        }
        request.rangePages = *pages;
    }
    // Built before the dialog closes, so the list is ready when the caller asks for the job.
    m_sheets = BuildSheetList(request);
    QDialog::accept();
}

// Closing without printing keeps the changed settings too, just as printing does.
void CPrintDlg::reject()
{
    ReadValues();
    CopySettingsToApplication();
    QDialog::reject();
}

// Meant to be called after the dialog was accepted, because m_sheets is filled by accept. The
// display settings are taken from the application at the time of this call.
PrintJob CPrintDlg::MakeJob() const
{
    PrintJob job;
    job.sheets = m_sheets;
    job.printer = m_printer;
    job.deviceMode = m_record;
    job.settings = m_settings;
    job.display = GetAppSettings().displaySettings;
    job.rotation = m_rotation;
    job.mode = m_mode;
    // Both conditions are needed: accept prints the whole current page when the range is set to a
    // selection that does not exist, and the job must then have no crop.
    const bool selection = m_range == RangeSelection && m_selection;
    if (selection)
        job.crop = m_selection->rect;
    // A cropped selection is printed alone on its sheet, even if the settings ask for two pages.
    job.twoPages = m_settings.twoPages && !selection;
    job.source = m_source;
    job.title = m_title;
    return job;
}
