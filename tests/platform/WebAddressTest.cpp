// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of which addresses are opened in the user's browser or mail program.
#include "WebAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(WebAddress, OnlyWebAndMailAddressesCount)
{
    struct Case
    {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"https://djvu.sourceforge.net/", true},
        {"http://example.org/a?b=c", true},
        {"  HTTPS://example.org  ", true},
        {"ftp://ftp.example.org/pub", true},
        {"mailto:someone@example.org", true},
        {"file:///usr/bin/xterm", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"smb://server/share", false},
        {"https://", false},
        {"mailto:", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(QString::fromUtf8(c.address)), c.web) << c.address;
}

// Both addresses have to be refused with a return of false. An accepted one would be handed to a
// program on the machine that runs the tests.
TEST(WebAddress, OtherAddressesAreNotOpened)
{
    EXPECT_FALSE(OpenWebAddress(QStringLiteral("file:///bin/sh")));
    EXPECT_FALSE(OpenWebAddress(QStringLiteral("xterm")));
}

} // namespace
