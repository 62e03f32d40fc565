// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog: choosing the printer and paper, and the printers' settings records.
#include "AppSettings.h"
#include "CMyEdit.h"
#include "CMySpinEdit.h"
#include "CPrintDlg.h"
#include "FormatNumber.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QComboBox>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

/// Each printer's settings record as the dialog left it, for the rest of the run. Main thread.
std::map<QString, DeviceMode>& RememberedRecords()
{
    // Shared by all dialogs of the run, so a later dialog finds the records an earlier one left.
    static std::map<QString, DeviceMode> records;
    return records;
}

/// The paper of papers with code, none when the printer has no such paper.
const PaperInfo* FindPaper(const std::vector<PaperInfo>& papers, int code)
{
    const auto it = std::find_if(papers.begin(), papers.end(),
                                 [code](const PaperInfo& paper) { return paper.code == code; });
    // The pointer refers into the vector and is valid only until the list is refilled or cleared.
    return it == papers.end() ? nullptr : &*it;
}

/// A length in tenths of a millimetre shown in unit, rounded to 0.01.
QString PaperLength(int tenths, int unit)
{
    // Rounding goes through hundredths: a converted value of 8.2677 becomes 827 / 100 = 8.27.
    const double value = CMyEdit::FromMillimetres(tenths / 10.0, unit);
    return FormatNumber(std::round(value * 100.0) / 100.0);
}

} // namespace

// Prefers the printer named in the settings, then the system's default, then the first in the
// list. With no printers at all the dialog stays without one.
void CPrintDlg::OpenInitialPrinter()
{
    const QStringList names = m_printers.PrinterNames();
    m_printerBox->addItems(names);
    QString name;
    if (names.contains(m_settings.printerName)) {
        name = m_settings.printerName;
    } else {
        const QString systemDefault = m_printers.DefaultPrinterName();
        for (const QString& candidate : names) {
            // A prefix is enough, so a default given as a name followed by further text still
            // finds its printer. The first name in the list that fits is taken.
            if (!systemDefault.isEmpty() && systemDefault.startsWith(candidate)) {
                name = candidate;
                break;
            }
        }
    }
    if (name.isEmpty() && !names.isEmpty())
        name = names.first();
    if (name.isEmpty())
        return;
    m_printerBox->setCurrentIndex(static_cast<int>(names.indexOf(name)));
    ChoosePrinter(name);
}

// Drops what was read from the printer but leaves the settings alone, so the chosen paper code can
// be looked up again in the next printer's list.
void CPrintDlg::ClosePrinter()
{
    m_printer.reset();
    m_papers.clear();
    m_geometry = {};
    m_paperBox->clear();
}

// Switches printers in a fixed order: the controls are read and stored in the old printer's record
// while it is still open, and only then is the new one opened. If that fails, the dialog is left
// without a printer or papers, though the settings keep the requested name.
void CPrintDlg::ChoosePrinter(const QString& name)
{
    ReadValues();
    if (m_printer) {
        ApplySettingsToRecord();
        CopySettingsToApplication();
        ClosePrinter();
    }
    m_settings.printerName = name;
    m_printer = m_printers.Open(name);
    if (!m_printer) {
        ClosePrinter();
        return;
    }
    // A remembered record brings back the values this dialog does not set itself. Orientation,
    // copies and collation are overwritten from the settings when the paper is chosen below, and
    // the current paper is carried over if this printer has it.
    const auto remembered = RememberedRecords().find(name);
    m_record = remembered != RememberedRecords().end() ? remembered->second
                                                       : m_printer->DefaultDeviceMode();
    m_papers = m_printer->Papers();
    if (const PaperInfo* paper = FindPaper(m_papers, m_settings.paper))
        m_record.pageSize = paper->pageSize;
    FillPaperBox();

    // A reported maximum of 0 or 1 is replaced by 9999, while 99 stays 99.
    m_maximumCopies = m_printer->MaximumCopies() < 2 ? 9999 : m_printer->MaximumCopies();
    m_copies->SetMaximum(m_maximumCopies);
    // With a maximum of 99, 150 copies become 99. A record without copy support forces 1.
    m_settings.copies = m_record.supportsCopies
                            ? std::min<std::uint32_t>(m_settings.copies,
                                                      static_cast<std::uint32_t>(m_maximumCopies))
                            : 1;
    // Completes the switch: it takes over the selected paper's code, stores the record, reads the
    // geometry and draws the preview. With an empty paper list the index is -1 and none of this
    // happens.
    ChoosePaper(m_paperBox->currentIndex());
}

