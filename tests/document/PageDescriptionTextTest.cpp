// SPDX-License-Identifier: GPL-3.0-or-later
// Rewriting the library's page-description messages into the page-information box's English.
#include "PageDescriptionText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(PageDescriptionText, RewritesEachKnownLineAndKeepsTheOthers)
{
    struct Case
    {
        std::string line;
        std::string text;
    };
    const Case cases[] = {
        // One space from the format and one from the field width of 5.
        {"DjVuFile.fg_mask 2550 3300 300 12.5 Sjbz",
         "  12.5 Kb\t'Sjbz'\tJB2 foreground mask (2550x3300, 300 dpi)."},
        {"\x03"
         "DjVuFile.fg_mask\t2550\t3300\t300\t12.5\tSjbz",
         "  12.5 Kb\t'Sjbz'\tJB2 foreground mask (2550x3300, 300 dpi)."},
        // The longer identifier wins over the one it begins with.
        {"DjVuFile.JPEG_bg1_w 3.31 BGjp", "   3.3 Kb\t'BGjp'\tJPEG background."},
        {"DjVuFile.JPEG_bg1 100 67 100 3.31 BGjp",
         "   3.3 Kb\t'BGjp'\tJPEG background (100x67, 100 dpi)."},
        {"DjVuFile.JPEG_fg1_w 0.5 FGjp", "   0.5 Kb\t'FGjp'\tJPEG foreground colors."},
        {"DjVuFile.JB2_fg 1 12 0.1 FGbz",
         "   0.1 Kb\t'FGbz'\tJB2 foreground colors (1 color, 12 ccs)."},
        {"DjVuFile.JB2_fg 2 ? 0.1 FGbz",
         "   0.1 Kb\t'FGbz'\tJB2 foreground colors (2 colors, ? ccs)."},
        {"DjVuFile.shape_dict 1 13.6 Djbz", "  13.6 Kb\t'Djbz'\tJB2 shapes dictionary (1 shape)."},
        {"DjVuFile.indir_chunk1 dict0020.iff 0.0146 INCL",
         "   0.0 Kb\t'INCL'\tIndirection chunk (dict0020.iff)."},
        {"DjVuFile.IW44_bg2 3 25 123.46 BG44",
         " 123.5 Kb\t'BG44'\tIW44 background (part 3, 25 dpi)."},
        {"DjVuFile.djvu_header 2550 3300 300 21", "DJVU Image (2550x3300, 300 dpi) version 21:\n"},
        {"DjVuFile.IW44_header 400 300 100", "IW44 Image (400x300, 100 dpi):\n"},
        {"DjVuFile.ratio 3545.13 6.95", "\nCompression ratio: 3545.1 (7.0 Kb)"},
        {"DjVuFile.anno1 0.2 FORM:ANNO", "   0.2 Kb\t'FORM:ANNO'\tAnnotations (bundled)."},
        {"DjVuFile.color_import2 0 LINK", "   0.0 Kb\t'LINK'\tLINK Color Import (unimplemented)."},
        // Values that are missing or not numbers of their kind.
        {"DjVuFile.fg_mask 2550 3300.5", "     ? Kb\t''\tJB2 foreground mask (2550x?, ? dpi)."},
        {"DjVuFile.page_info", "     ? Kb\t''\tPage information."},
        {"DjVuFile.djvu_header 99999999999 1 1 1", "DJVU Image (?x1, 1 dpi) version 1:\n"},
        // Lines the table does not know stay as they are.
        {"DjVuFile.something_new 1 2 3", "DjVuFile.something_new 1 2 3"},
        {"Just text\twith a tab", "Just text\twith a tab"},
        {"\x03", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewritePageDescription(c.line), c.text) << c.line;
}

TEST(PageDescriptionText, JoinsTheLinesAsTheyCame)
{
    EXPECT_EQ(RewritePageDescription(""), "");
    EXPECT_EQ(RewritePageDescription("DjVuFile.page_info 0.0098 INFO\nDjVuFile.ratio 46 7.6"),
              "   0.0 Kb\t'INFO'\tPage information.\n\nCompression ratio: 46.0 (7.6 Kb)");
    // A last empty line is a last line feed; empty lines ahead of all text add nothing.
    EXPECT_EQ(RewritePageDescription("first\n"), "first\n");
    EXPECT_EQ(RewritePageDescription("\n\nfirst\n\nlast"), "first\n\nlast");
    // The header's own line feed and the one before the next line leave a blank line.
    EXPECT_EQ(RewritePageDescription("DjVuFile.IW44_header 4 3 100\nnext"),
              "IW44 Image (4x3, 100 dpi):\n\nnext");
}

TEST(PageDescriptionText, CutsLongWords)
{
    const std::string name(5000, 'n');
    const std::string text = RewritePageDescription("DjVuFile.indir_chunk1 " + name + " 1.0 INCL");
    EXPECT_EQ(text, "   1.0 Kb\t'INCL'\tIndirection chunk (" + std::string(999, 'n') + ").");
}

} // namespace
