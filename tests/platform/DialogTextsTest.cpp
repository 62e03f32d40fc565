// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the dialog texts: the built-in table and a language module's texts over it.
#include "DialogTexts.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// Compiles the built-in table into the test to check its order and encoding, then puts a language
// lookup over it. DialogText asks the lookup first and falls back to the table, while
// BuiltinDialogText reads the table alone. The lookup outlives a test, so it has to be cleared
// afterwards.
TEST(DialogTexts, TableIsOrderedWithoutDuplicatesAndValidUtf8)
{
    struct Entry
    {
        int dialog;
        int control;
        const char* text;
    };
    static constexpr Entry kEntries[] = {
#include "../../resources/BuiltinDialogTexts.inc"
    };
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        const Entry& e = kEntries[i];
        if (i > 0) {
            const Entry& p = kEntries[i - 1];
            // Strictly ascending by dialog, then control, so a repeated pair fails as well as a
            // misplaced one.
            EXPECT_TRUE(p.dialog < e.dialog || (p.dialog == e.dialog && p.control < e.control))
                << e.dialog << "/" << e.control;
        }
        const QByteArray bytes(e.text);
        EXPECT_FALSE(bytes.isEmpty()) << e.dialog << "/" << e.control;
        // Decoding replaces malformed bytes with U+FFFD, so a bad text would not encode back to
        // the same bytes.
        EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << e.dialog << "/" << e.control;
        EXPECT_EQ(DialogText(e.dialog, e.control), QString::fromUtf8(bytes));
    }
}

TEST(DialogTexts, LanguageLookupOverridesAndFallsBack)
{
    // Clears the lookup in its destructor, so later tests see the built-in texts however this one
    // ends.
    struct Guard
    {
        ~Guard() { SetDialogTextLookup({}); }
    } guard;
    SetDialogTextLookup([](int dialog, int control) -> std::optional<QString> {
        if (dialog == 108 && control == kDialogCaption)
            return QStringLiteral("General");
        return std::nullopt;
    });
    EXPECT_EQ(DialogText(108, kDialogCaption), QStringLiteral("General"));
    EXPECT_EQ(BuiltinDialogText(108, kDialogCaption), QString::fromUtf8("总体设置"));
    EXPECT_EQ(DialogText(109, kDialogCaption), QString::fromUtf8("显示设置"));
    EXPECT_TRUE(DialogText(108, 9999).isEmpty());

    SetDialogTextLookup({});
    EXPECT_EQ(DialogText(108, kDialogCaption), QString::fromUtf8("总体设置"));
}

} // namespace
