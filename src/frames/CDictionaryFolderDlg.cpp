// SPDX-License-Identifier: GPL-3.0-or-later
// The folder picker of the dictionary dialogs.
#include "CDictionaryFolderDlg.h"

#include "StringIds.h"
#include "StringTable.h"
#include "SystemColors.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

// Runs a modal folder picker and shows a picked folder in a label. Browse keeps the dialog on the
// stack and reads its selection once exec returns; the accept override sits between, so only an
// existing folder can end the dialog with Accepted.
CDictionaryFolderDlg::CDictionaryFolderDlg(QWidget* parent, const QString& start)
    : QFileDialog(parent, LoadString(IDS_CHOOSE_DICTIONARY_FOLDER), start)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ShowDirsOnly);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
}

QString CDictionaryFolderDlg::Browse(QWidget* parent, const QString& start)
{
    CDictionaryFolderDlg dialog(parent, start);
    // The empty result of a cancelled dialog is what callers test for. cleanPath turns
    // "/data/dict/" into "/data/dict".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::cleanPath(dialog.selectedFiles().first());
}

void CDictionaryFolderDlg::accept()
{
    const QStringList chosen = selectedFiles();
    // isDir is false for a missing path as well as for a plain file.
    if (chosen.isEmpty() || !QFileInfo(chosen.first()).isDir()) {
        QMessageBox(QMessageBox::Warning, LoadString(IDS_APP_TITLE),
                    LoadString(IDS_INVALID_DICTIONARY_FOLDER), QMessageBox::Ok, this)
            .exec();
        return;
    }
    QFileDialog::accept();
}

void ShowDictionaryFolder(QLabel* label, const QString& folder, const QString& none)
{
    label->setText(folder.isEmpty() ? none : QDir::toNativeSeparators(folder));
    QPalette palette = label->palette();
    // Set in both cases, since a label that showed none before would otherwise stay grey.
    palette.setColor(QPalette::WindowText, folder.isEmpty()
                                               ? GetSystemQColor(SystemColor::GrayText)
                                               : GetSystemQColor(SystemColor::WindowText));
    label->setPalette(palette);
}
