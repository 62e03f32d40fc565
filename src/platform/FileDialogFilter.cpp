// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs' type filters in Qt's form.
#include "FileDialogFilter.h"

#include <QRegularExpression>

// Turns "name|patterns" pairs into Qt filters, each a name followed by its patterns in
// parentheses, joined by spaces.
QString DialogFilter(const QString& name, const QStringList& patterns)
{
    static const QRegularExpression trailingList(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString base = name;
    const QRegularExpressionMatch match = trailingList.match(base);
    // Keeps the name's own style: a list set off by a space gets one again, otherwise the
    // parenthesis follows the name directly.
    const bool spaced = match.hasMatch() && match.captured(0).startsWith(QLatin1Char(' '));
    if (match.hasMatch())
        base.truncate(match.capturedStart());
    return base + (spaced ? QStringLiteral(" (") : QStringLiteral("(")) +
           patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QStringList DialogFilters(const QString& filterText)
{
    const QStringList parts = filterText.split(QLatin1Char('|'));
    QStringList filters;
    // A last name without patterns is left out. "A|*.a||" splits into "A", "*.a" and two empty
    // parts, and the empty name at i = 2 ends the loop.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        filters.append(DialogFilter(parts[i], patterns));
    }
    return filters;
}
