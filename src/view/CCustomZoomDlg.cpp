// SPDX-License-Identifier: GPL-3.0-or-later
// The custom-zoom dialog.
#include "CCustomZoomDlg.h"

#include "CMyEdit.h"
#include "DialogTexts.h"
#include "FormatNumber.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDialogId = 103;
constexpr int kZoomLabel = -1;

/// The range message: string 61715 with its "%1" and "%2" filled, as the framework's range
/// checks fill it.
QString RangeMessage()
{
    QString message = LoadString(IDS_NUMBER_OUT_OF_RANGE);
    // Both limits come from the constants that accept() checks against, so the message and the
    // check cannot drift apart.
    message.replace(QStringLiteral("%1"), FormatNumber(CCustomZoomDlg::kMinimum));
    message.replace(QStringLiteral("%2"), FormatNumber(CCustomZoomDlg::kMaximum));
    return message;
}

} // namespace

// m_zoom starts as the given zoom, so GetZoom() still returns that value after a cancel.
CCustomZoomDlg::CCustomZoomDlg(double zoom, QWidget* parent) : QDialog(parent), m_zoom(zoom)
{
    setWindowTitle(DialogText(kDialogId, kDialogCaption));
    m_edit = new CMyEdit(CMyEdit::Mode::Scale, this);
    m_edit->SetScale(zoom);
    auto* label = new QLabel(DialogText(kDialogId, kZoomLabel), this);
    // The buddy lets a mnemonic in the label's text move the focus to the edit.
    label->setBuddy(m_edit);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(DialogText(kDialogId, kDialogOk), QDialogButtonBox::AcceptRole)
        ->setDefault(true);
    buttons->addButton(DialogText(kDialogId, kDialogCancel), QDialogButtonBox::RejectRole);
    // OK goes through the override below, so the range check runs before the dialog can close.
    connect(buttons, &QDialogButtonBox::accepted, this, &CCustomZoomDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCustomZoomDlg::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_edit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Comes after the layout is filled, because the size hint is computed from the widgets in it.
    setFixedSize(sizeHint());
    m_edit->setFocus(Qt::OtherFocusReason);
}

// Both ends count as valid: 10 and 1600 close the dialog, while 9.5 or 1601 shows the message and
// leaves m_zoom unchanged.
void CCustomZoomDlg::accept()
{
    const double zoom = m_edit->GetScale();
    // Written so that a number that is no number fails too.
    if (!(zoom >= kMinimum && zoom <= kMaximum)) {
        QMessageBox box(QMessageBox::Warning, LoadString(IDS_APP_TITLE), RangeMessage(),
                        QMessageBox::Ok, this);
        box.exec();
        m_edit->setFocus(Qt::OtherFocusReason);
        // With everything selected, the next typing replaces the rejected text.
        m_edit->selectAll();
        return;
    }
    // Stored before the base call, which emits accepted() and ends exec(), so whoever reacts to
    // either reads the new zoom.
    m_zoom = zoom;
    QDialog::accept();
}
