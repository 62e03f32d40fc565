// SPDX-License-Identifier: GPL-3.0-or-later
// The go-to-page dialog.
#include "CGotoPageDlg.h"

#include "CMySpinEdit.h"
#include "DialogTexts.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kDialogId = 104;
constexpr int kPageLabel = -1;

} // namespace

// The count is raised to at least 1 because std::clamp in accept() needs an upper bound no lower
// than 1; an empty document gives the range 1 … 1.
CGotoPageDlg::CGotoPageDlg(int currentPage, int pageCount, QWidget* parent)
    : QDialog(parent), m_pageCount(std::max(pageCount, 1))
{
    setWindowTitle(DialogText(kDialogId, kDialogCaption));
    m_edit = new CMySpinEdit(m_pageCount, this);
    m_edit->SetNumber(currentPage + 1);
    auto* label = new QLabel(DialogText(kDialogId, kPageLabel), this);
    label->setBuddy(m_edit);
    m_countLabel = new QLabel(this);
    QString count = LoadString(IDS_PAGE_COUNT);
    // The text takes the count as passed, not the raised one, so an empty document shows 0 here.
    count.replace(QStringLiteral("%d"), QString::number(pageCount));
    m_countLabel->setText(count);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(DialogText(kDialogId, kDialogOk), QDialogButtonBox::AcceptRole)
        ->setDefault(true);
    buttons->addButton(DialogText(kDialogId, kDialogCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGotoPageDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGotoPageDlg::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_edit, 1);
    row->addWidget(m_countLabel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // The size is fixed only once the layout holds every widget, since the hint is computed from
    // them.
    setFixedSize(sizeHint());
    m_edit->setFocus(Qt::OtherFocusReason);
    // With the whole number selected, the first digit typed replaces it.
    m_edit->selectAll();
}

CGotoPageDlg::~CGotoPageDlg() = default;

void CGotoPageDlg::accept()
{
    // Read before Clamp() touches the edit, so a text that is no integer is still noticed.
    const std::optional<int> number = m_edit->GetNumber();
    if (!number) {
        QMessageBox box(QMessageBox::Warning, LoadString(IDS_APP_TITLE),
                        LoadString(IDS_NOT_AN_INTEGER), QMessageBox::Ok, this);
        box.exec();
        m_edit->setFocus(Qt::OtherFocusReason);
        m_edit->selectAll();
        // QDialog::accept() is not reached, so the dialog stays open and m_pageNumber keeps its
        // value.
        return;
    }
    m_edit->Clamp();
    // The number was read before the edit was clamped, so it needs its own clamp: with 120 pages,
    // 500 gives 120 and 0 gives 1.
    m_pageNumber = std::clamp(*number, 1, m_pageCount);
    QDialog::accept();
}
