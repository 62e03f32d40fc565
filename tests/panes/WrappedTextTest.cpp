// SPDX-License-Identifier: GPL-3.0-or-later
#include "WrappedText.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Checks TextMeasure against Qt's own font metrics, then uses it to wrap strings at chosen widths
// with WrappedText. TreeFont gives both tests the same font, and LinesOf turns the ranges that
// Wrap returns back into strings. Expected widths come from the same measure that does the
// wrapping, so the cases don't depend on which font is installed.
QFont TreeFont()
{
    QFont font = QApplication::font("QAbstractItemView");
    // Without shaping and kerning a character's advance doesn't depend on its neighbours, which a
    // width added up piece by piece relies on.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(false);
    return font;
}

// The ranges are offsets into text, so it must be the string that wrapped was built from. Trimming
// hides the space or separator left at a line's end.
QStringList LinesOf(const WrappedText& wrapped, const QString& text, int width,
                    const TextMeasure& measure)
{
    QStringList lines;
    for (const WrappedText::Line& line : wrapped.Wrap(width, measure))
        lines.append(text.mid(line.start, line.length).trimmed());
    return lines;
}

} // namespace

TEST(TextMeasure, AddsUpAdvancesAsTheFontMeasuresTheWholeText)
{
    const QFont font = TreeFont();
    const TextMeasure measure(font);
    const QFontMetricsF metrics(font);
    for (const QString& text :
         {QStringLiteral("Bundled multi-page documents"),
          QStringLiteral("3.2 Извлечение текстового слоя"), QStringLiteral("第一章 文档的结构"),
          QStringLiteral("Ωmega & «quotes» — 1/2"), QStringLiteral("مرحبا بالعالم"),
          QStringLiteral("e\u0301te\u0301"), QStringLiteral("Emoji \U0001F4D6 title")}) {
        // One unit of tolerance covers the whole string, not each character.
        EXPECT_NEAR(measure.Width(text), metrics.horizontalAdvance(text), 1.0)
            << text.toStdString();
    }
    EXPECT_EQ(measure.Width(QString()), 0);
}

TEST(WrappedText, WrapsAtBreakOpportunitiesAndLineSeparatorsOnly)
{
    const TextMeasure measure(TreeFont());
    const QString text = QStringLiteral("Alpha beta Alpha beta");
    const WrappedText wrapped(text, measure);
    // Rounded up, this is the smallest whole width that holds "Alpha beta"; one less must push
    // "beta" to its own line.
    const int alphaBeta = static_cast<int>(std::ceil(measure.Width(u"Alpha beta")));
    struct Case
    {
        int width;
        QStringList lines;
    };
    const Case cases[] = {
        {wrapped.GetNaturalWidth(), {"Alpha beta Alpha beta"}},
        {alphaBeta, {"Alpha beta", "Alpha beta"}},
        {alphaBeta - 1, {"Alpha", "beta", "Alpha", "beta"}},
        // A word wider than the width stays whole on its line.
        {5, {"Alpha", "beta", "Alpha", "beta"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinesOf(wrapped, text, c.width, measure), c.lines) << c.width;
    // A line's width leaves out its trailing space.
    EXPECT_EQ(wrapped.Wrap(alphaBeta, measure)[0].width, alphaBeta);

    // Separators break the line when wrapping and read as spaces on one line.
    const QString twoLines = QStringLiteral("First\nSecond");
    const WrappedText separated(twoLines, measure);
    EXPECT_EQ(LinesOf(separated, twoLines, 1000, measure), (QStringList{"First", "Second"}));
    EXPECT_EQ(separated.GetNaturalWidth(),
              static_cast<int>(std::ceil(measure.Width(u"First Second"))));

    // Ideographs break between each other.
    const QString chinese = QStringLiteral("第一章文档的结构");
    const WrappedText ideographs(chinese, measure);
    // The text has no spaces, so more than one line at half its natural width shows that a break
    // was found between ideographs.
    EXPECT_GT(ideographs.Wrap(ideographs.GetNaturalWidth() / 2, measure).size(), 1u);
}
