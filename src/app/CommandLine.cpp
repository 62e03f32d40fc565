// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line asks for, and how a later start hands it to the running program.
#include "CommandLine.h"

#include "CMyDocManager.h"
#include "SingleInstanceChannel.h"

#include <QDir>
#include <QFileInfo>

QString CommandLineFile(const QStringList& arguments)
{
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (options && argument == QStringLiteral("--")) {
            options = false;
            continue;
        }
        if (options && argument.startsWith(QLatin1Char('-')) && !QFileInfo::exists(argument))
            continue;
        return argument;
    }
    return QString();
}

std::optional<QString> HandOverCommand(const QString& file)
{
    // A name that is an existing file goes as it is, even with quotes in it; the open path
    // takes an existing file's name unchanged.
    const QDir current = QDir::current();
    QString name = current.absoluteFilePath(file);
    if (!QFileInfo::exists(name))
        name = current.absoluteFilePath(CMyDocManager::StripQuotes(file));
    return SingleInstanceChannel::MakeOpenCommand(name);
}
