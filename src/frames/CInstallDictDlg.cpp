// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs that ask how a dictionary is installed.
#include "CInstallDictDlg.h"

#include "CDictionaryFolderDlg.h"
#include "DialogTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Builds one of two dialogs from the same class and keeps the user's answers for the caller to
// read; nothing is installed here. The replace form has only texts and the keep box, so the
// pointers to the radio buttons, folder label and browse button stay null and the other methods
// must allow for that. In the new-dictionary form, an empty m_folder goes with a disabled third
// choice, and ChooseFolder is what sets the folder and enables that choice together.
constexpr int kFolderIndent = 20;

QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

CInstallDictDlg::CInstallDictDlg(bool replace, int choice, const QString& folder, QWidget* parent)
    : QDialog(parent), m_replace(replace)
{
    const int dialog = replace ? kReplaceDialogId : kNewDialogId;
    setWindowTitle(DialogText(dialog, kDialogCaption));
    auto* layout = new QVBoxLayout(this);
    if (replace) {
        layout->addWidget(WrappedLabel(DialogText(dialog, -1), this));
        layout->addWidget(WrappedLabel(DialogText(dialog, -2), this));
    } else {
        m_folder = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
        m_choices = new QButtonGroup(this);
        // The position in this array becomes the button's group id and so the value of GetChoice.
        // Reordering it would also break the fixed indexes in GetControl and in the m_folderChoice
        // lookup.
        const int ids[] = {kCurrentUser, kAllUsers, kChosenFolder};
        for (int i = 0; i < 3; ++i) {
            auto* button = new QRadioButton(DialogText(dialog, ids[i]), this);
            m_choices->addButton(button, i);
            layout->addWidget(button);
        }
        m_folderChoice = static_cast<QRadioButton*>(m_choices->button(2));
        auto* row = new QHBoxLayout;
        row->setContentsMargins(kFolderIndent, 0, 0, 0);
        m_folderLabel = new QLabel(this);
        m_folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_browse = new QPushButton(DialogText(dialog, kBrowse), this);
        // Fixed at three times the text's width: a 40 pixel text gives a 120 pixel button.
        m_browse->setFixedWidth(m_browse->fontMetrics().horizontalAdvance(m_browse->text()) * 3);
        row->addWidget(m_folderLabel, 1);
        row->addWidget(m_browse);
        layout->addLayout(row);
        layout->addWidget(WrappedLabel(DialogText(dialog, -1), this));

        ShowDictionaryFolder(m_folderLabel, m_folder, DialogText(dialog, kFolderLabel));
        // A choice of 7 becomes 2 and -1 becomes 0. Without a folder, 2 then falls back to 0,
        // while 1 stays 1.
        int start = std::clamp(choice, 0, 2);
        if (m_folder.isEmpty()) {
            if (start == 2)
                start = 0;
            // Stays disabled until ChooseFolder gets a folder, so choice 2 cannot be returned with
            // an empty path.
            m_folderChoice->setEnabled(false);
        } else {
            m_browse->hide();
        }
        // Checking one button up front means the exclusive group has a selection from the start.
        m_choices->button(start)->setChecked(true);
        connect(m_browse, &QPushButton::clicked, this, &CInstallDictDlg::OnBrowse);
    }
    m_keep = new QCheckBox(DialogText(dialog, kKeepSourceFile), this);
    m_keep->setChecked(true);
    layout->addWidget(m_keep);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(DialogText(dialog, kDialogOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(DialogText(dialog, kDialogCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

int CInstallDictDlg::GetChoice() const
{
    // checkedId is -1 when no button is checked, which is reported as 0, as is the replace dialog,
    // where there is no group.
    return m_choices ? std::max(0, m_choices->checkedId()) : 0;
}

bool CInstallDictDlg::GetKeepSourceFile() const
{
    return m_keep->isChecked();
}

QWidget* CInstallDictDlg::GetControl(int id) const
{
    switch (id) {
    case kCurrentUser:
    case kAllUsers:
    case kChosenFolder:
        // Maps the control number back to the group id given in the constructor. The label and
        // browse cases below need no such test, because their members are simply null in the
        // replace dialog.
        return m_choices ? m_choices->button(id == kCurrentUser ? 0
                                             : id == kAllUsers  ? 1
                                                                : 2)
                         : nullptr;
    case kKeepSourceFile:
        return m_keep;
    case kFolderLabel:
        return m_folderLabel;
    case kBrowse:
        return m_browse;
    default:
        return nullptr;
    }
}

void CInstallDictDlg::ChooseFolder(const QString& folder)
{
    // Without the group there is no label or button to update. An empty folder is what a cancelled
    // Browse returns; the earlier folder and choice then stay as they were.
    if (!m_choices || folder.isEmpty())
        return;
    m_folder = QDir::cleanPath(folder);
    // The guard above leaves only the new-dictionary dialog, so its number can be used directly.
    ShowDictionaryFolder(m_folderLabel, m_folder, DialogText(kNewDialogId, kFolderLabel));
    m_folderChoice->setEnabled(true);
    m_folderChoice->setChecked(true);
}

void CInstallDictDlg::OnBrowse()
{
    // Starts from the folder picked before, so browsing again continues there.
    ChooseFolder(CDictionaryFolderDlg::Browse(this, m_folder));
}
