// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the program writes them.
#include "FormatNumber.h"

#include <cctype>
#include <charconv>
#include <cmath>

// Converts between doubles and text in two notations: the stored one through std::to_chars and
// std::from_chars, which ignore the locale, and the user's through QLocale. Both writers print six
// decimals and then strip the zeros that carry no value. Both readers take the number at the start
// of the text and return no value when there is none.
std::string FormatStoredNumber(double value)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return "0";
    // Trailing zeros, then a trailing decimal point, are dropped; "-0" and nothing become "0".
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // Zeros are stripped only when there is a decimal point, since those ending a whole number
    // count.
    if (text.find('.') != std::string_view::npos) {
        while (text.ends_with('0'))
            text.remove_suffix(1);
        if (text.ends_with('.'))
            text.remove_suffix(1);
    }
    // -0.0000001 is printed as "-0.000000" and stripped to "-0", which ends up here.
    if (text.empty() || text == "-" || text == "-0")
        return "0";
    return std::string(text);
}

QString FormatNumber(double value, const QLocale& userLocale)
{
    QLocale locale = userLocale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', 6);
    const QString point = locale.decimalPoint();
    if (text.contains(point)) {
        // The zero digit is the locale's own and may take more than one UTF-16 unit, so its size
        // is chopped, not 1.
        while (text.endsWith(locale.zeroDigit()))
            text.chop(locale.zeroDigit().size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    if (text.isEmpty() || text == locale.negativeSign() ||
        text == locale.negativeSign() + locale.zeroDigit())
        text = locale.zeroDigit();
    return text;
}

std::optional<double> ParseStoredNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    // std::from_chars accepts no plus sign, so it is skipped here, except in "+-5", which would
    // otherwise read as -5.
    if (i + 1 < text.size() && text[i] == '+' && text[i + 1] != '-')
        ++i;
    double value = 0;
    const char* first = text.data() + i;
    const auto result = std::from_chars(first, text.data() + text.size(), value);
    // "%lf" also reads "nan" and "inf"; no stored number of ours is either, and a zoom or a
    // gamma that is not a number would pass every range check after it.
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

LeadingNumber ParseLeadingNumber(const QString& text, const QLocale& locale)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        number += static_cast<char>(text[i++].unicode());
    const QString point = locale.decimalPoint();
    bool digits = false;
    bool fraction = false;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number += static_cast<char>(c.unicode());
            digits = true;
            ++i;
        } else if (!fraction && (c == QLatin1Char('.') || text.mid(i, point.size()) == point)) {
            // Whichever separator was typed, std::from_chars needs a point. A second separator
            // ends the number: "1.2.3" gives 1.2.
            number += '.';
            fraction = true;
            i += c == QLatin1Char('.') ? 1 : point.size();
        } else {
            break;
        }
    }
    // A lone sign or separator is no number; consumed is then 0 even after white space.
    if (!digits)
        return {};
    double value = 0;
    const char* first = number.data() + (number.front() == '+' ? 1 : 0);
    const auto result = std::from_chars(first, number.data() + number.size(), value);
    if (result.ec != std::errc())
        return {};
    // i counts characters of text, not of number: " 1,5 cm" in a locale with a decimal comma gives
    // 1.5 and 4.
    return {value, i};
}
