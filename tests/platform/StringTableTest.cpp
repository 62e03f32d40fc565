// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the interface string table: built-in texts, command texts and language lookups.
#include "StringTable.h"

#include <QByteArray>
#include <cstddef>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>

namespace {

/// Puts the built-in language back when a test ends, whatever it asserted.
struct LookupGuard
{
    // An empty function removes the lookup, which is otherwise kept after the test that set it.
    ~LookupGuard() { SetStringLookup({}); }
};

// Compares whole texts, line breaks included: 253 ends with one and 256 begins with one, so a
// loader that trimmed its strings would fail here.
TEST(StringTable, BuiltinMessagesAreExact)
{
    EXPECT_EQ(LoadString(253), QString::fromUtf8("无法打开文档\n"));
    EXPECT_EQ(LoadString(256), QString::fromUtf8("\n这不是一个有效的DjVu文件。"));
    EXPECT_EQ(
        LoadString(263),
        QString::fromUtf8("发生了一个严重错误。\n\n该错误可能是由于恶意文档所导致。程序可能将无法"
                          "正常工作。强烈建议你重启本程序。\n\n点击\"确定\"以关闭本程序，或者点击"
                          "\"取消\"返回你打开的文档。"));
    EXPECT_TRUE(HasString(263));
    EXPECT_EQ(BuiltinString(253), LoadString(253));
}

TEST(StringTable, TableIsOrderedWithoutDuplicatesAndValidUtf8)
{
    struct Entry
    {
        int id;
        const char* text;
    };
    static constexpr Entry kEntries[] = {
#include "../../resources/BuiltinStrings.inc"
    };
    // Guards against an included table that is nearly empty, for which the loop below would prove
    // next to nothing.
    ASSERT_GT(std::size(kEntries), 3u);
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        if (i > 0) {
            // Strictly less, so a duplicate id fails as well as one out of order.
            EXPECT_LT(kEntries[i - 1].id, kEntries[i].id) << "entry " << i;
        }
        const QByteArray bytes(kEntries[i].text);
        // Invalid bytes become U+FFFD when decoded and so would not survive the way back.
        EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << "string " << kEntries[i].id;
        EXPECT_EQ(BuiltinString(kEntries[i].id), QString::fromUtf8(bytes));
    }
}

// One string holds both texts: what stands before the first line break is the status text, what
// follows is the tooltip. String 263 has two breaks in a row after its first sentence, so its
// tooltip starts with the second one.
TEST(StringTable, CommandStringSplitsIntoStatusTextAndTooltip)
{
    struct Case
    {
        int id;
        const char* status;
        const char* tooltip;
    };
    const Case cases[] = {
        {57611, "将当前文档另存为副本", "副本另存为"},
        {32783, "适合高度", "适合高度"},
        // A prompt without a line break has no tooltip.
        {32809, "显示当前页面信息", ""},
        // Only the first line break separates: the rest belongs to the tooltip.
        {263, "发生了一个严重错误。",
         "\n该错误可能是由于恶意文档所导致。程序可能将无法正常工作。强烈建议你重启本程序。\n\n"
         "点击\"确定\"以关闭本程序，或者点击\"取消\"返回你打开的文档。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandStatusText(c.id), QString::fromUtf8(c.status)) << c.id;
        EXPECT_EQ(CommandTooltip(c.id), QString::fromUtf8(c.tooltip)) << c.id;
    }
}

TEST(StringTable, MissingIdIsEmptyAndAbsent)
{
    // The colour names (270) come only from a language module.
    for (int id : {270, 0, -1, 99999}) {
        // A missing id gives an empty string in LoadString, so HasString is what tells it apart
        // from an entry whose text is empty.
        EXPECT_TRUE(LoadString(id).isEmpty()) << id;
        EXPECT_FALSE(HasString(id)) << id;
        EXPECT_FALSE(BuiltinString(id).has_value()) << id;
        EXPECT_TRUE(CommandStatusText(id).isEmpty()) << id;
        EXPECT_TRUE(CommandTooltip(id).isEmpty()) << id;
    }
}

// The lookup covers three kinds of id: 253 and 57611 replace built-in texts, 270 adds one the
// table lacks, and the default branch leaves the rest to the table.
TEST(StringTable, LanguageLookupOverridesAndFallsBack)
{
    LookupGuard guard;
    SetStringLookup([](int id) -> std::optional<QString> {
        switch (id) {
        case 253:
            return QStringLiteral("Cannot open the document\n");
        case 270:
            return QStringLiteral("Black,Brown");
        case 57611:
            return QStringLiteral("Save a copy of the document\nSave a copy");
        default:
            return std::nullopt;
        }
    });

    EXPECT_EQ(LoadString(253), QStringLiteral("Cannot open the document\n"));
    EXPECT_EQ(BuiltinString(253), QString::fromUtf8("无法打开文档\n"));
    EXPECT_EQ(LoadString(256), QString::fromUtf8("\n这不是一个有效的DjVu文件。"));
    EXPECT_TRUE(HasString(270));
    // HasString counts the lookup's texts, BuiltinString doesn't, so the two differ for 270.
    EXPECT_FALSE(BuiltinString(270).has_value());
    // The split is applied to the text from the lookup, so a translation must carry its own line
    // break to have a tooltip.
    EXPECT_EQ(CommandStatusText(57611), QStringLiteral("Save a copy of the document"));
    EXPECT_EQ(CommandTooltip(57611), QStringLiteral("Save a copy"));
    EXPECT_FALSE(HasString(99999));

    // Cleared by hand to check that the built-in texts return and 270 disappears again; the guard
    // still covers an earlier exit.
    SetStringLookup({});
    EXPECT_EQ(LoadString(253), QString::fromUtf8("无法打开文档\n"));
    EXPECT_FALSE(HasString(270));
    EXPECT_EQ(CommandTooltip(57611), QString::fromUtf8("副本另存为"));
}

} // namespace
