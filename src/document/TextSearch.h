// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a text in the hidden text of a page: lower-casing for searches that ignore case,
// byte-wise matching, and the excerpt that lists a match.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A match: the bytes [start, end) of a page's text (UTF-8 byte offsets).
struct TextMatch
{
    int start = 0;
    int end = 0;
    bool operator==(const TextMatch&) const = default;
};

/// Lower-cases UTF-8 text one code point at a time, each to the one code point Qt gives as its
/// lower case ("ẞ" becomes "ß", the Kelvin sign "k"; "İ", whose lower case takes two code
/// points, stays); bytes that are not UTF-8 stay as they are.
/// When offsets is given, it receives for every byte of the result, and one past its end, the
/// offset in text of the character that byte comes from; it is left empty when no character
/// changed its length, so that every offset is its own.
std::string LowerCase(std::string_view text, std::vector<int>* offsets = nullptr);

/// What a search looks for: text in UTF-8, lower-cased unless matchCase.
std::string SearchNeedle(const QString& text, bool matchCase);

/// A page's text as a search compares it: the text itself with matchCase, otherwise lower-cased
/// with the map back to the text's own byte offsets. Matches are byte-wise and reported as
/// ranges of the text itself. Keeps a view of text, which must outlive it.
class SearchableText
{
public:
    SearchableText(std::string_view text, bool matchCase);

    /// The first match of needle (as SearchNeedle makes it) that starts at byte from or later;
    /// none when there is none or needle is empty.
    std::optional<TextMatch> Find(std::string_view needle, int from) const;
    /// Every match of needle from the start, each search going on at the end of the one before,
    /// so matches never overlap.
    std::vector<TextMatch> FindAll(std::string_view needle) const;

private:
    /// The position in the compared text of the character at or after byte offset of the text.
    std::size_t ComparedPosition(int offset) const;
    /// A range of the compared text as a range of the text, whole characters.
    TextMatch ToTextRange(std::size_t start, std::size_t end) const;

    std::string_view m_text;
    std::string m_lowered;       // empty with match case
    std::vector<int> m_offsets;  // empty when every offset is its own
    std::string_view m_compared; // m_text or m_lowered
};

/// The excerpt of text that lists the match [start, end) (byte offsets of UTF-8 text): the match
/// with up to two words before it, taken back to at most 29 characters before the match (the
/// characters directly before it up to one of code 32 or below, then after such characters one
/// more word, joined by a single space), and up to eleven words after it (the first is the rest
/// of the word the match ends in) out of the first 200 characters after the match, joined by
/// single spaces. Characters are code points; no UTF-8 sequence is cut.
QString MatchExcerpt(std::string_view text, int start, int end);
