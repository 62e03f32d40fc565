// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the menu texts: the built-in table and a language module's texts over it.
#include "MenuTexts.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// Compiles the built-in menu table into the test to check its encoding, texts and key order, then
// lays a language lookup over it. MenuText prefers the lookup's answer and otherwise gives the
// built-in text; BuiltinMenuText ignores the lookup.
TEST(MenuTexts, TableIsOrderedWithoutDuplicatesAndValidUtf8)
{
    struct Entry
    {
        int menu;
        int item;
        const char* text;
    };
    static constexpr Entry kEntries[] = {
#include "../../resources/BuiltinMenuTexts.inc"
    };
    std::vector<MenuTextKey> keys;
    for (const Entry& e : kEntries) {
        const QByteArray bytes(e.text);
        EXPECT_FALSE(bytes.isEmpty()) << e.menu << "/" << e.item;
        // Malformed UTF-8 would decode to replacement characters and not encode back to the same
        // bytes.
        EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << e.menu << "/" << e.item;
        EXPECT_EQ(BuiltinMenuText(e.menu, e.item), QString::fromUtf8(bytes));
        keys.push_back({e.menu, e.item});
    }
    // In menu and item order, each key once: the order BuiltinMenuTextKeys gives.
    EXPECT_EQ(keys, BuiltinMenuTextKeys());
}

TEST(MenuTexts, LanguageLookupOverridesAndFallsBack)
{
    // Its destructor removes the lookup even if the test ends early, as the lookup would otherwise
    // stay set for later tests.
    struct Guard
    {
        ~Guard() { SetMenuTextLookup({}); }
    } guard;
    SetMenuTextLookup([](int menu, int item) -> std::optional<QString> {
        // Both numbers must match: item 57601 is also in menu 128, which has to keep its built-in
        // text.
        if (menu == 129 && item == 57601)
            return QStringLiteral("&Open...\tCtrl+O");
        return std::nullopt;
    });
    EXPECT_EQ(MenuText(129, 57601), QStringLiteral("&Open...\tCtrl+O"));
    EXPECT_EQ(MenuText(128, 57601), QString::fromUtf8("打开(&O)...\tCtrl+O"));
    EXPECT_EQ(BuiltinMenuText(129, 57601), QString::fromUtf8("打开(&O)...\tCtrl+O"));
    EXPECT_TRUE(MenuText(129, 1).isEmpty());

    SetMenuTextLookup({});
    EXPECT_EQ(MenuText(129, 57601), QString::fromUtf8("打开(&O)...\tCtrl+O"));
}

} // namespace
