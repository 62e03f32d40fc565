// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the program writes them.
#include "FormatNumber.h"

#include <charconv>
#include <cctype>

namespace {

// Removes trailing zeros and then a trailing decimal separator from a fixed-point text.
void TrimFraction(std::string& text, char point)
{
    if (text.find(point) == std::string::npos)
        return;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == point)
        text.pop_back();
    if (text.empty() || text == "-")
        text = "0";
}

} // namespace

std::string FormatStoredNumber(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    std::string text = result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
    TrimFraction(text, '.');
    if (text == "-0")
        text = "0";
    return text;
}

QString FormatNumber(double value, const QLocale& userLocale)
{
    QLocale locale = userLocale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', 6);
    const QString point = locale.decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(locale.zeroDigit()))
            text.chop(locale.zeroDigit().size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    if (text.isEmpty() || text == locale.negativeSign() || text == locale.negativeSign() + locale.zeroDigit())
        text = locale.zeroDigit();
    return text;
}

std::optional<double> ParseStoredNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i + 1 < text.size() && text[i] == '+' && text[i + 1] != '-')
        ++i;
    double value = 0;
    const char* first = text.data() + i;
    const auto result = std::from_chars(first, text.data() + text.size(), value);
    if (result.ec != std::errc())
        return std::nullopt;
    return value;
}
