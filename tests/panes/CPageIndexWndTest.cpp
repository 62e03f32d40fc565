// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the page index pane: its tree, the look-up box and what it opens.
#include "CPageIndexWnd.h"

#include "AppSettings.h"
#include "CMyComboBox.h"
#include "DjVuSource.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

/// What the page view hears from the pane.
class LinkRecorder : public Observer
{
public:
    void OnNotification(Observable*, const Message* message) override
    {
        // The code is tested before the cast because static_cast makes no check at run time, and
        // other kinds of message are passed over.
        if (message->code == NOTE_LINK_CHOSEN)
            links.push_back(static_cast<const LinkMsg*>(message)->link);
    }
    std::vector<std::string> links;
};

// Each test gets its own pane, 240 by 400, with the index of the dictionary loaded and the links
// it sends collected in m_links.
class PageIndexWnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are shared by the whole process, so a search history left by one test would
        // otherwise show up in the next.
        GetAppSettings() = AppSettings();
        m_source =
            RefPtr<DjVuSource>::Adopt(DjVuSource::Open(test::FixturePath("dictionary.djvu")));
        ASSERT_TRUE(m_source);
        m_pane = std::make_unique<CPageIndexWnd>();
        m_pane->resize(240, 400);
        ASSERT_TRUE(m_pane->LoadIndex(m_source.get()));
        m_pane->AddObserver(&m_links);
        m_pane->show();
        // The tests read geometry and click at computed points, so the window has to be on the
        // screen before they start.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pane.get()));
    }

    // Searches the visible rows from the top and gives the first with this label, or null. Click
    // dereferences what it gets, so a label passed on to it must exist.
    TreeItem* Item(const QString& label) const
    {
        for (TreeItem* item : m_pane->GetTree()->GetVisibleItems()) {
            if (item->GetText() == label)
                return item;
        }
        return nullptr;
    }
    // With nothing selected this gives an empty string, so a comparison with a label fails instead
    // of crashing.
    QString Selected() const
    {
        const TreeItem* item = m_pane->GetTree()->GetSelectedItem();
        return item ? item->GetText() : QString();
    }
    void Click(const TreeItem* item) const
    {
        CMyTreeCtrl* tree = m_pane->GetTree();
        // The text rectangle is in the coordinates of the whole content. Converted to client ones,
        // it still fits the viewport when the tree is scrolled.
        const Rect text = tree->ContentToClient(item->GetTextRect());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          QPoint((text.left + text.right) / 2, (text.top + text.bottom) / 2));
    }
    QLineEdit* Edit() const { return m_pane->GetLookupBox()->lineEdit(); }

    // Declared before m_pane and therefore destroyed after it, because the pane is loaded from the
    // bare pointer.
    RefPtr<DjVuSource> m_source;
    std::unique_ptr<CPageIndexWnd> m_pane;
    LinkRecorder m_links;
};

TEST_F(PageIndexWnd, ShowsEveryRangeFullyOpenUnderTheBox)
{
    const std::vector<TreeItem*>& items = m_pane->GetTree()->GetVisibleItems();
    std::vector<QString> labels;
    for (const TreeItem* item : items)
        labels.push_back(item->GetText());
    // The range inside another element than "entry" is not read.
    EXPECT_EQ(labels, (std::vector<QString>{"a - azure", "azure - banana", "bar - cat", "bar - bay",
                                            "bee", "Ærø - dog", "no link"}));
    TreeItem* parent = Item("bar - cat");
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(parent->IsExpanded());

    // Collapsing is refused, whichever way it is asked for.
    m_pane->GetTree()->Expand(parent, TreeCollapse);
    EXPECT_TRUE(parent->IsExpanded());
    const Rect text = m_pane->GetTree()->ContentToClient(parent->GetTextRect());
    QTest::mouseDClick(m_pane->GetTree()->viewport(), Qt::LeftButton, {},
                       QPoint(text.left + 2, (text.top + text.bottom) / 2));
    EXPECT_TRUE(parent->IsExpanded());
    // A closed parent would take its children out of the visible items, so the count would drop
    // below 7.
    EXPECT_EQ(m_pane->GetTree()->GetVisibleItems().size(), 7u);

    // The box spans the width but 4 pixels; the tree's frame starts 6 pixels below it.
    const QRect box = m_pane->GetLookupBox()->geometry();
    EXPECT_EQ(box.topLeft(), QPoint(0, 0));
    EXPECT_EQ(box.width(), 236);
    // The 6 pixels of gap and 1 of frame give the 7. For a box 24 high the tree starts at y = 31
    // and is 369 high, which ends at 400; across, 1 + 239 reaches the full 240.
    EXPECT_EQ(m_pane->GetTree()->geometry(),
              QRect(1, box.height() + 7, 239, 400 - box.height() - 7));
}