// Row i of the box must stay paper i of m_papers, because ChoosePaper uses the row as an index.
void CPrintDlg::FillPaperBox()
{
    m_paperBox->clear();
    int current = 0;
    for (std::size_t i = 0; i < m_papers.size(); ++i) {
        m_paperBox->addItem(m_papers[i].name);
        // Papers are matched by page size, not by code. The last match is selected, or the first
        // row if nothing matches.
        if (m_papers[i].pageSize.isEquivalentTo(m_record.pageSize))
            current = static_cast<int>(i);
    }
    if (!m_papers.empty())
        m_paperBox->setCurrentIndex(current);
}

// Needs an open printer, which the callers check. A paper code the printer doesn't have leaves the
// record's page size as it was.
void CPrintDlg::ApplySettingsToRecord()
{
    m_record.landscape = m_settings.landscape;
    if (const PaperInfo* paper = FindPaper(m_papers, m_settings.paper))
        m_record.pageSize = paper->pageSize;
    m_record.copies = static_cast<int>(m_settings.copies);
    // Collation is asked of the driver only if it can do it; the user's choice stays in the
    // settings either way.
    m_record.collate = m_settings.collate && m_printer->DriverCollates();
    RememberedRecords()[m_printer->Name()] = m_record;
    // The sheet as the printer prints it with this record (its orientation turns it).
    QPrinter printer(QPrinter::HighResolution);
    m_printer->Configure(printer, m_record, false);
    m_geometry = ReadSheetGeometry(printer);
}

void CPrintDlg::ChoosePaper(int index)
{
    if (!m_printer || index < 0 || index >= static_cast<int>(m_papers.size()))
        return;
    m_settings.paper = static_cast<std::int16_t>(m_papers[static_cast<std::size_t>(index)].code);
    // This must come before the preview, which draws its margins from the geometry read here.
    ApplySettingsToRecord();
    UpdatePreview();
}

// A round trip: the controls go into the record, the record is edited, and the accepted values
// come back into the settings.
void CPrintDlg::OnProperties()
{
    if (!m_printer)
        return;
    // Without this, edits not yet taken over would be missing from the record being edited.
    ReadValues();
    ApplySettingsToRecord();
    if (EditDeviceMode(*m_printer, m_record, this)) {
        m_settings.landscape = m_record.landscape;
        // Copies and collation come back only where the printer handles them; otherwise the
        // dialog's own values stand. A count of 0 becomes 1.
        if (m_record.supportsCopies)
            m_settings.copies = static_cast<std::uint32_t>(std::max(m_record.copies, 1));
        if (m_printer->DriverCollates())
            m_settings.collate = m_record.collate;
        m_settings.paper = static_cast<std::int16_t>(PaperCode(m_record.pageSize));
        // The box is refilled to select the row of the new page size, whose code ChoosePaper then
        // puts into the settings.
        FillPaperBox();
        ChoosePaper(m_paperBox->currentIndex());
    }
    // Runs after a cancelled edit too, since the controls were read above.
    ShowValues();
    UpdateControls();
}

QString CPrintDlg::PaperSizeText() const
{
    const PaperInfo* paper = m_printer ? FindPaper(m_papers, m_settings.paper) : nullptr;
    if (!paper)
        return {};
    int width = paper->width;
    int height = paper->height;
    // Paper sizes are stored upright, so 2100 × 2970 is shown as 297 × 210 mm in landscape.
    if (m_settings.landscape)
        std::swap(width, height);
    const int unit = GetAppSettings().units;
    return FormatText(
        LoadString(IDS_PAPER_SIZE),
        {PaperLength(width, unit), PaperLength(height, unit), CMyEdit::UnitAbbreviation(unit)});
}
