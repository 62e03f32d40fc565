// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between the program's three text forms: UTF-8 (document texts), the system's
// 8-bit encoding (window texts; the locale's encoding, UTF-8 on supported systems) and UTF-16
// (QString, XML trees).
#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

/// Whether text is UTF-8 as the program accepts it: characters below 0x80, two-byte sequences
/// led by 0xC2-0xDF, three-byte sequences led by 0xE1-0xEF or by 0xE0 with a second byte of
/// 0xA0 or more, continuation bytes 0x80-0xBF. Four-byte sequences count as invalid.
bool IsValidUTF8(std::string_view text);

std::string SystemToUTF8(const QByteArray& text);
std::string WideToUTF8(const QString& text);
/// Text that is not valid UTF-8 (see IsValidUTF8) is read as system text instead.
QString UTF8ToWide(std::string_view text);
/// Text that is not valid UTF-8 is returned unchanged.
QByteArray UTF8ToSystem(std::string_view text);
QByteArray WideToSystem(const QString& text);
QString SystemToWide(const QByteArray& text);
