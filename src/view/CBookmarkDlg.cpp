// SPDX-License-Identifier: GPL-3.0-or-later
// The bookmark dialog.
#include "CBookmarkDlg.h"

#include "CMyMultiLineEdit.h"
#include "DialogTexts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Asks for one multi-line text. The constructor puts the given text into both m_text and the edit
// field, and accept copies the field back, so m_text changes only when the dialog is confirmed.
constexpr int kDialog = 112;
constexpr int kFieldLines = 4;
constexpr int kFieldWidth = 300;

} // namespace

CBookmarkDlg::CBookmarkDlg(const QString& caption, const QString& text, QWidget* parent)
    : QDialog(parent), m_text(text)
{
    setWindowTitle(caption);
    m_edit = new CMyMultiLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1075"));
    m_edit->setPlainText(text);
    // Only a minimum: together with the stretch factor in the layout, the field takes up the extra
    // height when the dialog is enlarged.
    m_edit->setMinimumSize(kFieldWidth, m_edit->HeightForLines(kFieldLines));
    auto* label = new QLabel(DialogText(kDialog, -1), this);
    label->setBuddy(m_edit);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(DialogText(kDialog, kDialogOk), QDialogButtonBox::AcceptRole)
        ->setDefault(true);
    buttons->addButton(DialogText(kDialog, kDialogCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CBookmarkDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CBookmarkDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit, 1);
    layout->addWidget(buttons);
    m_edit->setFocus(Qt::OtherFocusReason);
    // With everything selected, typing replaces the old text at once.
    m_edit->selectAll();
}

CBookmarkDlg::~CBookmarkDlg() = default;

QPlainTextEdit* CBookmarkDlg::GetEdit() const
{
    return m_edit;
}

// The copy comes before the base call, which closes the dialog and emits its signals, so listeners
// already find the new text. Cancelling goes through reject and keeps the initial one.
void CBookmarkDlg::accept()
{
    m_text = m_edit->toPlainText();
    QDialog::accept();
}
