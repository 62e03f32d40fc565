// SPDX-License-Identifier: GPL-3.0-or-later
// The search-results pane: which clicks and keys choose a result, filling and emptying it
// quietly, its rows and tips.
#include "CSearchResultsView.h"

#include "StringTable.h"

#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

/// Records the matches the pane tells of.
class MatchRecorder : public Observer
{
public:
    void OnNotification(Observable*, const Message* message) override
    {
        ASSERT_EQ(message->code, NOTE_MATCH_CHOSEN);
        const auto* match = static_cast<const MatchMsg*>(message);
        chosen.push_back({match->page, match->selStart, match->selEnd});
    }
    std::vector<std::vector<int>> chosen;
};

class SearchResults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pane.resize(300, 200);
        m_pane.AddResult(QStringLiteral("the quick brown"), 0, 4, 9);
        m_pane.AddResult(QStringLiteral("a quick fox"), 1, 2, 7);
        m_pane.AddResult(QStringLiteral("quick again"), 3, 0, 5);
        m_pane.show();
        m_pane.activateWindow();
        m_pane.setFocus();
        m_pane.AddObserver(&m_recorder);
    }

    void ClickRow(int row)
    {
        const QRect rect = m_pane.visualItemRect(m_pane.topLevelItem(row));
        QTest::mouseClick(m_pane.viewport(), Qt::LeftButton, {}, rect.center());
    }

    CSearchResultsView m_pane;
    MatchRecorder m_recorder;
};

TEST_F(SearchResults, AClickChoosesAResultOnceAndTheKeysOnlyWithEnterOrSpace)
{
    ClickRow(1);
    EXPECT_EQ(m_recorder.chosen, (std::vector<std::vector<int>>{{1, 2, 7}}));
    // The selected result again: nothing changes, nothing jumps.
    ClickRow(1);
    EXPECT_EQ(m_recorder.chosen.size(), 1u);
    // Enter and Space choose the selected one.
    QTest::keyClick(&m_pane, Qt::Key_Return);
    QTest::keyClick(&m_pane, Qt::Key_Space);
    EXPECT_EQ(m_recorder.chosen.size(), 3u);
    EXPECT_EQ(m_recorder.chosen.back(), (std::vector<int>{1, 2, 7}));
    // The arrows move the selection only; typed letters look for nothing.
    QTest::keyClick(&m_pane, Qt::Key_Down);
    QTest::keyClick(&m_pane, Qt::Key_A);
    QTest::keyClick(&m_pane, Qt::Key_Q);
    EXPECT_EQ(m_recorder.chosen.size(), 3u);
    EXPECT_EQ(m_pane.selectedItems().front(), m_pane.topLevelItem(2));
    QTest::keyClick(&m_pane, Qt::Key_Enter);
    EXPECT_EQ(m_recorder.chosen.back(), (std::vector<int>{3, 0, 5}));
    // After the keys, a click jumps again.
    ClickRow(0);
    EXPECT_EQ(m_recorder.chosen.back(), (std::vector<int>{0, 4, 9}));
}

TEST_F(SearchResults, FillingAndEmptyingTellNobody)
{
    ClickRow(2);
    m_recorder.chosen.clear();
    m_pane.ClearResults();
    EXPECT_EQ(m_pane.topLevelItemCount(), 0);
    EXPECT_TRUE(m_pane.GetResults().empty());
    m_pane.AddResult(QStringLiteral("first"), 5, 0, 5);
    m_pane.AddResult(QStringLiteral("second"), 6, 0, 6);
    EXPECT_TRUE(m_recorder.chosen.empty());
    EXPECT_EQ(m_pane.topLevelItemCount(), 2);
}

TEST_F(SearchResults, RowsShowTheExcerptTheResultImageAndThePageAsTheirTip)
{
    const QTreeWidgetItem* first = m_pane.topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("the quick brown"));
    EXPECT_EQ(first->data(0, Qt::ToolTipRole).toString(), QStringLiteral("p# 1"));
    EXPECT_EQ(m_pane.topLevelItem(2)->data(0, Qt::ToolTipRole).toString(), QStringLiteral("p# 4"));
    EXPECT_EQ(m_pane.visualItemRect(first).height(), 20);
    // Image 2 of the strip, the same when selected.
    const QImage image = first->icon(0).pixmap(16, 16).toImage();
    const QImage strip =
        QPixmap(QStringLiteral(":/icons/tree-images.png")).copy(32, 0, 16, 16).toImage();
    EXPECT_EQ(image, strip);
    EXPECT_EQ(first->icon(0).pixmap(16, 16, QIcon::Selected).toImage(), strip);
}

} // namespace
