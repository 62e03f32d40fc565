// SPDX-License-Identifier: GPL-3.0-or-later
// One item text measured for drawing on one line or wrapped at word boundaries.
#include "WrappedText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace {

// Measures item texts and breaks them into lines for a given width. TextMeasure adds up cached
// character advances where that is exact enough and otherwise asks the font metrics for the whole
// string. WrappedText replaces line separators with spaces on construction and remembers where
// they were; Wrap splits the text into pieces when first needed, then fills lines greedily from
// their widths. Draw takes those lines, or treats the text as one line, and expects the painter to
// have the measured font already set.
bool IsLineSeparator(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

/// Whether c is drawn by its own advance whatever surrounds it: no control character, no
/// combining mark, no joining or right-to-left letter, no bidirectional control, nothing
/// outside the basic plane.
bool IsSimple(char16_t c)
{
    // clang-format off
    struct Range { char16_t first, last; };
    static constexpr Range kSimple[] = {
        {0x0020, 0x007E}, {0x00A0, 0x02FF}, {0x0370, 0x0482}, {0x048A, 0x058F},
        {0x1E00, 0x1FFF}, {0x2000, 0x200B}, {0x2010, 0x2027}, {0x202F, 0x205F},
        {0x2070, 0x20CF}, {0x2100, 0x2BFF}, {0x3000, 0x3029}, {0x3030, 0x3098},
        {0x309B, 0x9FFF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFF01, 0xFFEF},
    };
    // clang-format on
    for (const Range& range : kSimple) {
        // The ranges are in ascending order, so a character below this one's start lies in a gap
        // and no later range can hold it.
        if (c < range.first)
            return false;
        if (c <= range.last)
            return true;
    }
    return false;
}

} // namespace

TextMeasure::TextMeasure(const QFont& font) : m_metrics(font), m_height(QFontMetrics(font).height())
{
}

qreal TextMeasure::Width(QStringView text) const
{
    qreal width = 0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // One such character makes the sum so far useless, because its neighbours may change shape
        // or spacing with it; the whole text is measured together instead.
        if (!IsSimple(code))
            return m_metrics.horizontalAdvance(text.toString());
        std::unique_ptr<Page>& page = m_advances[code / kPageSize];
        if (!page) {
            page = std::make_unique<Page>();
            // A negative advance marks a character not measured yet, so pages and advances are
            // filled only as characters turn up.
            page->fill(-1);
        }
        float& advance = (*page)[code % kPageSize];
        if (advance < 0)
            advance = static_cast<float>(m_metrics.horizontalAdvance(c));
        width += advance;
    }
    return width;
}

WrappedText::WrappedText(const QString& text, const TextMeasure& measure) : m_text(text)
{
    for (int i = 0; i < m_text.size(); ++i) {
        if (IsLineSeparator(m_text[i])) {
            m_text[i] = u' ';
            // The replacement keeps the text's length, so positions stay valid, and the list comes
            // out ascending, as binary_search in MeasurePieces needs. In "a\r\nb" the breaks are 2
            // and 3; the line boundary after both spaces is 3, so the pair makes one break.
            m_hardBreaks.push_back(i + 1);
        }
    }
    // Rounded up, so a whole-pixel width equal to this holds the text.
    m_naturalWidth = static_cast<int>(std::ceil(measure.Width(m_text)));
}

void WrappedText::MeasurePieces(const TextMeasure& measure) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, m_text);
    int start = 0;
    finder.toStart();
    const QStringView text(m_text);
    while (start < m_text.size()) {
        int end = static_cast<int>(finder.toNextBoundary());
        // The finder returns −1 when it has no further boundary; the rest of the text then forms
        // the last piece, and the loop is sure to advance.
        if (end <= start)
            end = static_cast<int>(m_text.size());
        int ink = end;
        while (ink > start && m_text[ink - 1].isSpace())
            --ink;
        Piece piece;
        piece.start = start;
        piece.inkWidth = measure.Width(text.mid(start, ink - start));
        // The spaces after a word count only when another piece follows on the same line, so both
        // widths are kept.
        piece.width = piece.inkWidth + measure.Width(text.mid(ink, end - ink));
        piece.breakAfter = std::binary_search(m_hardBreaks.begin(), m_hardBreaks.end(), end);
        m_pieces.push_back(piece);
        start = end;
    }
}

std::vector<WrappedText::Line> WrappedText::Wrap(int width, const TextMeasure& measure) const
{
    const int length = static_cast<int>(m_text.size());
    if (m_hardBreaks.empty() && m_naturalWidth <= width)
        return {{0, length, m_naturalWidth}};
    // Pieces do not depend on the wrapping width, so they are kept for later calls. Those calls
    // must use a measure of the same font, as the stored widths are not measured again.
    if (m_pieces.empty())
        MeasurePieces(measure);

    std::vector<Line> lines;
    std::size_t i = 0;
    while (i < m_pieces.size()) {
        // The first piece of a line stays on it however wide it is.
        qreal ink = m_pieces[i].inkWidth;
        qreal advance = m_pieces[i].width;
        std::size_t next = i + 1;
        // With a width of 100, a piece of ink 40 and width 44 leaves room for one of ink 56, since
        // 44 + 56 is exactly 100; its trailing space may hang over the edge.
        while (next < m_pieces.size() && !m_pieces[next - 1].breakAfter &&
               advance + m_pieces[next].inkWidth <= width) {
            ink = advance + m_pieces[next].inkWidth;
            advance += m_pieces[next].width;
            ++next;
        }
        const int start = m_pieces[i].start;
        // A line runs up to the next one's start, trailing spaces included, so the lines cover the
        // text without gaps.
        const int end = next < m_pieces.size() ? m_pieces[next].start : length;
        lines.push_back({start, end - start, static_cast<int>(std::ceil(ink))});
        i = next;
    }
    // Reached for an empty text with a negative width; callers still get one line.
    if (lines.empty())
        lines.push_back({0, 0, 0});
    return lines;
}

int WrappedText::WidestLine(const std::vector<Line>& lines)
{
    int widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    return widest;
}

void WrappedText::Draw(QPainter& dc, int left, int top, const std::vector<Line>* lines) const
{
    const QFontMetrics metrics = dc.fontMetrics();
    const std::vector<Line> single{{0, static_cast<int>(m_text.size()), m_naturalWidth}};
    for (const Line& line : lines ? *lines : single) {
        // Trailing spaces are not drawn: the hot item's underline ends with the text.
        int end = line.start + line.length;
        while (end > line.start && m_text[end - 1].isSpace())
            --end;
        // drawText takes the baseline, so the ascent is added to the line's top.
        dc.drawText(QPoint(left, top + metrics.ascent()), m_text.mid(line.start, end - line.start));
        top += metrics.height();
    }
}
