// SPDX-License-Identifier: GPL-3.0-or-later
#include "CMyTreeCtrl.h"

#include "CTreeToolTip.h"
#include "SystemColors.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

/// Records what the tree tells its owner; vetoes what it is told to.
class Recorder : public ITreeCtrlOwner
{
public:
    // The notification is copied into the log before the veto is considered, so a refused change
    // still leaves its TreeSelChanging entry. A return of 1 refuses the change, and it is given
    // for that code alone; other notifications get 0 even while vetoSelection is set.
    int OnTreeNotify(const TreeNotification& notification) override
    {
        events.push_back(notification);
        if (notification.code == TreeSelChanging && vetoSelection)
            return 1;
        return 0;
    }
    int Count(int code) const
    {
        int count = 0;
        for (const TreeNotification& event : events)
            count += event.code == code ? 1 : 0;
        return count;
    }
    // Holds copies, in the order of arrival. The item pointers inside can outlive the items they
    // name, so after a deletion they may be compared but not dereferenced.
    std::vector<TreeNotification> events;
    bool vetoSelection = false;
};

// QColor::rgb() gives an opaque value, so it can be compared directly with QImage::pixel() for
// opaque pixels.
QRgb Rgb(SystemColor colour)
{
    return GetSystemQColor(colour).rgb();
}

const QString kLongTitle = QStringLiteral(
    "A rather long chapter title that does not fit into a narrow navigation pane at all");

class TreeCtrl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tree = std::make_unique<CMyTreeCtrl>();
        m_tree->SetOwner(&m_owner);
        m_tree->SetHasButtons(true);
        m_tree->SetHasLines(true);
        m_tree->SetLinesAtRoot(true);
        m_tree->resize(200, 300);
        // Shown, so that resizing reaches the tree as it does on screen.
        m_tree->show();
    }

    /// Part one (Page two, Page three), Part two (Last page), Part three.
    void FillBook()
    {
        // Parents go in before their pages because InsertItem needs the parent's pointer. Both
        // parents are left closed, so just the three parts are visible until a test expands one.
        m_tree->BeginUpdate();
        m_partOne = m_tree->InsertItem("Part one", -1, -1);
        m_pageTwo = m_tree->InsertItem("Page two", -1, -1, m_partOne);
        m_pageThree = m_tree->InsertItem("Page three", -1, -1, m_partOne);
        m_partTwo = m_tree->InsertItem("Part two", -1, -1);
        m_lastPage = m_tree->InsertItem("Last page", -1, -1, m_partTwo);
        m_partThree = m_tree->InsertItem("Part three", -1, -1);
        m_tree->EndUpdate();
    }

    // Works from the text rectangle rather than the row, so that a click lands on the title and
    // not on the button beside it. The conversion takes scrolling into account, so the point may
    // lie outside the client area for an item that is cut off or scrolled away.
    QPoint CentreOf(const TreeItem* item) const
    {
        const Rect text = m_tree->ContentToClient(item->GetTextRect());
        return QPoint((text.left + text.right) / 2, (text.top + text.bottom) / 2);
    }

    void Click(const TreeItem* item)
    {
        QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {}, CentreOf(item));
    }

    /// The pointer moving to point of the client area without a button held.
    void Hover(QPoint point)
    {
        QWidget* viewport = m_tree->viewport();
        // The real cursor is moved as well as an event sent, so code that asks QCursor::pos() and
        // code that reads the event see the same point. sendEvent() delivers at once, so callers
        // can check the result without running the event loop.
        QCursor::setPos(viewport->mapToGlobal(point));
        QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // Keys go to the tree itself, whereas mouse events go to its viewport.
        QTest::keyClick(m_tree.get(), static_cast<Qt::Key>(key), modifiers);
    }

    // Members are destroyed in reverse order, so the owner, declared first, still exists while the
    // tree that points to it is torn down.
    Recorder m_owner;
    std::unique_ptr<CMyTreeCtrl> m_tree;
    TreeItem* m_partOne = nullptr;
    TreeItem* m_pageTwo = nullptr;
    TreeItem* m_pageThree = nullptr;
    TreeItem* m_partTwo = nullptr;
    TreeItem* m_lastPage = nullptr;
    TreeItem* m_partThree = nullptr;
};

} // namespace

