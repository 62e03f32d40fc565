// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line asks for, and how a later start hands it to the running program.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

/// The file the command line names: the first argument after the program's name that is not
/// an option. An argument that names an existing file is a file even when it begins with "-",
/// and "--" ends the options. Empty when there is none. arguments as
/// QCoreApplication::arguments gives them.
QString CommandLineFile(const QStringList& arguments);

/// The open command by which a later start hands file (as its command line names it) to the
/// running program: the name made absolute here, since the running program has another
/// working folder, with any "?" or "#" part kept for its open path. None when the command
/// cannot carry the name; the start then opens the file itself.
std::optional<QString> HandOverCommand(const QString& file);
