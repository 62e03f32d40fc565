// SPDX-License-Identifier: GPL-3.0-or-later
// Reading s-expressions as the library and its tools print them.
#include "SExpr.h"

#include <gtest/gtest.h>

namespace {

TEST(SExpr, ReadsListsSymbolsStringsAndNumbers)
{
    const std::optional<SExpr> e =
        ReadSExpr(R"((maparea "#1" "a \"quoted\" comment" (rect 10 -20 30 4.5) (border #FF00aa)))");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Head(), "maparea");
    ASSERT_EQ(e->items.size(), 5u);
    EXPECT_TRUE(e->items[1].IsString());
    EXPECT_EQ(e->items[1].text, "#1");
    EXPECT_EQ(e->items[2].text, "a \"quoted\" comment");
    const SExpr& rect = e->items[3];
    EXPECT_EQ(rect.Head(), "rect");
    EXPECT_EQ(rect.items[2].ToInt(), -20);
    EXPECT_DOUBLE_EQ(rect.items[4].number, 4.5);
    EXPECT_TRUE(e->items[4].items[1].IsSymbol("#FF00aa"));
    EXPECT_EQ(e->At(9), nullptr);
    EXPECT_EQ(rect.items[0].At(0), nullptr);
}

TEST(SExpr, DecodesEscapes)
{
    struct Case
    {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        {R"("\303\274")", "\xC3\xBC"}, // octal UTF-8 as djvused prints it
        {R"("\037\035\013")", "\037\035\013"},
        {R"("a\nb\tc\\d")", "a\nb\tc\\d"},
        {R"("\x41\x4a")", "AJ"},
        {"\"F\xC3\xBC\"", "F\xC3\xBC"}, // raw UTF-8 stays as it is
        {R"("")", ""},
    };
    for (const Case& c : cases) {
        const std::optional<SExpr> e = ReadSExpr(c.text);
        ASSERT_TRUE(e) << c.text;
        EXPECT_EQ(e->text, c.bytes) << c.text;
    }
}

TEST(SExpr, NilAndSeveralExpressions)
{
    const std::optional<std::vector<SExpr>> all = ReadSExprs("() (a) ; comment\n b 7");
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 4u);
    EXPECT_TRUE((*all)[0].IsNil());
    EXPECT_FALSE((*all)[1].IsNil());
    EXPECT_TRUE((*all)[2].IsSymbol("b"));
    EXPECT_TRUE((*all)[3].IsNumber());
    EXPECT_EQ(ReadSExprs("")->size(), 0u);
    // "inf" and "nan" are names, not numbers.
    EXPECT_TRUE(ReadSExpr("inf")->IsSymbol());
    EXPECT_TRUE(ReadSExpr("nan")->IsSymbol());
}

TEST(SExpr, SyntaxErrorsGiveNone)
{
    for (const char* text : {"(a b", "\"open", ")", "(a))", "a b"})
        EXPECT_FALSE(ReadSExpr(text)) << text;
    EXPECT_FALSE(ReadSExprs("(a) )"));
    // Nesting deeper than any document needs is refused instead of exhausting the stack.
    EXPECT_FALSE(ReadSExpr(std::string(5000, '(') + std::string(5000, ')')));
}

} // namespace
