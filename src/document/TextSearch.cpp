// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a text in the hidden text of a page.
#include "TextSearch.h"

#include "TextEncoding.h"

#include <QChar>
#include <algorithm>

namespace {

/// A code point and the number of bytes of its UTF-8 sequence.
struct Decoded
{
    char32_t code = 0;
    std::size_t length = 1;
};

/// The UTF-8 sequence at text[i] (not past the end), or none for a byte that starts no valid
/// sequence (a stray continuation byte, an overlong form, a surrogate, a cut sequence).
std::optional<Decoded> DecodeAt(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80)
        return Decoded{lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - i < length)
        return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return Decoded{code, length};
}

void AppendUTF8(char32_t code, std::string& out)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

/// The byte after the character at i: a byte that starts no sequence counts as a character.
std::size_t NextChar(std::string_view text, std::size_t i)
{
    const std::optional<Decoded> decoded = DecodeAt(text, i);
    return i + (decoded ? decoded->length : 1);
}

/// The start of the character that ends at i (i > 0).
std::size_t PreviousChar(std::string_view text, std::size_t i)
{
    std::size_t start = i - 1;
    while (start > 0 && i - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    const std::optional<Decoded> decoded = DecodeAt(text, start);
    return decoded && start + decoded->length == i ? start : i - 1;
}

/// The code point at i; a byte that starts no sequence stands for itself.
char32_t CharAt(std::string_view text, std::size_t i)
{
    const std::optional<Decoded> decoded = DecodeAt(text, i);
    return decoded ? decoded->code : static_cast<unsigned char>(text[i]);
}

// Spaces, line breaks and the layer's separators end words.
bool IsSeparator(char32_t code)
{
    return code <= 32;
}

// The excerpt reaches back fewer than 30 characters and uses the first 200 after the match.
constexpr int kMostCharactersBefore = 29;
constexpr int kMostCharactersAfter = 200;
constexpr int kMostWordsAfter = 11;

} // namespace

std::string LowerCase(std::string_view text, std::vector<int>* offsets)
{
    std::string lowered;
    lowered.reserve(text.size());
    std::vector<int> map;
    if (offsets)
        map.reserve(text.size() + 1);
    bool lengthChanged = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            lowered += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
            if (offsets)
                map.push_back(static_cast<int>(i));
            ++i;
            continue;
        }
        const std::optional<Decoded> decoded = DecodeAt(text, i);
        const std::size_t before = lowered.size();
        std::size_t length = 1;
        if (decoded) {
            AppendUTF8(QChar::toLower(decoded->code), lowered);
            length = decoded->length;
        } else {
            lowered += text[i];
        }
        const std::size_t written = lowered.size() - before;
        lengthChanged = lengthChanged || written != length;
        if (offsets)
            map.insert(map.end(), written, static_cast<int>(i));
        i += length;
    }
    if (offsets) {
        offsets->clear();
        if (lengthChanged) {
            map.push_back(static_cast<int>(text.size()));
            *offsets = std::move(map);
        }
    }
    return lowered;
}

std::string SearchNeedle(const QString& text, bool matchCase)
{
    const std::string needle = WideToUTF8(text);
    return matchCase ? needle : LowerCase(needle);
}

SearchableText::SearchableText(std::string_view text, bool matchCase) : m_text(text)
{
    if (matchCase) {
        m_compared = m_text;
        return;
    }
    m_lowered = LowerCase(text, &m_offsets);
    m_compared = m_lowered;
}

std::size_t SearchableText::ComparedPosition(int offset) const
{
    const std::size_t position = static_cast<std::size_t>(std::max(offset, 0));
    if (m_offsets.empty())
        return std::min(position, m_compared.size());
    const auto at = std::lower_bound(m_offsets.begin(), m_offsets.end(), static_cast<int>(position));
    return std::min(static_cast<std::size_t>(at - m_offsets.begin()), m_compared.size());
}

TextMatch SearchableText::ToTextRange(std::size_t start, std::size_t end) const
{
    if (m_offsets.empty())
        return {static_cast<int>(start), static_cast<int>(end)};
    // An end inside a character (only where the text is not UTF-8) takes the whole character.
    std::size_t after = end;
    while (after > start && after < m_compared.size() && m_offsets[after] == m_offsets[end - 1])
        ++after;
    return {m_offsets[start], m_offsets[after]};
}

std::optional<TextMatch> SearchableText::Find(std::string_view needle, int from) const
{
    if (needle.empty())
        return std::nullopt;
    const std::size_t found = m_compared.find(needle, ComparedPosition(from));
    if (found == std::string_view::npos)
        return std::nullopt;
    return ToTextRange(found, found + needle.size());
}

std::vector<TextMatch> SearchableText::FindAll(std::string_view needle) const
{
    std::vector<TextMatch> matches;
    if (needle.empty())
        return matches;
    for (std::size_t found = m_compared.find(needle); found != std::string_view::npos;
         found = m_compared.find(needle, found + needle.size()))
        matches.push_back(ToTextRange(found, found + needle.size()));
    return matches;
}

QString MatchExcerpt(std::string_view text, int start, int end)
{
    const std::size_t matchStart = std::min(static_cast<std::size_t>(std::max(start, 0)), text.size());
    const std::size_t matchEnd =
        std::clamp(static_cast<std::size_t>(std::max(end, 0)), matchStart, text.size());

    // Before the match: the rest of its word, then one word more.
    std::size_t position = matchStart;
    int back = 0;
    const auto stepBackWhile = [&](bool separators) {
        while (position > 0 && back < kMostCharactersBefore &&
               IsSeparator(CharAt(text, PreviousChar(text, position))) == separators) {
            position = PreviousChar(text, position);
            ++back;
        }
    };
    stepBackWhile(false);
    const std::size_t wordStart = position;
    stepBackWhile(true);
    const std::size_t gapStart = position;
    stepBackWhile(false);
    std::string before;
    if (position < gapStart)
        before.append(text.substr(position, gapStart - position)).append(" ");
    before.append(text.substr(wordStart, matchStart - wordStart));

    // After the match: the rest of the word it ends in, then more words.
    std::size_t limit = matchEnd;
    for (int i = 0; i < kMostCharactersAfter && limit < text.size(); ++i)
        limit = NextChar(text, limit);
    std::string after;
    position = matchEnd;
    for (int words = 0; words < kMostWordsAfter; ++words) {
        const std::size_t word = position;
        while (position < limit && !IsSeparator(CharAt(text, position)))
            position = NextChar(text, position);
        if (words > 0)
            after += ' ';
        after.append(text.substr(word, position - word));
        while (position < limit && IsSeparator(CharAt(text, position)))
            position = NextChar(text, position);
        if (position >= limit)
            break;
    }
    return UTF8ToWide(before) + UTF8ToWide(text.substr(matchStart, matchEnd - matchStart)) +
           UTF8ToWide(after);
}