TEST_F(PageIndexWnd, TypingSelectsTheRangeWithoutOpeningIt)
{
    Edit()->setFocus();
    QTest::keyClicks(Edit(), "Ærø");
    EXPECT_EQ(Selected(), "Ærø - dog");
    // Selecting a range must not write its text into the edit while somebody types there.
    EXPECT_EQ(Edit()->text(), "Ærø");
    // A word that ends one range and begins the next finds the earlier one.
    Edit()->clear();
    QTest::keyClicks(Edit(), "bay");
    EXPECT_EQ(Selected(), "bar - bay");
    // The edit now holds "bays", which sorts after "bay", the end of the earlier range, and before
    // "bee".
    QTest::keyClicks(Edit(), "s");
    EXPECT_EQ(Selected(), "bee");
    EXPECT_TRUE(m_links.links.empty());
}

TEST_F(PageIndexWnd, ArrowsInTheBoxMoveTheSelectionAndEnterOpensIt)
{
    Edit()->setFocus();
    QTest::keyClicks(Edit(), "banana");
    ASSERT_EQ(Selected(), "azure - banana");
    // The keys reach the box itself, which holds the focus for its edit.
    QTest::keyClick(m_pane->GetLookupBox(), Qt::Key_Down);
    EXPECT_EQ(Selected(), "bar - cat");
    EXPECT_EQ(Edit()->text(), "bar");
    // This Down goes to the edit instead of the box. Had it been lost, the Up after it would end
    // on "azure - banana".
    QTest::keyClick(Edit(), Qt::Key_Down);
    QTest::keyClick(m_pane->GetLookupBox(), Qt::Key_Up);
    EXPECT_EQ(Selected(), "bar - cat");
    EXPECT_TRUE(m_links.links.empty());
    // The cursor stands behind the three letters of "bar", so typing would go on from there.
    EXPECT_EQ(Edit()->cursorPosition(), 3);

    QTest::keyClick(m_pane->GetLookupBox(), Qt::Key_Return);
    EXPECT_EQ(m_links.links, (std::vector<std::string>{"#3"}));
    EXPECT_EQ(GetAppSettings().searchHistory.value(0), "bar");
    EXPECT_EQ(Edit()->text(), "bar");
    EXPECT_TRUE(Edit()->selectedText().isEmpty());
}

TEST_F(PageIndexWnd, ClicksOpenTheRangeEvenWhenItIsSelectedAlready)
{
    Click(Item("bee"));
    EXPECT_EQ(Edit()->text(), "bee");
    // This click leaves the selection as it is, so the second link has to come from the click
    // itself and not from a change of selection.
    Click(Item("bee"));
    EXPECT_EQ(m_links.links, (std::vector<std::string>{"#3", "#3"}));
    // A range without a link opens nothing.
    Click(Item("no link"));
    EXPECT_EQ(m_links.links.size(), 2u);
    EXPECT_EQ(Edit()->text(), "no link");
}

TEST_F(PageIndexWnd, LookUpWordSelectsAndOpens)
{
    m_pane->LookUpWord("Banana");
    // The look-up ignores case, but the edit keeps the word as it was given.
    EXPECT_EQ(Edit()->text(), "Banana");
    EXPECT_EQ(Selected(), "azure - banana");
    EXPECT_EQ(m_links.links, (std::vector<std::string>{"#2"}));
    // The box's list is the search history once it has the focus.
    GetAppSettings().searchHistory = {"one", "two"};
    // The event is sent by hand so that the result does not depend on the window system granting
    // the focus.
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(m_pane->GetLookupBox(), &focus);
    EXPECT_EQ(m_pane->GetLookupBox()->count(), 2);
    EXPECT_EQ(Edit()->text(), "Banana");
}

TEST(PageIndexWndLoad, AnythingButAnIndexWithRangesIsRefused)
{
    for (const char* name : {"bilevel.djvu", "wrapped.djvu"}) {
        const auto source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(test::FixturePath(name)));
        // The file itself must open, or the refusal below would only repeat the null case at the
        // end.
        ASSERT_TRUE(source);
        CPageIndexWnd pane;
        EXPECT_FALSE(pane.LoadIndex(source.get())) << name;
    }
    CPageIndexWnd pane;
    EXPECT_FALSE(pane.LoadIndex(nullptr));
}

} // namespace
