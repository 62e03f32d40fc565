// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatNumber.h"

#include <gtest/gtest.h>

namespace {

// Checks number texts in both directions: the stored form, which uses a point in any locale, the
// shown form, which follows a given locale, and reading stored text back.
TEST(FormatNumber, TrimsZerosAndPoint)
{
    // The edge cases are negative zero, which loses its sign, 0.0000001, which rounds to "0", and
    // 1e7, which must not turn into exponent form.
    const struct
    {
        double value;
        const char* stored;
    } cases[] = {{100.0, "100"},   {0.75, "0.75"},   {1.0, "1"},       {1.5, "1.5"},
                 {0.0, "0"},       {-0.0, "0"},      {0.0000001, "0"}, {112.5, "112.5"},
                 {-2.25, "-2.25"}, {1e7, "10000000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatStoredNumber(c.value), c.stored) << c.value;
        EXPECT_EQ(FormatNumber(c.value, QLocale::c()).toStdString(), c.stored) << c.value;
    }
}

TEST(FormatNumber, ShownNumbersUseTheUserSeparatorWithoutGrouping)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(FormatNumber(1.5, german), QStringLiteral("1,5"));
    EXPECT_EQ(FormatNumber(2.0, german), QStringLiteral("2"));
    // German grouping would give "12.345,25"; the group separator must be left out.
    EXPECT_EQ(FormatNumber(12345.25, german), QStringLiteral("12345,25"));
}

TEST(FormatNumber, ParsesLikeScanf)
{
    EXPECT_EQ(ParseStoredNumber("1.5"), 1.5);
    EXPECT_EQ(ParseStoredNumber("  2"), 2.0);
    EXPECT_EQ(ParseStoredNumber("+3"), 3.0);
    EXPECT_EQ(ParseStoredNumber("1.25abc"), 1.25);
    EXPECT_FALSE(ParseStoredNumber(""));
    EXPECT_FALSE(ParseStoredNumber("abc"));
    // Reading stops at the first character that doesn't fit, here the comma, so 1 is returned and
    // not 1.5.
    EXPECT_EQ(ParseStoredNumber("1,5"), 1.0);
}

TEST(FormatNumber, NumbersThatAreNotFiniteDoNotRead)
{
    // "1e999" is written as a number but exceeds the range of double, so it counts as infinite.
    for (const char* text : {"nan", "NaN%", " -nan", "inf", "+inf", "-Infinity", "1e999"})
        EXPECT_FALSE(ParseStoredNumber(text)) << text;
}

} // namespace
