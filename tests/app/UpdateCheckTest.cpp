// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of judging the version file and of where the check looks for it.
#include "UpdateCheck.h"

#include "StringTable.h"

#include <gtest/gtest.h>

namespace {

// Check the verdict on a version file's text against the running version 0.5.r, and then where the
// file is fetched from. Blanks around the text do not count; an exact match means no update, and
// another short text means one, even an empty text. A text that is too long or holds a '<' is no
// version file.
TEST(UpdateCheck, JudgesTheVersionFile)
{
    struct Case
    {
        QByteArray text;
        UpdateOutcome outcome;
    };
    // The text with a NUL is given its length, 12, because a plain literal would end at the NUL
    // and the tag behind it would go untested.
    const Case cases[] = {
        {"0.5.r", UpdateOutcome::NoUpdate},
        {"0.5.r\n", UpdateOutcome::NoUpdate},
        {" \t0.5.r\r\n ", UpdateOutcome::NoUpdate},
        {QByteArray("0.5.r\0<html>", 12), UpdateOutcome::NoUpdate}, // text ends at the NUL
        {"0.5.R", UpdateOutcome::UpdateAvailable},                  // byte for byte
        {"0.5.q", UpdateOutcome::UpdateAvailable},
        {"0.6", UpdateOutcome::UpdateAvailable},
        {"", UpdateOutcome::UpdateAvailable},
        {" \n", UpdateOutcome::UpdateAvailable},
        {"123456789012345", UpdateOutcome::UpdateAvailable},  // 15 bytes
        {"1234567890123456", UpdateOutcome::NotAVersionFile}, // 16 bytes
        {"<html>", UpdateOutcome::NotAVersionFile},
        {"0.6<", UpdateOutcome::NotAVersionFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeVersionFile(c.text, "0.5.r"), c.outcome) << c.text.toStdString();
}

TEST(UpdateCheck, OnlyTheFirst1023BytesCount)
{
    // Fills the limit to the byte: 3 for "0.6", the rest blanks. The tag added below lies just
    // past it and must not be seen.
    QByteArray text = "0.6" + QByteArray(kVersionFileLimit - 3, ' ');
    EXPECT_EQ(JudgeVersionFile(text + "<html>", "0.5.r"), UpdateOutcome::UpdateAvailable);
    // The last byte that still counts.
    text[kVersionFileLimit - 1] = '<';
    EXPECT_EQ(JudgeVersionFile(text, "0.5.r"), UpdateOutcome::NotAVersionFile);
}

TEST(UpdateCheck, TheEnvironmentPointsTheCheckElsewhereOnlyWhenSet)
{
    const QByteArray saved = qgetenv("FOLIOSCOPE_UPDATE_URL");
    const bool wasSet = qEnvironmentVariableIsSet("FOLIOSCOPE_UPDATE_URL");
    // The default address can be checked only with the variable gone; its former state is put back
    // at the end.
    qunsetenv("FOLIOSCOPE_UPDATE_URL");
    EXPECT_EQ(VersionFileAddress(), LoadString(216));
    EXPECT_TRUE(LoadString(216).startsWith(QStringLiteral("https://")));
    qputenv("FOLIOSCOPE_UPDATE_URL", "http://127.0.0.1:9/v.txt");
    EXPECT_EQ(VersionFileAddress(), QStringLiteral("http://127.0.0.1:9/v.txt"));
    if (wasSet)
        qputenv("FOLIOSCOPE_UPDATE_URL", saved);
    else
        qunsetenv("FOLIOSCOPE_UPDATE_URL");
}

} // namespace
