// SPDX-License-Identifier: GPL-3.0-or-later
// Filling the printf-style place holders of interface texts without printf: a language module
// may change a text's place holders, and a wrong one must not read arbitrary arguments.
#pragma once

#include <QString>

/// format with its first conversion ("%d", "%+d", "%1.1f", "%s", "%lf", ...: "%", flags,
/// width, precision, length modifiers and one conversion letter) replaced by value; "%%" stands for "%". A text
/// without a conversion is returned with its "%%" undone.
QString ReplaceConversion(const QString& format, const QString& value);

/// number as "%+d" prints it: "+5", "0" shows as "+0", "-3".
QString SignedNumber(int number);
