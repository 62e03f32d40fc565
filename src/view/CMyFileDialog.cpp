// SPDX-License-Identifier: GPL-3.0-or-later
// The save dialog of the document commands and exports.
#include "CMyFileDialog.h"

#include "FileDialogFilter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The folder of the last save dialog of this run.
QString& LastSaveFolder()
{
    static QString folder;
    return folder;
}

} // namespace

std::optional<QString> CMyFileDialog::GetSaveFileName(QWidget* parent, const QString& title,
                                                      const QString& proposed,
                                                      const QString& defaultExtension,
                                                      const QString& filter, const QString& folder)
{
    QFileDialog dialog(parent, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = DialogFilters(filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    dialog.setDefaultSuffix(defaultExtension);
    const QFileInfo name(proposed);
    if (name.isAbsolute()) {
        dialog.setDirectory(name.absolutePath());
    } else if (!LastSaveFolder().isEmpty() && QFileInfo(LastSaveFolder()).isDir()) {
        dialog.setDirectory(LastSaveFolder());
    } else if (!folder.isEmpty() && QFileInfo(folder).isWritable()) {
        dialog.setDirectory(folder);
    } else {
        // A document's folder the user cannot write to (a system folder, a read-only medium)
        // is no place to propose.
        dialog.setDirectory(QDir::homePath());
    }
    dialog.selectFile(name.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().first();
    LastSaveFolder() = QFileInfo(chosen).absolutePath();
    return chosen;
}
