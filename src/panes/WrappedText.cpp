// SPDX-License-Identifier: GPL-3.0-or-later
// One item text measured for drawing on one line or wrapped at word boundaries.
#include "WrappedText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

bool IsLineSeparator(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

WrappedText::WrappedText(const QString& text, const QFontMetrics& metrics) : m_text(text)
{
    for (int i = 0; i < m_text.size(); ++i) {
        if (IsLineSeparator(m_text[i])) {
            m_text[i] = u' ';
            m_hardBreaks.push_back(i + 1);
        }
    }
    m_naturalWidth = metrics.horizontalAdvance(m_text);
}

void WrappedText::MeasurePieces(const QFontMetrics& metrics) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, m_text);
    int start = 0;
    finder.toStart();
    while (start < m_text.size()) {
        int end = static_cast<int>(finder.toNextBoundary());
        if (end <= start)
            end = static_cast<int>(m_text.size());
        int ink = end;
        while (ink > start && m_text[ink - 1].isSpace())
            --ink;
        Piece piece;
        piece.start = start;
        piece.inkWidth =
            ink > start ? metrics.horizontalAdvance(m_text.mid(start, ink - start)) : 0;
        piece.width = piece.inkWidth;
        for (int i = ink; i < end; ++i)
            piece.width += metrics.horizontalAdvance(m_text[i]);
        piece.breakAfter = std::binary_search(m_hardBreaks.begin(), m_hardBreaks.end(), end);
        m_pieces.push_back(piece);
        start = end;
    }
}

std::vector<WrappedText::Line> WrappedText::Wrap(int width, const QFontMetrics& metrics) const
{
    const int length = static_cast<int>(m_text.size());
    if (m_hardBreaks.empty() && m_naturalWidth <= width)
        return {{0, length, m_naturalWidth}};
    if (m_pieces.empty())
        MeasurePieces(metrics);

    std::vector<Line> lines;
    std::size_t i = 0;
    while (i < m_pieces.size()) {
        // The first piece of a line stays on it however wide it is.
        Line line{m_pieces[i].start, 0, m_pieces[i].inkWidth};
        int advance = m_pieces[i].width;
        std::size_t next = i + 1;
        while (next < m_pieces.size() && !m_pieces[next - 1].breakAfter &&
               advance + m_pieces[next].inkWidth <= width) {
            line.width = advance + m_pieces[next].inkWidth;
            advance += m_pieces[next].width;
            ++next;
        }
        const int end = next < m_pieces.size() ? m_pieces[next].start : length;
        line.length = end - line.start;
        lines.push_back(line);
        i = next;
    }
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
        dc.drawText(QPoint(left, top + metrics.ascent()), m_text.mid(line.start, end - line.start));
        top += metrics.height();
    }
}
