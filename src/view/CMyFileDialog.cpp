// SPDX-License-Identifier: GPL-3.0-or-later
// The save dialog and the conversion of the string table's filters.
#include "CMyFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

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
    const QStringList filters = NameFilters(filter);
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

QStringList CMyFileDialog::NameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        filters.append(NameFilter(parts[i], parts[i + 1].split(QLatin1Char(';'))));
    }
    return filters;
}

QString CMyFileDialog::NameFilter(const QString& name, const QStringList& patterns)
{
    static const QRegularExpression trailingList(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString base = name;
    const QRegularExpressionMatch match = trailingList.match(base);
    const bool spaced = match.hasMatch() && match.captured(0).startsWith(QLatin1Char(' '));
    if (match.hasMatch())
        base.truncate(match.capturedStart());
    QStringList qtPatterns;
    for (const QString& pattern : patterns)
        qtPatterns.append(pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    return base + (spaced ? QStringLiteral(" (") : QStringLiteral("(")) +
           qtPatterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}
