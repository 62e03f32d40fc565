// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchHistory.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

TEST(SearchHistory, KeepsFifteenDistinctTextsMostRecentFirst)
{
    QStringList history;
    QComboBox box;
    box.setEditable(true);
    // Sixteen texts are one more than the list holds, so w1 drops off the end and w2 becomes the
    // oldest. The box has to mirror the list entry for entry.
    for (int i = 1; i <= 16; ++i)
        AddSearchHistoryText(history, &box, QStringLiteral("w%1").arg(i));
    ASSERT_EQ(history.size(), 15);
    EXPECT_EQ(history.first(), "w16");
    EXPECT_EQ(history.last(), "w2");
    EXPECT_EQ(box.count(), 15);
    EXPECT_EQ(box.itemText(14), "w2");

    // Repeating a text moves it to the front instead of adding a second copy.
    AddSearchHistoryText(history, &box, "w5");
    EXPECT_EQ(history.size(), 15);
    EXPECT_EQ(history.first(), "w5");
    EXPECT_EQ(history.count("w5"), 1);
    EXPECT_EQ(history.last(), "w2"); // an equal entry goes, not the oldest
    EXPECT_EQ(box.itemText(0), "w5");
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.findText("w5"), 0);

    AddSearchHistoryText(history, &box, "W5"); // another text: letter case counts
    EXPECT_EQ(history.mid(0, 2), QStringList({"W5", "w5"}));

    // An empty text leaves the history unchanged, and the box may be null.
    AddSearchHistoryText(history, nullptr, "");
    EXPECT_EQ(history.first(), "W5");
}

} // namespace
