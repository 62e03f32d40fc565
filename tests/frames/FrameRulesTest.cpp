// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrameRules.h"

#include "DisplaySettings.h"
#include "FormatNumber.h"
#include "StringTable.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// Names are numbered from 1 while pages count from 0, so number n stands at index n - 1:
// BookNames(10) runs from "p0001.djvu" at 0 to "p0010.djvu" at 9. As each begins with "p", a text
// of digits can match none of them and has to be read as a number.
std::vector<QString> BookNames(int count)
{
    std::vector<QString> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(QStringLiteral("p%1.djvu").arg(i, 4, 10, QLatin1Char('0')));
    return names;
}

TEST(PageBoxText, FindsPagesByNumberThenByNameThenByNumberAgain)
{
    struct Case
    {
        const char* text;
        std::vector<QString> names;
        // Zero-based index of the page, so the text "7" expects 6; nullopt when the text leads to
        // no page.
        std::optional<int> page;
    };
    // In the "#12" rows the name earlier in the list wins, whether it begins with the text as
    // typed or with what follows the "#": "#12b.djvu" in the first, "12.djvu" in the second. "01"
    // finds the name at index 1, though read as a number it would give 0; "02" begins no name
    // there and falls back to the number, also index 1.
    const std::vector<Case> cases = {
        {"7", BookNames(10), 6},
        {"12", BookNames(10), std::nullopt}, // beyond the last page: nothing
        {"-3", BookNames(10), std::nullopt},
        {" 5", BookNames(10), 4},           // "%d" skips white space
        {"5abc", BookNames(10), 4},         // and reads the leading number
        {"007", BookNames(10), 6},          // no name begins with it: the number
        {"0", BookNames(10), std::nullopt}, // a lone 0 names nothing
        {"", BookNames(10), 0},             // every name begins with the empty text
        {"p0003", BookNames(10), 2},
        {"P0003", BookNames(10), std::nullopt}, // names compare with their letter case
        {"#12", {"a.djvu", "#12b.djvu", "12.djvu"}, 1},
        {"#12", {"a.djvu", "12.djvu", "#12b.djvu"}, 1},
        {"##12", {"a.djvu", "b.djvu", "12c.djvu"}, 2},
        {"#12", BookNames(20), std::nullopt}, // no name, and "#12" is no number
        {"0x", {"a.djvu", "0x1.djvu"}, 1},
        {"01", {"a.djvu", "01.djvu", "c.djvu"}, 1},
        {"02", {"a.djvu", "b.djvu", "c.djvu"}, 1},
        {"3", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindPageForBoxText(QString::fromUtf8(c.text), c.names), c.page) << c.text;
}

TEST(ZoomBoxText, ReadsNamedZoomsAndLeadingNumbers)
{
    struct Case
    {
        const char* text;
        // 0 for a plain percentage, -1 to -5 for the named zooms; nullopt when the text is
        // rejected, and then the zoom beside it is not compared.
        std::optional<int> type;
        double zoom;
    };
    const std::vector<Case> cases = {
        {"150", 0, 150.0},       {"150%", 0, 150.0},        {"  75.5 %", 0, 75.5},
        {"适合宽度", -1, 100.0}, {"适合高度", -2, 100.0},   {"适合页面", -3, 100.0},
        {"实际大小", -4, 100.0}, {"拉伸", -5, 100.0},       {"abc", std::nullopt, 0},
        {"", std::nullopt, 0},   {"适合", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const std::optional<ZoomRequest> zoom = ParseZoomBoxText(QString::fromUtf8(c.text));
        // Both sides must agree on having a value before the block below dereferences c.type,
        // hence an assertion that ends the test.
        ASSERT_EQ(zoom.has_value(), c.type.has_value()) << c.text;
        if (zoom) {
            EXPECT_EQ(zoom->zoomType, *c.type) << c.text;
            EXPECT_DOUBLE_EQ(zoom->zoom, c.zoom) << c.text;
        }
    }
    // Numbers as the box shows them under a locale with a decimal comma, and in the C form.
    const QLocale comma(QLocale::German, QLocale::Germany);
    for (const char* text : {"112,5%", "112.5", " 112,5 %"}) {
        const std::optional<ZoomRequest> zoom = ParseZoomBoxText(QString::fromUtf8(text), comma);
        ASSERT_TRUE(zoom) << text;
        EXPECT_DOUBLE_EQ(zoom->zoom, 112.5) << text;
    }
    // What the formatter writes under a locale has to read back as the same value, with the
    // percent sign added.
    EXPECT_DOUBLE_EQ(ParseZoomBoxText(FormatNumber(33.33, comma) + "%", comma)->zoom, 33.33);
    // The named entries follow the percentages in the order of their types, -1 to -5.
    EXPECT_EQ(ZoomBoxItems(), QStringList({"50%", "75%", "100%", "200%", "400%", "适合宽度",
                                           "适合高度", "适合页面", "实际大小", "拉伸"}));
}

TEST(StatusPaneTexts, NameNumberSizeAndMode)
{
    EXPECT_EQ(PageNamePaneText("book-p1.djvu"), "  book-p1  ");
    // Only the last "_" and what follows it are cut, so the one inside "dict_a" stays.
    EXPECT_EQ(PageNamePaneText("dict_a_0001.djvu"), "  dict_a  ");
    EXPECT_EQ(PageNamePaneText("_0001.djvu"), "  _0001  "); // an "_" in front stays
    EXPECT_EQ(PageNamePaneText("scan.djv"), "  scan.djv  ");
    EXPECT_EQ(PageNamePaneText(""), "");

    // The page goes in counted from 0 and is shown counted from 1; the total is shown as it is.
    EXPECT_EQ(PageNumberPaneText(0, 57), "  页1 /  页57  ");

    // Pixels over resolution give inches: 500 / 100 = 5 in, times 2.54 = 12.7 cm. The last
    // argument picks the unit: 0 for cm, 1 for mm, 2 for inches.
    EXPECT_EQ(PageSizePaneText(500, 700, 100, 0, 0), "  12.7 x 17.78 cm  ");
    EXPECT_EQ(PageSizePaneText(500, 700, 100, 0, 1), "  127 x 177.8 mm  ");
    EXPECT_EQ(PageSizePaneText(500, 700, 100, 0, 2), "  5 x 7 in  ");
    // The fourth argument counts quarter turns: one swaps width and height, two leave them as they
    // were.
    EXPECT_EQ(PageSizePaneText(500, 700, 100, 1, 2), "  7 x 5 in  ");
    EXPECT_EQ(PageSizePaneText(500, 700, 100, 2, 2), "  5 x 7 in  ");
    EXPECT_EQ(PageSizePaneText(3400, 4400, 400, 0, 0), "  21.59 x 27.94 cm  ");
    // 100 / 300 in is 8.4667 mm, rounded to two decimals.
    EXPECT_EQ(PageSizePaneText(100, 100, 300, 0, 1), "  8.47 x 8.47 mm  ");
    // A resolution of 0 yields a size of 0 instead of a division by it.
    EXPECT_EQ(PageSizePaneText(100, 100, 0, 0, 0), "  0 x 0 cm  ");

    EXPECT_EQ(DisplayModePaneText(0), "");
    EXPECT_EQ(DisplayModePaneText(1), "  黑白(&W)  ");
    EXPECT_EQ(DisplayModePaneText(2), "  背景  ");
    EXPECT_EQ(DisplayModePaneText(3), "  前景  ");
    EXPECT_EQ(DisplayModePaneText(7), "");
}

TEST(StatusPaneTexts, AdjustmentsShowWhileTheyChangeSomething)
{
    DisplaySettings settings;
    EXPECT_FALSE(HasActiveAdjustments(settings));
    settings.brightness = 20; // not adjusting
    settings.gamma = 1.5;
    EXPECT_FALSE(HasActiveAdjustments(settings));
    EXPECT_EQ(AdjustmentsTooltip(settings), "");
    // Inverting counts as an active adjustment but adds no text to the tooltip.
    settings.invert = true;
    EXPECT_TRUE(HasActiveAdjustments(settings));
    EXPECT_EQ(AdjustmentsTooltip(settings), "");
    settings.invert = false;
    settings.adjust = true;
    settings.contrast = -5;
    EXPECT_TRUE(HasActiveAdjustments(settings));
    // Brightness and contrast carry their sign, plus included; gamma has none.
    EXPECT_EQ(AdjustmentsTooltip(settings), "亮度： +20, 对比度： -5, 伽玛值： 1.5");
    // The adjust flag is still on here: neutral values of 0, 0 and 1.0 alone make the adjustments
    // inactive.
    settings.brightness = 0;
    settings.contrast = 0;
    settings.gamma = 1.0;
    EXPECT_FALSE(HasActiveAdjustments(settings));
}

// Punctuation goes only from the ends of a run, so the hyphen inside a word stays; a run of
// nothing but punctuation is passed over for the next one.
TEST(FirstWord, TakesTheFirstRunOfTextWithoutItsPunctuation)
{
    const std::pair<const char*, const char*> cases[] = {
        {"hyphen-ated text", "hyphen-ated"},
        {"  \"Quoted,\" word", "Quoted"},
        {"\r\n\tline", "line"},
        {"... — word", "word"},
        {"第二 column", "第二"},
        {"  ", ""},
    };
    for (const auto& [text, word] : cases)
        EXPECT_EQ(FirstWord(QString::fromUtf8(text)), QString::fromUtf8(word)) << text;
}

} // namespace

TEST(StatusPaneTexts, LanguageModuleTextsOnlyPlaceTheNumbers)
{
    // A module's text may hold other conversions than the built-in one, or more of them: each
    // number goes into one place holder and nothing else is read.
    struct Case
    {
        QString page, brightness, contrast, gamma;
        QString pageShown, tooltip;
    };
    // In the second row the page text has three "%d" for two numbers, so the third stays as
    // written. In the third, "%n" and "%p" are left alone, "C" without a place holder shows no
    // number, and "%%" becomes one "%".
    const Case cases[] = {
        {"%s / %s", "B %s", "C %u", "G %s", "3 / 57", "B +20, C -5, G 1.5"},
        {"%d / %d / %d %s", "B %+d %d", "C %+d %s", "G %1.1f %f", "3 / 57 / %d %s",
         "B +20 %d, C -5 %s, G 1.5 %f"},
        {"%n%p %d", "B %n", "C", "%%G %.3lf", "%n%p 3", "B +20, C, %G 1.5"},
    };
    DisplaySettings settings;
    settings.adjust = true;
    settings.brightness = 20;
    settings.contrast = -5;
    settings.gamma = 1.5;
    for (const Case& c : cases) {
        // The lookup refers to the current row, so it is set anew for each one; ids other than
        // these four get no text from it.
        SetStringLookup([&c](int id) -> std::optional<QString> {
            switch (id) {
            case 33135:
                return c.page;
            case 235:
                return c.brightness;
            case 236:
                return c.contrast;
            case 237:
                return c.gamma;
            default:
                return std::nullopt;
            }
        });
        EXPECT_EQ(PageNumberPaneText(2, 57), c.pageShown);
        EXPECT_EQ(AdjustmentsTooltip(settings), c.tooltip);
    }
    // The lookup would outlast the loop and refer to a row that is gone, and later tests would
    // read its texts.
    SetStringLookup({});
}
