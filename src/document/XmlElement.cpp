// SPDX-License-Identifier: GPL-3.0-or-later
// One node of a parsed XML tree, with typed access to an element's attributes.
#include "XmlElement.h"

#include "FormatNumber.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace {

// Turns the attribute strings of a parsed node into typed values. The typed getters look the
// string up through FindAttribute, hand it to a scanner and write to out only after the scan has
// succeeded, so a caller can preset a default. Integers, hexadecimal numbers and colors share
// ScanInteger, which counts in 64 bits up to a given limit; ScanHex narrows its result to 32 bits.
// Doubles go through ParseStoredNumber instead.
bool IsScanSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r';
}

// Serves decimal scans too: letters yield 10 to 15 there, which ScanInteger turns down because
// they are not below the base. -1 ends the number.
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Reads an optionally signed number of the given base from position i of text, after white
// space; a hexadecimal number may carry a "0x" prefix. Returns the magnitude with its sign, or
// none when no digit follows or the magnitude exceeds limit.
std::optional<std::int64_t> ScanInteger(const QString& text, qsizetype i, int base,
                                        std::int64_t limit)
{
    const qsizetype n = text.size();
    while (i < n && IsScanSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The prefix is skipped only when a hexadecimal digit follows it: "0x1F" reads as 31, while
    // "0xg" keeps its "0" as the number and stops at the x, giving 0.
    if (base == 16 && i + 2 < n && text[i] == u'0' &&
        (text[i + 1] == u'x' || text[i + 1] == u'X') && HexDigit(text[i + 2]) >= 0)
        i += 2;
    std::int64_t value = 0;
    qsizetype digits = 0;
    for (; i < n; ++i) {
        const int d = HexDigit(text[i]);
        if (d < 0 || d >= base)
            break;
        // Checking the limit after each digit keeps value small before the next multiplication, so
        // with the 32-bit limits used here the 64-bit sum cannot overflow.
        value = value * base + d;
        if (value > limit)
            return std::nullopt;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<unsigned> ScanHex(const QString& text, qsizetype start)
{
    // The limit applies to the magnitude: "-1" passes and becomes 0xFFFFFFFF, while "100000000" is
    // rejected, not truncated.
    const auto value = ScanInteger(text, start, 16, std::numeric_limits<std::uint32_t>::max());
    if (!value)
        return std::nullopt;
    // As the C library's unsigned conversions do, a negative value wraps around.
    return static_cast<unsigned>(static_cast<std::uint32_t>(*value));
}

} // namespace

void XmlElement::Clear()
{
    children.clear();
    kind = Element;
    name.clear();
    text.clear();
    attributes.clear();
}

const QString* XmlElement::FindAttribute(const char* attributeName) const
{
    const auto it = attributes.find(QString::fromLocal8Bit(attributeName));
    return it == attributes.end() ? nullptr : &it->second;
}

bool XmlElement::GetAttribute(const char* attributeName, QString& out) const
{
    const QString* value = FindAttribute(attributeName);
    if (!value)
        return false;
    out = *value;
    return true;
}

bool XmlElement::GetIntAttribute(const char* attributeName, int& out) const
{
    const QString* value = FindAttribute(attributeName);
    if (!value)
        return false;
    // The limit is one above the largest int so that "-2147483648" still reads; the same digits
    // without the minus sign fail the check that follows.
    const auto number = ScanInteger(*value, 0, 10, std::int64_t{1} << 31);
    if (!number || *number > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(*number);
    return true;
}

bool XmlElement::GetHexAttribute(const char* attributeName, unsigned& out) const
{
    const QString* value = FindAttribute(attributeName);
    if (!value)
        return false;
    const auto number = ScanHex(*value, 0);
    if (!number)
        return false;
    out = *number;
    return true;
}

bool XmlElement::GetDoubleAttribute(const char* attributeName, double& out) const
{
    const QString* value = FindAttribute(attributeName);
    if (!value)
        return false;
    // Must stay alive through the call, since the string_view only points into it.
    const QByteArray bytes = value->toUtf8();
    const auto number = ParseStoredNumber(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!number)
        return false;
    out = *number;
    return true;
}

bool XmlElement::GetColorAttribute(const char* attributeName, ColorRef& out) const
{
    const QString* value = FindAttribute(attributeName);
    if (!value || !value->startsWith(u'#'))
        return false;
    // Starts behind the "#", so "#FF8000" gives 0xFF8000, stored without reordering its bytes.
    const auto number = ScanHex(*value, 1);
    if (!number)
        return false;
    out = *number;
    return true;
}
