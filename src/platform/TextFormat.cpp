// SPDX-License-Identifier: GPL-3.0-or-later
// Filling the place holders of interface texts.
#include "TextFormat.h"

namespace {

// Fills a printf-style place holder by scanning the text itself, so no argument list is involved.
// The two character tests let ReplaceConversion step over what stands between "%" and the
// conversion letter.
bool IsFlagOrWidth(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char(' ') ||
           c == QLatin1Char('#') || c == QLatin1Char('.') || c.isDigit();
}

bool IsLengthModifier(QChar c)
{
    return QStringView(u"hlLqjzt").contains(c);
}

} // namespace

QString ReplaceConversion(const QString& format, const QString& value)
{
    QString result;
    result.reserve(format.size() + value.size());
    bool replaced = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            result += c;
            continue;
        }
        if (format[i + 1] == QLatin1Char('%')) {
            result += c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        // In "%+5.1lf" this loop passes "+5.1" and the next one "l", which leaves end on "f".
        while (end < format.size() && IsFlagOrWidth(format[end]))
            ++end;
        while (end < format.size() && IsLengthModifier(format[end]))
            ++end;
        // For a later or incomplete conversion only the "%" is copied here and the outer loop
        // copies the rest as plain text: "%d/%d" with 3 gives "3/%d".
        if (replaced || end >= format.size() || !format[end].isLetter()) {
            result += c;
            continue;
        }
        result += value;
        replaced = true;
        i = end;
    }
    return result;
}

QString SignedNumber(int number)
{
    return number < 0 ? QString::number(number) : QLatin1Char('+') + QString::number(number);
}
