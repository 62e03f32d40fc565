// SPDX-License-Identifier: GPL-3.0-or-later
// A plain value copy of the library's s-expressions (hidden text, annotations, outline), so that
// they are parsed without the library and kept after the library's own copy is released.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One s-expression: a list (the empty list is nil), a symbol, a string or a number.
/// Strings hold the bytes as the library gives them (UTF-8 for every text of a document).
struct SExpr
{
    enum class Kind
    {
        List,
        Symbol,
        String,
        Number
    };

    Kind kind = Kind::List;
    std::string text;         // symbol name or string bytes
    double number = 0;        // Kind::Number
    std::vector<SExpr> items; // Kind::List

    static SExpr List(std::vector<SExpr> items = {});
    static SExpr Symbol(std::string name);
    static SExpr String(std::string bytes);
    static SExpr Number(double value);

    bool IsList() const { return kind == Kind::List; }
    bool IsNil() const { return kind == Kind::List && items.empty(); }
    bool IsSymbol() const { return kind == Kind::Symbol; }
    bool IsSymbol(std::string_view name) const { return kind == Kind::Symbol && text == name; }
    bool IsString() const { return kind == Kind::String; }
    bool IsNumber() const { return kind == Kind::Number; }

    /// The number rounded towards zero, or fallback when this is not a number.
    int ToInt(int fallback = 0) const;
    /// The list's head symbol name, or an empty view when this is not a list led by a symbol.
    std::string_view Head() const;
    /// Item i of a list, or none past the end and for atoms.
    const SExpr* At(std::size_t i) const;

    bool operator==(const SExpr&) const = default;
};

/// Reads every s-expression in text, in the syntax the library and its tools print: lists in
/// parentheses, strings in double quotes with C escapes (\n, \t, \\, \", \ooo octal, \xHH),
/// numbers, and symbols (any other run of characters, such as #FF0000). Returns none on a
/// syntax error (an unclosed list or string, a stray closing parenthesis).
std::optional<std::vector<SExpr>> ReadSExprs(std::string_view text);

/// Reads exactly one s-expression; none when text holds a syntax error or not exactly one.
std::optional<SExpr> ReadSExpr(std::string_view text);
