// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs' type filters in Qt's form, made from the program's filter texts.
#pragma once

#include <QString>
#include <QStringList>

/// A filter in Qt's form: name with the patterns in parentheses, replacing the list the name
/// itself ends with ("DjVu 文档 (*.djvu *.djv)").
QString DialogFilter(const QString& name, const QStringList& patterns);

/// The filters of a filter text "name|patterns|name|patterns||" (patterns separated by ";"),
/// in Qt's form; "*.*" becomes "*", which matches names without a dot too.
QStringList DialogFilters(const QString& filterText);
