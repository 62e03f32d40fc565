// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between UTF-8, the system encoding and UTF-16.
#include "TextEncoding.h"

namespace {

// Converts text between UTF-8, the locale's 8-bit encoding and UTF-16, with QString as the step
// between the two byte forms. The functions that take UTF-8 test it with IsValidUTF8 first and
// treat bytes that fail as system text.
bool IsContinuation(unsigned char c)
{
    return c >= 0x80 && c <= 0xBF;
}

} // namespace

bool IsValidUTF8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // The length is tested before the next byte is read, so a sequence cut off at the end
            // is invalid and nothing past the view is touched.
            if (end - p < 2 || !IsContinuation(p[1]))
                return false;
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (end - p < 3 || !IsContinuation(p[1]) || !IsContinuation(p[2]))
                return false;
            // Such a sequence would spell a character that fits in two bytes: E0 9F BF is U+07FF.
            if (c == 0xE0 && p[1] < 0xA0)
                return false;
            p += 3;
        } else {
            // Lone continuation bytes, C0, C1 and everything from F0 up end here.
            return false;
        }
    }
    return true;
}

std::string SystemToUTF8(const QByteArray& text)
{
    return WideToUTF8(SystemToWide(text));
}

std::string WideToUTF8(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

QString UTF8ToWide(std::string_view text)
{
    const auto size = static_cast<qsizetype>(text.size());
    if (IsValidUTF8(text))
        return QString::fromUtf8(text.data(), size);
    return QString::fromLocal8Bit(text.data(), size);
}

QByteArray UTF8ToSystem(std::string_view text)
{
    const auto size = static_cast<qsizetype>(text.size());
    if (!IsValidUTF8(text))
        return QByteArray(text.data(), size);
    return WideToSystem(QString::fromUtf8(text.data(), size));
}

QByteArray WideToSystem(const QString& text)
{
    return text.toLocal8Bit();
}

QString SystemToWide(const QByteArray& text)
{
    return QString::fromLocal8Bit(text);
}
