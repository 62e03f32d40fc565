// SPDX-License-Identifier: GPL-3.0-or-later
// Joining page texts: line ends, and the repeated fragment after a hyphenated line break.
#include "TextExtraction.h"

#include "DjVuSource.h"
#include "RefCount.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

QString Join(const std::vector<std::string>& pages)
{
    QString text;
    qsizetype examined = 0;
    for (const std::string& page : pages)
        AppendPageText(text, page, examined);
    return text;
}

TEST(TextExtraction, RemovesTheFragmentRepeatedAfterAHyphenatedBreak)
{
    struct Case
    {
        std::vector<std::string> pages;
        const char* expected;
    };
    const Case cases[] = {
        // The fragment comes again at the start of the next line: once is enough.
        {{"a hyph- \nhyphenated word \n"}, "a hyph- \r\nenated word \r\n"},
        // Any of the layer's breaks counts, also after spaces and other separators.
        {{"hyph-\n\037\035hyphenated"}, "hyph-\r\n\037\035enated"},
        {{"hyph- \013hyphenated"}, "hyph- \013enated"},
        {{"hyph-\x03hyphenated"},
         "hyph-\x03"
         "enated"},
        // Without a break, or without the repetition, nothing changes.
        {{"hyph- hyphenated"}, "hyph- hyphenated"},
        {{"hyph-\nenated"}, "hyph-\r\nenated"},
        {{"hyph-\nhyp"}, "hyph-\r\nhyp"},
        // A hyphen after a space has no fragment.
        {{"a - \n-b"}, "a - \r\n-b"},
        // Only the 49 characters before the hyphen are the fragment.
        {{std::string(60, 'x') + "-\n" + std::string(50, 'x')}, nullptr},
        // Page texts follow one another without anything between them.
        {{"one \n", "two \n"}, "one \r\ntwo \r\n"},
        // The repetition on the next page is found once that page is there: the break ...
        {{"hyph-", " \nhyphenated"}, "hyph- \r\nenated"},
        // ... or the rest of the fragment.
        {{"hyph- \nhy", "phenated"}, "hyph- \r\nenated"},
        // Non-ASCII text and fragments.
        {{"Grü-\nGrüße"}, "Grü-\r\nße"},
    };
    for (const Case& c : cases) {
        const QString text = Join(c.pages);
        if (c.expected) {
            EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.pages.front();
        } else {
            EXPECT_EQ(text, QString(60, 'x') + "-\r\n" + QString(1, 'x'));
        }
    }
}

TEST(TextExtraction, EveryHyphenIsExaminedOnce)
{
    // A fragment removed once is not removed again when the next page is appended.
    QString text;
    qsizetype examined = 0;
    AppendPageText(text, "ab-\nabab-\nab", examined);
    EXPECT_EQ(text, "ab-\r\nab-\r\n");
    AppendPageText(text, "ab", examined);
    EXPECT_EQ(text, "ab-\r\nab-\r\nab");
}

TEST(TextExtraction, PagesFollowOneAnotherInTheDocumentsText)
{
    const auto source =
        RefPtr<DjVuSource>::Adopt(DjVuSource::Open(test::FixturePath(QStringLiteral("abc.djvu"))));
    ASSERT_TRUE(source);
    EXPECT_EQ(GetPagesText(*source, 0, 3), "abc");
    EXPECT_EQ(GetPagesText(*source, 1, 3), "bc");
    EXPECT_EQ(GetPagesText(*source, 0, 3, 2), "ab"); // the pages stop at the limit
    // A document without text has an empty one.
    const auto photo = RefPtr<DjVuSource>::Adopt(
        DjVuSource::Open(test::FixturePath(QStringLiteral("photo.djvu"))));
    ASSERT_TRUE(photo);
    EXPECT_EQ(GetPagesText(*photo, 0, 1), "");
}

TEST(TextExtraction, TheTextFileHoldsTheTextInUtf8Alone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.txt"));
    ASSERT_TRUE(SaveTextFile(path, QString::fromUtf8("Grüße \r\n第二")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // No byte-order mark ahead, no NUL behind.
    EXPECT_EQ(file.readAll(), QByteArray("Gr\xC3\xBC\xC3\x9F"
                                         "e \r\n\xE7\xAC\xAC\xE4\xBA\x8C"));
    file.close();
    ASSERT_TRUE(SaveTextFile(path, QString()));
    EXPECT_EQ(QFile(path).size(), 0);
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(SaveTextFile(dir.filePath(QStringLiteral("missing/text.txt")), "x"));
}

} // namespace
