// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of filling the place holders of interface texts.
#include "TextFormat.h"

#include <gtest/gtest.h>

namespace {

// Checks that a ready-made value takes the place of a printf-style conversion. The value goes in
// as it is: flags, width, precision and length, as in "%-08.3lf", are dropped with the conversion.
// "%%" becomes "%" and doesn't use up the value, so "100%% %d" with "7" gives "100% 7".
TEST(TextFormat, ReplacesTheFirstConversionOnly)
{
    struct Case
    {
        const char* format;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"亮度(&B): %d", "0", "亮度(&B): 0"},
        {"亮度(&B): %+d", "+5", "亮度(&B): +5"},
        {"伽玛值(&G): %1.1f", "1.0", "伽玛值(&G): 1.0"},
        {"Folioscope %s", "0.5.r", "Folioscope 0.5.r"},
        {"%s x %s %s", "a", "a x %s %s"},
        {"100%% %d", "7", "100% 7"},
        // A "%" at the end or before no conversion letter stays.
        {"50%", "x", "50%"},
        {"5%!", "x", "5%!"},
        {"no place holder", "x", "no place holder"},
        {"%-08.3lf!", "v", "v!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceConversion(QString::fromUtf8(c.format), QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.expected))
            << c.format;
    }
}

// Zero takes a plus sign too, matching what printf's "%+d" gives.
TEST(TextFormat, SignedNumbersCarryTheirSign)
{
    EXPECT_EQ(SignedNumber(5), QStringLiteral("+5"));
    EXPECT_EQ(SignedNumber(0), QStringLiteral("+0"));
    EXPECT_EQ(SignedNumber(-100), QStringLiteral("-100"));
}

} // namespace
