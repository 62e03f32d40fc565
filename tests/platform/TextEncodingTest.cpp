// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextEncoding.h"

#include <gtest/gtest.h>

namespace {

// Runs IsValidUTF8 over a table of byte sequences, then checks the conversions between UTF-8, wide
// and system text. The accepted set is narrower than standard UTF-8: sequences of one to three
// bytes pass, while the four-byte case is expected to fail although it is well formed.
struct Utf8Case
{
    const char* name;
    // Built from a literal, which ends at the first zero byte, so a case with an embedded zero
    // would need an explicit length.
    std::string bytes;
    bool valid;
};

// GoogleTest finds this by overload and prints the case's name in its messages instead of dumping
// the struct.
void PrintTo(const Utf8Case& c, std::ostream* os)
{
    *os << c.name;
}

class IsValidUTF8Test : public ::testing::TestWithParam<Utf8Case>
{
};

TEST_P(IsValidUTF8Test, FollowsTheAcceptedSequences)
{
    EXPECT_EQ(IsValidUTF8(GetParam().bytes), GetParam().valid) << GetParam().name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, IsValidUTF8Test, ::testing::Values(
    Utf8Case{"empty", "", true},
    Utf8Case{"ascii", "abc 123", true},
    Utf8Case{"two-byte lowest lead", "\xC2\x80", true},
    Utf8Case{"two-byte highest lead", "\xDF\xBF", true},
    Utf8Case{"overlong two-byte lead C0", "\xC0\x80", false},
    Utf8Case{"overlong two-byte lead C1", "\xC1\xBF", false},
    Utf8Case{"three-byte E0 with A0", "\xE0\xA0\x80", true},
    Utf8Case{"three-byte E0 below A0", "\xE0\x9F\xBF", false},
    Utf8Case{"three-byte Chinese", "\xE4\xB8\xAD", true},
    Utf8Case{"three-byte EF", "\xEF\xBF\xBF", true},
    Utf8Case{"four-byte sequence", "\xF0\x9F\x98\x80", false},
    Utf8Case{"lone continuation", "\x80", false},
    Utf8Case{"truncated two-byte", "a\xC3", false},
    Utf8Case{"truncated three-byte", "\xE4\xB8", false},
    Utf8Case{"bad continuation", "\xE4\x41\xAD", false},
    Utf8Case{"FF byte", "\xFF", false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });
// clang-format on

TEST(TextEncoding, InvalidUtf8IsReadAsSystemTextOrKept)
{
    // Valid text goes through UTF-16 unchanged.
    EXPECT_EQ(UTF8ToWide("\xE4\xB8\xAD"), QString(QChar(0x4E2D)));
    EXPECT_EQ(WideToUTF8(QString(QChar(0x4E2D))), "\xE4\xB8\xAD");
    // Bytes that are not accepted UTF-8 come back unchanged from UTF8ToSystem.
    const std::string latin1 = "caf\xE9";
    // E9 opens a three-byte sequence, but the string ends there, so the text is not valid UTF-8
    // and must keep its four bytes.
    EXPECT_EQ(UTF8ToSystem(latin1), QByteArray(latin1.c_str()));
    EXPECT_EQ(SystemToUTF8(QByteArray("abc")), "abc");
}

} // namespace
