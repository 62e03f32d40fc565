// SPDX-License-Identifier: GPL-3.0-or-later
// Item texts measured for drawing on one line or wrapped at word boundaries.
#pragma once

#include <QFontMetricsF>
#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <vector>

class QFont;
class QPainter;

/// The widths of texts in one font as the tree draws them (without kerning, and without
/// shaping where the script needs none). A text of simple script (Latin, Greek, Cyrillic,
/// CJK and the like: no combining marks, no right-to-left or joining letters) is as wide as
/// its characters' advances added up, which are measured once and kept; any other text is
/// measured by the font whole. Main thread.
class TextMeasure
{
public:
    /// font should not kern and should prefer no shaping, as the tree's fonts do.
    explicit TextMeasure(const QFont& font);

    qreal Width(QStringView text) const;
    int Height() const { return m_height; }

private:
    static constexpr int kPageSize = 256;
    using Page = std::array<float, kPageSize>;

    QFontMetricsF m_metrics;
    int m_height = 0;
    mutable std::array<std::unique_ptr<Page>, 65536 / kPageSize> m_advances; // by character
};

/// A text measured in one font, drawn on one line or wrapped at its line-break opportunities
/// (spaces, between ideographs, after hyphens) and its line separators. The pieces between
/// break opportunities are measured once, so that wrapping at another width is arithmetic: a
/// tree whose pane is dragged wider or narrower re-wraps thousands of titles without measuring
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
    /// Measures text; the pieces are measured only when a wrap needs them.
    WrappedText(const QString& text, const TextMeasure& measure);

    bool IsEmpty() const { return m_text.isEmpty(); }
    /// The width of the text on one line (line separators drawn as spaces).
    int GetNaturalWidth() const { return m_naturalWidth; }
    /// The lines of the text wrapped within width pixels; one line when it fits.
    std::vector<Line> Wrap(int width, const TextMeasure& measure) const;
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
        qreal width = 0;         // with the trailing spaces
        qreal inkWidth = 0;      // without them
        bool breakAfter = false; // a line separator ends it
    };

    void MeasurePieces(const TextMeasure& measure) const;

    QString m_text;                // line separators replaced by spaces
    std::vector<int> m_hardBreaks; // positions just after a line separator, ascending
    int m_naturalWidth = 0;
    mutable std::vector<Piece> m_pieces; // measured on the first wrap that needs them
};