TEST_F(TreeCtrl, WrappedRowsPushLaterRowsDownWithoutAHorizontalBar)
{
    TreeItem* long1 = m_tree->InsertItem(kLongTitle, -1, -1);
    TreeItem* next = m_tree->InsertItem("Next", -1, -1);
    const int itemHeight = m_tree->GetItemHeight();
    ASSERT_TRUE(m_tree->GetWrapLongItems());
    // More than two item heights means the title has really been wrapped, not merely given a
    // slightly taller row.
    EXPECT_GT(long1->GetRowRect().Height(), 2 * itemHeight);
    EXPECT_EQ(next->GetRowRect().top, long1->GetRowRect().bottom);
    EXPECT_EQ(m_tree->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_LE(long1->GetSelectionRect().right, m_tree->GetClientSize().cx);

    // On one line the title reaches past the window, which then scrolls sideways.
    m_tree->SetWrapLongItems(false);
    EXPECT_EQ(long1->GetRowRect().Height(), itemHeight);
    // The first row starts at 0, so once it is a single line high the second starts at exactly one
    // item height.
    EXPECT_EQ(next->GetRowRect().top, itemHeight);
    EXPECT_EQ(m_tree->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_GT(m_tree->GetContentSize().cx, m_tree->GetClientSize().cx);

    // A narrower window wraps into more lines.
    m_tree->SetWrapLongItems(true);
    // Measured at 200 pixels after wrapping is switched back on, so that the height at 120 pixels
    // is compared with another wrapped layout and not with the single line.
    const int wide = long1->GetRowRect().Height();
    m_tree->resize(120, 300);
    EXPECT_GT(long1->GetRowRect().Height(), wide);
    EXPECT_EQ(next->GetRowRect().top, long1->GetRowRect().bottom);
}

// Uses font sizes below and above the item height, and an odd item height of 15. A row may not be
// shorter than the item height and must be even, so with 15 the smallest row allowed is 16.
TEST_F(TreeCtrl, EveryRowIsEvenAlsoForFontsOfOddHeight)
{
    for (const int pixels : {9, 10, 11, 12, 13, 15, 17, 21}) {
        for (const int itemHeight : {15, 20}) {
            QFont font = QApplication::font();
            font.setPixelSize(pixels);
            m_tree->setFont(font);
            m_tree->SetItemHeight(itemHeight);
            // Starts each combination from an empty tree, so that the rows checked below are just
            // the three inserted after the font and the item height were set: a short title, a
            // wrapped one and an empty one, which must get a full row too.
            m_tree->DeleteAllItems();
            m_tree->InsertItem("Short", -1, -1);
            m_tree->InsertItem(kLongTitle, -1, -1);
            m_tree->InsertItem(QString(), -1, -1);
            // The running bottom edge. Each row must begin where the last one ended, without gap
            // or overlap, and as the heights are even, each row also starts at an even y.
            int y = 0;
            for (const TreeItem* item : m_tree->GetVisibleItems()) {
                const Rect& row = item->GetRowRect();
                EXPECT_EQ(row.top, y) << pixels << " px, item height " << itemHeight;
                EXPECT_EQ(row.Height() % 2, 0) << pixels << " px, item height " << itemHeight;
                EXPECT_GE(row.Height(), itemHeight);
                y = row.bottom;
            }
        }
    }
}

TEST_F(TreeCtrl, TheTipShowsOnlyForACutItemAndTheHoverStaysOnIt)
{
    // With rows of 20 pixels, a height of 110 shows items 0 to 4 whole and just the upper half of
    // item 5, which spans 100 to 120.
    m_tree->resize(200, 110);
    // The tip is checked in global coordinates, so the window has to be on the screen before
    // anything is mapped.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_tree.get()));
    std::vector<TreeItem*> items;
    for (int i = 0; i < 8; ++i)
        items.push_back(m_tree->InsertItem(QString("Item %1").arg(i), -1, -1));
    CTreeToolTip* tip = m_tree->GetToolTip();

    // Wholly inside: hot, but no tip.
    Hover(CentreOf(items[1]));
    EXPECT_EQ(m_tree->GetHotItem(), items[1]);
    EXPECT_EQ(m_tree->viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(tip->isVisible());

    // Cut by the bottom edge: the tip covers the item's area with its whole text.
    TreeItem* cut = items[5];
    // Taken in client coordinates while the tree is unscrolled. The later hovers reuse it, so it
    // holds only as long as the scroll position is 0.
    const Rect row = m_tree->ContentToClient(cut->GetRowRect());
    ASSERT_LT(row.top, 110);
    ASSERT_GT(row.bottom, 110);
    // Two pixels below the row's top rather than at its centre: the centre of 100 to 120 is 110,
    // which is already outside a client area of 110 pixels.
    Hover(QPoint(CentreOf(cut).x(), row.top + 2));
    EXPECT_EQ(m_tree->GetHotItem(), cut);
    ASSERT_TRUE(tip->isVisible());
    // The tip starts three pixels left of the text and level with the row's top, so that it lies
    // over the item.
    const QPoint topLeft =
        m_tree->viewport()->mapToGlobal(QPoint(cut->GetTextRect().left - 3, row.top));
    EXPECT_EQ(tip->geometry().topLeft(), topLeft);
    // The tip has the height of the whole row, although the tree shows just part of it.
    EXPECT_EQ(tip->height(), cut->GetRowRect().Height());

    // The pointer moving from the item onto its tip keeps the item hot.
    QCursor::setPos(tip->geometry().center());
    QEvent leaveTree(QEvent::Leave);
    QCoreApplication::sendEvent(m_tree->viewport(), &leaveTree);
    QEnterEvent enterTip(QPointF(5, 5), QPointF(5, 5), tip->geometry().center());
    QCoreApplication::sendEvent(tip, &enterTip);
    EXPECT_EQ(m_tree->GetHotItem(), cut);
    EXPECT_TRUE(tip->isVisible());

    // Leaving the tip for empty space ends the hover.
    QCursor::setPos(m_tree->mapToGlobal(QPoint(190, 5)));
    QEvent leaveTip(QEvent::Leave);
    QCoreApplication::sendEvent(tip, &leaveTip);
    EXPECT_EQ(m_tree->GetHotItem(), nullptr);
    EXPECT_FALSE(tip->isVisible());

    // Hiding the tree (another tab) takes the tip away.
    Hover(CentreOf(items[1]));
    Hover(QPoint(CentreOf(cut).x(), row.top + 2));
    ASSERT_TRUE(tip->isVisible());
    m_tree->hide();
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(m_tree->GetHotItem(), nullptr);
    // The presses below need the tree on the screen again.
    m_tree->show();

    // A left press on the tip is a click on the item; a right press goes to the tree at the
    // same point, the tip hidden.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        // Undoes what the round before left behind. Selecting item 5 scrolls the tree by 10, which
        // brings the item wholly into view, and a whole item has no tip to press. The log is
        // cleared last, so that the entries from this reset are not mistaken for the press.
        m_tree->SelectItem(nullptr, TreeByUnknown);
        m_tree->verticalScrollBar()->setValue(0);
        m_owner.events.clear();
        Hover(QPoint(CentreOf(cut).x(), row.top + 2));
        ASSERT_TRUE(tip->isVisible());
        // The tip begins three pixels left of the text, so x = 10 is seven pixels into the title.
        QTest::mousePress(tip, button, {}, QPoint(10, 2));
        QTest::mouseRelease(tip, button, {}, QPoint(10, 2));
        // Either button ends with the item selected; the action in the last notification tells
        // them apart.
        EXPECT_EQ(m_tree->GetSelectedItem(), cut);
        EXPECT_EQ(m_owner.events.back().action,
                  button == Qt::LeftButton ? TreeByMouse : TreeByUnknown);
        EXPECT_FALSE(tip->isVisible());
        // The selected item comes wholly into view.
        EXPECT_EQ(m_tree->GetScrollPosition().y, cut->GetRowRect().bottom - 110);
    }
}

TEST_F(TreeCtrl, WithoutAThemedGlyphTheButtonIsTheClassicBox)
{
    /// A style that draws nothing for the branch indicator.
    class PlainStyle : public QProxyStyle
    {
    public:
        PlainStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
        void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const override
        {
            // Swallows the branch indicator alone; the remaining primitives are drawn by Fusion as
            // usual.
            if (element != PE_IndicatorBranch)
                QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    };
    PlainStyle style;
    m_tree->setStyle(&style);
    FillBook();
    const QImage image = m_tree->viewport()->grab().toImage();
    // A content rectangle serves as image coordinates here because the tree is not scrolled.
    const Rect box = m_partOne->GetButtonRect();
    const int cx = box.left + box.Width() / 2;
    const int cy = box.top + box.Height() / 2;
    EXPECT_EQ(image.pixel(box.left, box.top), Rgb(SystemColor::ButtonShadow));
    EXPECT_EQ(image.pixel(box.left + 1, box.top + 1), Rgb(SystemColor::Window));
    // Closed: a plus.
    EXPECT_EQ(image.pixel(box.left + 2, cy), qRgb(0, 0, 0));
    // The pixel on the middle row belongs to the horizontal stroke and this one to the vertical
    // stroke. A plus has both black, while a minus leaves this one in the window colour.
    EXPECT_EQ(image.pixel(cx, box.top + 2), qRgb(0, 0, 0));
    // Part one is the first row, so opening it does not move its button and the same coordinates
    // can be compared.
    m_tree->Expand(m_partOne, TreeExpand);
    const QImage open = m_tree->viewport()->grab().toImage();
    EXPECT_EQ(open.pixel(box.left + 2, cy), qRgb(0, 0, 0));
    EXPECT_EQ(open.pixel(cx, box.top + 2), Rgb(SystemColor::Window));
    // A widget does not own the style set on it, and the tree outlives this local one, so it has
    // to be detached before the function returns.
    m_tree->setStyle(nullptr);
}

TEST_F(TreeCtrl, AClickOnTheSelectedItemIsReportedButKeysNeverReportIt)
{
    FillBook();
    Click(m_partOne);
    ASSERT_EQ(m_tree->GetSelectedItem(), m_partOne);
    ASSERT_EQ(m_owner.Count(TreeSelChanged), 1);
    EXPECT_EQ(m_owner.events.back().action, TreeByMouse);
    EXPECT_EQ(m_owner.events.back().newItem.item, m_partOne);
    EXPECT_TRUE(m_owner.events.back().newItem.state & TreeStateSelected);

    Click(m_partOne);
    EXPECT_EQ(m_owner.Count(TreeSameItemClicked), 1);
    EXPECT_EQ(m_owner.Count(TreeSelChanged), 1);

    // Keys that land on the selected item report nothing.
    for (const int key : {Qt::Key_Up, Qt::Key_Home, Qt::Key_PageUp})
        Key(key);
    EXPECT_EQ(m_owner.Count(TreeSameItemClicked), 1);
    EXPECT_EQ(m_tree->GetSelectedItem(), m_partOne);
    EXPECT_EQ(m_owner.Count(TreeKeyDown), 3);

    // A veto keeps the selection.
    m_owner.vetoSelection = true;
    Click(m_partTwo);
    EXPECT_EQ(m_tree->GetSelectedItem(), m_partOne);
}

TEST_F(TreeCtrl, ADoubleClickSelectsOnceAndTogglesOnce)
{
    FillBook();
    // As the window system sends it: a click, then the second press as a double click.
    Click(m_partOne);
    // This press lands on an item that is already selected, yet it must not count as
    // TreeSameItemClicked; and the release after it must not toggle the item a second time.
    QTest::mouseDClick(m_tree->viewport(), Qt::LeftButton, {}, CentreOf(m_partOne));
    QTest::mouseRelease(m_tree->viewport(), Qt::LeftButton, {}, CentreOf(m_partOne));
    EXPECT_TRUE(m_partOne->IsExpanded());
    EXPECT_EQ(m_owner.Count(TreeSelChanged), 1);
    EXPECT_EQ(m_owner.Count(TreeSameItemClicked), 0);
    EXPECT_EQ(m_owner.Count(TreeItemExpanded), 1);
}

TEST_F(TreeCtrl, CollapsingAnAncestorOfTheSelectionSelectsIt)
{
    FillBook();
    m_tree->Expand(m_partOne, TreeExpand);
    m_tree->SelectItem(m_pageThree, TreeByKeyboard);
    // Drops the notifications from the setup, so that the first entry is the start of the
    // collapse.
    m_owner.events.clear();

    // By the button: the whole slot left of the text toggles.
    const Rect button = m_tree->ContentToClient(m_partOne->GetButtonRect());
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {},
                      QPoint(button.left + 1, (button.top + button.bottom) / 2));
    EXPECT_FALSE(m_partOne->IsExpanded());
    EXPECT_EQ(m_tree->GetSelectedItem(), m_partOne);
    ASSERT_EQ(m_owner.Count(TreeSelChanged), 1);
    // A reference into the log: it stays valid only until the next notification is added, so it
    // must be used before the tree is touched again.
    const TreeNotification& expanding = m_owner.events.front();
    EXPECT_EQ(expanding.code, TreeItemExpanding);
    EXPECT_EQ(expanding.action, TreeCollapse);
    EXPECT_EQ(m_owner.events.back().code, TreeSelChanged);
    // The tree moves the selection to the ancestor itself, so the action is TreeByUnknown although
    // a mouse click started the collapse.
    EXPECT_EQ(m_owner.events.back().action, TreeByUnknown);
    // An item inside a closed parent has no place among the visible items, which is shown by an
    // index of -1.
    EXPECT_EQ(m_pageThree->GetVisibleIndex(), -1);

    // Collapsing inside a bulk update selects none at its end.
    m_tree->Expand(m_partOne, TreeExpand);
    m_tree->SelectItem(m_pageTwo, TreeByKeyboard);
    m_tree->BeginUpdate();
    m_tree->Expand(m_partOne, TreeCollapse);
    // Outside an update the ancestor would be selected at once. Here the selection stays on the
    // hidden page until EndUpdate, which then clears it instead of moving it.
    EXPECT_EQ(m_tree->GetSelectedItem(), m_pageTwo);
    m_tree->EndUpdate();
    EXPECT_EQ(m_tree->GetSelectedItem(), nullptr);
}

TEST_F(TreeCtrl, KeysMoveTheSelectionOpenAndClose)
{
    FillBook();
    // Part two stays open for the whole table while Part one is closed before each case. The keys
    // therefore start from Part one, Part two, Last page, Part three.
    m_tree->Expand(m_partTwo, TreeExpand);
    // The values are indexes into items, so both lists must keep the same order. None is -1 and
    // must not be used as an index; itemOf turns it into a null pointer.
    enum Name
    {
        None = -1,
        PartOne,
        PageTwo,
        PageThree,
        PartTwo,
        LastPage,
        PartThree
    };
    TreeItem* const items[] = {m_partOne, m_pageTwo,  m_pageThree,
                               m_partTwo, m_lastPage, m_partThree};
    struct Case
    {
        Name selected;
        int key;
        Qt::KeyboardModifiers modifiers;
        Name expected;
        // Whether Part one is open after the key, not before it.
        bool partOneOpen;
    };
    const Case cases[] = {
        // Leaves: Left on a top-level leaf and Right on any leaf do nothing.
        {PartThree, Qt::Key_Left, {}, PartThree, false},
        {PartThree, Qt::Key_Right, {}, PartThree, false},
        {LastPage, Qt::Key_Right, {}, LastPage, false},
        {LastPage, Qt::Key_Left, {}, PartTwo, false},
        // Parents: Right opens, then goes to the first child; Left closes.
        {PartOne, Qt::Key_Right, {}, PartOne, true},
        {PartOne, Qt::Key_Left, {}, PartOne, false},
        {PartTwo, Qt::Key_Right, {}, LastPage, false},
        // Without a selection.
        {None, Qt::Key_Down, {}, PartOne, false},
        {None, Qt::Key_Up, {}, PartThree, false},
        {None, Qt::Key_Left, {}, PartThree, false},
        {None, Qt::Key_Right, {}, PartOne, false},
        {None, Qt::Key_PageUp, {}, PartThree, false},
        {None, Qt::Key_PageDown, {}, PartOne, false},
        // Up and Down walk the visible items; Home and End go to the ends.
        {PartTwo, Qt::Key_Down, {}, LastPage, false},
        {LastPage, Qt::Key_Up, {}, PartTwo, false},
        {PartThree, Qt::Key_Down, {}, PartThree, false},
        {PartTwo, Qt::Key_Home, {}, PartOne, false},
        {PartOne, Qt::Key_End, {}, PartThree, false},
        // The numeric pad's plus and minus open and close; the others type nothing.
        {PartOne, Qt::Key_Plus, Qt::KeypadModifier, PartOne, true},
        {PartOne, Qt::Key_Minus, Qt::KeypadModifier, PartOne, false},
        {PartOne, Qt::Key_Plus, {}, PartOne, false},
    };
    const auto itemOf = [&items](Name name) { return name == None ? nullptr : items[name]; };
    for (const Case& c : cases) {
        // Some cases open Part one, which would add its pages to the visible items of the next
        // case.
        m_tree->Expand(m_partOne, TreeCollapse);
        m_tree->SelectItem(itemOf(c.selected), TreeByUnknown);
        Key(c.key, c.modifiers);
        EXPECT_EQ(m_tree->GetSelectedItem(), itemOf(c.expected)) << "key " << c.key;
        EXPECT_EQ(m_partOne->IsExpanded(), c.partOneOpen) << "key " << c.key;
    }
    EXPECT_EQ(m_owner.Count(TreeSameItemClicked), 0);
}

TEST_F(TreeCtrl, PageKeysMoveByAboutAWindowAndScrollTheSelectionIntoView)
{
    m_tree->resize(200, 100); // five rows of 20 pixels
    std::vector<TreeItem*> items;
    for (int i = 0; i < 20; ++i)
        items.push_back(m_tree->InsertItem(QString("Item %1").arg(i), -1, -1));
    const int client = m_tree->GetClientSize().cy;
    ASSERT_EQ(client, 100);
    m_tree->SelectItem(items[0], TreeByUnknown);
    Key(Qt::Key_PageDown);
    // The next item's bottom at most one client height below the selected item's top.
    EXPECT_EQ(m_tree->GetSelectedItem(), items[4]);
    EXPECT_EQ(m_tree->GetScrollPosition().y, 0);
    // Item 4 starts at 80, so the limit is 180, the bottom of item 8. Showing that bottom in 100
    // pixels scrolls the tree to 80.
    Key(Qt::Key_PageDown);
    EXPECT_EQ(m_tree->GetSelectedItem(), items[8]);
    EXPECT_EQ(m_tree->GetScrollPosition().y, items[8]->GetRowRect().bottom - client);
    // The same rule upwards: item 8 ends at 180, and item 4, with its top at 80, is the farthest
    // within 100 pixels of that.
    Key(Qt::Key_PageUp);
    EXPECT_EQ(m_tree->GetSelectedItem(), items[4]);
    EXPECT_EQ(m_tree->GetScrollPosition().y, items[4]->GetRowRect().top);
    Key(Qt::Key_End);
    // On the last item there is nothing further down, so the selection stays.
    Key(Qt::Key_PageDown);
    EXPECT_EQ(m_tree->GetSelectedItem(), items[19]);
}

TEST_F(TreeCtrl, DeletingASubtreeTellsOfEveryItemAndEndsTheSelectionInside)
{
    FillBook();
    m_tree->Expand(m_partOne, TreeExpand);
    m_tree->SelectItem(m_pageTwo, TreeByKeyboard);
    m_owner.events.clear();
    m_tree->DeleteItem(m_partOne);
    EXPECT_EQ(m_tree->GetSelectedItem(), nullptr);
    // The selection is lost without a TreeSelChanged; the owner learns of it just through the
    // TreeDeleteItem notifications.
    EXPECT_EQ(m_owner.Count(TreeSelChanged), 0);
    // One for Part one and one for each of its two pages, the parent first.
    ASSERT_EQ(m_owner.Count(TreeDeleteItem), 3);
    EXPECT_EQ(m_owner.events[0].oldItem.item, m_partOne);
    EXPECT_EQ(m_tree->GetFirstItem(), m_partTwo);
    EXPECT_EQ(m_tree->GetVisibleItems().size(), 2u);
    EXPECT_EQ(m_partTwo->GetRowRect().top, 0);
}

TEST_F(TreeCtrl, ExchangedItemsKeepTheirPlacesAndSwapTextsAndSubItems)
{
    FillBook();
    m_tree->Expand(m_partOne, TreeExpand);
    // The two pointers keep their positions in the tree while the text, the sub-items and the open
    // state change sides. Code that holds an item pointer therefore finds other content behind it
    // afterwards.
    m_tree->ExchangeItems(m_partOne, m_partTwo);
    EXPECT_EQ(m_partOne->GetText(), "Part two");
    EXPECT_EQ(m_partOne->GetFirstChild(), m_lastPage);
    EXPECT_EQ(m_lastPage->GetParent(), m_partOne);
    EXPECT_FALSE(m_partOne->IsExpanded());
    EXPECT_EQ(m_partTwo->GetText(), "Part one");
    EXPECT_EQ(m_partTwo->GetLastChild(), m_pageThree);
    EXPECT_EQ(m_pageTwo->GetParent(), m_partTwo);
    EXPECT_TRUE(m_partTwo->IsExpanded());
    // Still five rows: the closed item, the open one with its two pages, and Part three.
    EXPECT_EQ(m_tree->GetVisibleItems().size(), 5u);
}

TEST_F(TreeCtrl, TheWheelScrollsLinesOfFifteenPixels)
{
    m_tree->resize(200, 100);
    for (int i = 0; i < 40; ++i)
        m_tree->InsertItem(QString("Item %1").arg(i), -1, -1);
    const int lines = QApplication::wheelScrollLines();
    const QPoint centre = m_tree->viewport()->rect().center();
    QWheelEvent down(centre, m_tree->viewport()->mapToGlobal(centre), {}, QPoint(0, -120),
                     Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_tree->viewport(), &down);
    // A full notch is 120 units, and a negative one scrolls down. With three lines per notch this
    // is 45 pixels; a setting of ten lines would give 150 and is held to 75.
    EXPECT_EQ(m_tree->GetScrollPosition().y, std::min(lines * 15, 75));
    // Half notches add up.
    QWheelEvent half(centre, m_tree->viewport()->mapToGlobal(centre), {}, QPoint(0, 60),
                     Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_tree->viewport(), &half);
    // Half a notch must move less than the whole way back; the second half completes the notch and
    // reaches the top again.
    EXPECT_GT(m_tree->GetScrollPosition().y, 0);
    QCoreApplication::sendEvent(m_tree->viewport(), &half);
    EXPECT_EQ(m_tree->GetScrollPosition().y, 0);
}

TEST_F(TreeCtrl, PaintsTheSelectionTheDottedLinesAndTheHotItem)
{
    FillBook();
    m_tree->Expand(m_partOne, TreeExpand);
    m_tree->activateWindow();
    // The selection is painted differently with and without the focus, so the tree must have it
    // before the first picture is taken.
    m_tree->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_tree.get()));
    m_tree->SelectItem(m_partTwo, TreeByUnknown);
    QImage image = m_tree->viewport()->grab().toImage();
    const Rect selected = m_partTwo->GetTextRect();
    const int middle = (selected.top + selected.bottom) / 2;
    // Two pixels left of the text the selection's background is visible without any glyph over it.
    EXPECT_EQ(image.pixel(selected.left - 2, middle), Rgb(SystemColor::Highlight));
    // The line below Part one down to Part two: every second pixel.
    const int x = m_partOne->GetButtonRect().left + 4;
    // Page two's row lies between the two parts, so the line that joins them runs past it.
    const int y = m_pageTwo->GetRowRect().top;
    EXPECT_EQ(image.pixel(x, y), Rgb(SystemColor::ButtonShadow));
    EXPECT_EQ(image.pixel(x, y + 1), Rgb(SystemColor::Window));
    EXPECT_EQ(image.pixel(x, y + 2), Rgb(SystemColor::ButtonShadow));

    // Without the focus the selection is the button face.
    m_tree->clearFocus();
    image = m_tree->viewport()->grab().toImage();
    EXPECT_EQ(image.pixel(selected.left - 2, middle), Rgb(SystemColor::ButtonFace));

    // The hot item is written in the hot-tracking colour.
    Hover(CentreOf(m_partThree));
    image = m_tree->viewport()->grab().toImage();
    const Rect hot = m_partThree->GetTextRect();
    // Which pixels a glyph covers depends on the font, so the whole text area is searched until
    // one pixel has the pure colour.
    bool hotColour = false;
    for (int px = hot.left; px < hot.right && !hotColour; ++px) {
        for (int py = hot.top; py < hot.bottom && !hotColour; ++py)
            hotColour = image.pixel(px, py) == Rgb(SystemColor::HotLight);
    }
    EXPECT_TRUE(hotColour);
}
