// SPDX-License-Identifier: GPL-3.0-or-later
// One item text measured for drawing on one line or wrapped at word boundaries.
#pragma once

#include <QString>
#include <vector>

class QFont;
class QFontMetrics;
class QPainter;

/// A text measured in one font, drawn on one line or wrapped at its line-break opportunities
/// (spaces, between ideographs, after hyphens) and its line separators. The pieces between
/// break opportunities are shaped once, so that wrapping at another width is arithmetic: a
/// tree whose pane is dragged wider or narrower re-wraps thousands of titles without shaping
/// any text again. Measurement and drawing take the same lines, so what is measured is what
/// is drawn. A piece wider than the width stays whole on its line. Main thread.
class WrappedText
{
public:
    /// One line: text positions [start, start + length) and its width without trailing spaces.
    struct Line
    {
        int start = 0;
        int length = 0;
        int width = 0;
    };

    WrappedText() = default;
    /// Measures text with metrics; the pieces are measured only when a wrap needs them.
    WrappedText(const QString& text, const QFontMetrics& metrics);

    bool IsEmpty() const { return m_text.isEmpty(); }
    /// The width of the text on one line (line separators drawn as spaces).
    int GetNaturalWidth() const { return m_naturalWidth; }
    /// The lines of the text wrapped within width pixels; one line when it fits.
    std::vector<Line> Wrap(int width, const QFontMetrics& metrics) const;
    /// The widest of lines.
    static int WidestLine(const std::vector<Line>& lines);

    /// Draws lines (or, with none, the whole text on one line) with their tops from top down,
    /// one font height apart, starting at left.
    void Draw(QPainter& dc, int left, int top, const std::vector<Line>* lines) const;

private:
    /// A piece between two break opportunities, with its trailing spaces.
    struct Piece
    {
        int start = 0;
        int width = 0;           // with the trailing spaces
        int inkWidth = 0;        // without them
        bool breakAfter = false; // a line separator ends it
    };

    void MeasurePieces(const QFontMetrics& metrics) const;

    QString m_text;                // line separators replaced by spaces
    std::vector<int> m_hardBreaks; // positions just after a line separator, ascending
    int m_naturalWidth = 0;
    mutable std::vector<Piece> m_pieces; // measured on the first wrap that needs them
};
