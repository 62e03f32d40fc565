// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the program writes them: six decimals with trailing zeros removed.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

/// value with six decimals in locale's notation, then trailing "0"s and a trailing decimal
/// point removed, "0" when nothing is left: 100.0 gives "100", 0.75 gives "0.75". For numbers
/// shown to the user (edits, status panes).
QString FormatNumber(double value, const QLocale& locale = QLocale::system());

/// A number the user typed at the start of text, as "%lf" reads it: leading white space is
/// skipped, then an optional sign, digits and one decimal separator (the locale's, or a point)
/// with more digits. consumed counts the characters read, white space included; none when no
/// number starts the text.
struct LeadingNumber
{
    std::optional<double> value;
    qsizetype consumed = 0;
};
LeadingNumber ParseLeadingNumber(const QString& text, const QLocale& locale = QLocale::system());

/// The same in the C convention (decimal point, no grouping), for numbers that are stored.
std::string FormatStoredNumber(double value);

/// Reads a stored number the way "%lf" scans it: leading white space is skipped, the longest
/// number prefix is taken and the rest ignored; none when no number starts the text, and for
/// "nan", "inf" and numbers beyond the range of a double.
std::optional<double> ParseStoredNumber(std::string_view text);
