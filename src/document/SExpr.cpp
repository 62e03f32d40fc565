// SPDX-License-Identifier: GPL-3.0-or-later
// The plain s-expression value and its reader.
#include "SExpr.h"

#include <charconv>
#include <cmath>

// Turns s-expression text into a tree of SExpr values and offers accessors that tolerate the wrong
// kind. ReadSExpr goes through ReadSExprs, where one Reader walks the text with a position that
// only moves forward. Its Read recurses for list items and hands strings and atoms to their own
// readers. A syntax error anywhere comes back as nullopt through every level, so no partial tree
// gets out.
SExpr SExpr::List(std::vector<SExpr> items)
{
    SExpr e;
    e.items = std::move(items);
    return e;
}

SExpr SExpr::Symbol(std::string name)
{
    SExpr e;
    e.kind = Kind::Symbol;
    e.text = std::move(name);
    return e;
}

SExpr SExpr::String(std::string bytes)
{
    SExpr e;
    e.kind = Kind::String;
    e.text = std::move(bytes);
    return e;
}

SExpr SExpr::Number(double value)
{
    SExpr e;
    e.kind = Kind::Number;
    e.number = value;
    return e;
}

// The range is tested before the cast because converting a double that does not fit an int is
// undefined. Fractions are cut toward zero: -2.7 gives -2.
int SExpr::ToInt(int fallback) const
{
    if (kind != Kind::Number || !std::isfinite(number) || number > 2147483647.0 ||
        number < -2147483648.0)
        return fallback;
    return static_cast<int>(number);
}

// The view points into the first item's text, so it must not outlive this expression or a change
// to its items.
std::string_view SExpr::Head() const
{
    if (kind != Kind::List || items.empty() || items.front().kind != Kind::Symbol)
        return {};
    return items.front().text;
}

const SExpr* SExpr::At(std::size_t i) const
{
    if (kind != Kind::List || i >= items.size())
        return nullptr;
    return &items[i];
}

namespace {

// Holds only a view, so the text must outlive the reader.
class Reader
{
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    // Skips space and comments first, so a trailing comment is not mistaken for one more
    // expression.
    bool AtEnd()
    {
        SkipSpace();
        return m_pos >= m_text.size();
    }

    // depth is the number of lists around the expression. Exceeding the limit fails the whole
    // parse, and a failed read does not put the position back.
    std::optional<SExpr> Read(int depth = 0)
    {
        // A document cannot make us recurse without bound.
        if (depth > kMaxDepth)
            return std::nullopt;
        SkipSpace();
        if (m_pos >= m_text.size())
            return std::nullopt;
        const char c = m_text[m_pos];
        if (c == '(') {
            ++m_pos;
            // The kind stays as default-constructed, as in SExpr::List, so that default has to be
            // Kind::List.
            SExpr list;
            while (true) {
                SkipSpace();
                if (m_pos >= m_text.size())
                    return std::nullopt;
                if (m_text[m_pos] == ')') {
                    ++m_pos;
                    return list;
                }
                std::optional<SExpr> item = Read(depth + 1);
                if (!item)
                    return std::nullopt;
                list.items.push_back(std::move(*item));
            }
        }
        // A list's own closing parenthesis is consumed in the loop above, so one met here has no
        // opening partner.
        if (c == ')')
            return std::nullopt;
        if (c == '"')
            return ReadString();
        return ReadAtom();
    }

private:
    static constexpr int kMaxDepth = 1000;

    // A comment stops before its line feed, which the next turn skips as space. ReadAtom does not
    // stop at a semicolon, so a;b is one symbol.
    void SkipSpace()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == ';') {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++m_pos;
            } else {
                break;
            }
        }
    }

    static int HexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Expects the position on the opening quote. Escapes become raw bytes with no check of the
    // encoding, and a missing closing quote gives nullopt.
    std::optional<SExpr> ReadString()
    {
        ++m_pos; // opening quote
        std::string bytes;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos++];
            if (c == '"')
                return SExpr::String(std::move(bytes));
            if (c != '\\') {
                bytes.push_back(c);
                continue;
            }
            if (m_pos >= m_text.size())
                break;
            c = m_text[m_pos++];
            switch (c) {
            case 'n':
                bytes.push_back('\n');
                break;
            case 't':
                bytes.push_back('\t');
                break;
            case 'r':
                bytes.push_back('\r');
                break;
            case 'f':
                bytes.push_back('\f');
                break;
            case 'v':
                bytes.push_back('\v');
                break;
            case 'b':
                bytes.push_back('\b');
                break;
            case 'a':
                bytes.push_back('\a');
                break;
            case 'x': {
                int value = 0;
                int digits = 0;
                // At most two digits belong to the escape: \x414 is the byte 65 (4 * 16 + 1)
                // followed by the character 4.
                while (digits < 2 && m_pos < m_text.size() && HexValue(m_text[m_pos]) >= 0) {
                    value = value * 16 + HexValue(m_text[m_pos++]);
                    ++digits;
                }
                bytes.push_back(static_cast<char>(value));
                break;
            }
            case '\n':
                break; // a line continuation
            default:
                // One to three octal digits: \101 gives 64 + 1 = 65. Three digits can reach 511,
                // so the mask keeps the low eight bits.
                if (c >= '0' && c <= '7') {
                    int value = c - '0';
                    for (int digits = 1; digits < 3 && m_pos < m_text.size() &&
                                         m_text[m_pos] >= '0' && m_text[m_pos] <= '7';
                         ++digits)
                        value = value * 8 + (m_text[m_pos++] - '0');
                    bytes.push_back(static_cast<char>(value & 0xFF));
                } else {
                    bytes.push_back(c); // \\, \" and any other escaped character
                }
            }
        }
        return std::nullopt;
    }

    std::optional<SExpr> ReadAtom()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '(' || c == ')' || c == '"' || c == ' ' || c == '\t' || c == '\n' ||
                c == '\r' || c == '\f' || c == '\v')
                break;
            ++m_pos;
        }
        const std::string_view atom = m_text.substr(start, m_pos - start);
        double value = 0;
        const char* first = atom.data();
        const char* last = atom.data() + atom.size();
        // std::from_chars rejects a leading plus, so it is stepped over here; a symbol still keeps
        // it, being made from the whole atom.
        if (!atom.empty() && *first == '+')
            ++first;
        // Only digits, a sign and a point make a number ("inf" and "nan" stay symbols).
        const bool numeric =
            first != last && ((*first >= '0' && *first <= '9') || *first == '-' || *first == '.');
        const auto [end, error] = std::from_chars(first, last, value);
        // The number must use up the whole atom: 12 is a number, while 12pt and a lone minus
        // become symbols.
        if (numeric && error == std::errc() && end == last)
            return SExpr::Number(value);
        return SExpr::Symbol(std::string(atom));
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

// Text with nothing but space and comments gives an empty vector, while one bad expression
// discards those read before it.
std::optional<std::vector<SExpr>> ReadSExprs(std::string_view text)
{
    Reader reader(text);
    std::vector<SExpr> result;
    while (!reader.AtEnd()) {
        std::optional<SExpr> e = reader.Read();
        if (!e)
            return std::nullopt;
        result.push_back(std::move(*e));
    }
    return result;
}

// Demands exactly one expression: empty text and a second expression both give nullopt.
std::optional<SExpr> ReadSExpr(std::string_view text)
{
    std::optional<std::vector<SExpr>> all = ReadSExprs(text);
    if (!all || all->size() != 1)
        return std::nullopt;
    return std::move(all->front());
}
