// SPDX-License-Identifier: GPL-3.0-or-later
// The tree control: items, selection, expanding, bulk updates, scrolling and notifications.
#include "CMyTreeCtrl.h"

#include "CTreeToolTip.h"

#include <QEvent>
#include <QScrollBar>

namespace {

// Stand-ins whose addresses mark the insert positions; never part of a tree.
TreeItem g_firstMark;
TreeItem g_lastMark;

} // namespace

TreeItem* const CMyTreeCtrl::kFirst = &g_firstMark;
TreeItem* const CMyTreeCtrl::kLast = &g_lastMark;

CMyTreeCtrl::CMyTreeCtrl(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Qt must not show or hide the bars by itself, because the layout decides on them and the row
    // widths depend on the result.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt no longer clears the background before painting, so painting has to cover the whole
    // exposed area. Mouse tracking delivers moves without a pressed button, which hovering needs.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    // Expand refuses the root, so it is opened here once and for all; its children are the
    // top-level items.
    m_root.m_collapsed = false;
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        bar->setSingleStep(15);
    m_tip = new CTreeToolTip(*this);
    UpdateFonts();
    UpdateButtonGlyphs();
    Layout();
}

CMyTreeCtrl::~CMyTreeCtrl()
{
    // The items go without notifications: the owner may be the derived object, gone already.
    m_owner = nullptr;
    m_selected = nullptr;
    m_hot = nullptr;
}

int CMyTreeCtrl::SendNotify(int code, int action, TreeItem* oldItem, TreeItem* newItem, int key,
                            Qt::KeyboardModifiers modifiers)
{
    // Without an owner the answer is 0, which is no veto, so selecting and expanding go ahead.
    if (!m_owner)
        return 0;
    TreeNotification notification;
    notification.control = this;
    notification.code = code;
    notification.action = action;
    notification.oldItem = InfoOf(oldItem);
    notification.newItem = InfoOf(newItem);
    notification.key = key;
    notification.modifiers = modifiers;
    return m_owner->OnTreeNotify(notification);
}

TreeItemInfo CMyTreeCtrl::InfoOf(TreeItem* item) const
{
    TreeItemInfo info;
    if (!item)
        return info;
    info.item = item;
    info.data = item->m_data;
    // The state is taken at the moment of sending. During TreeSelChanging the old item still has
    // the selected bit, during TreeSelChanged the new one has it; a selected open item reports
    // 0x0022.
    if (item == m_selected)
        info.state |= TreeStateSelected;
    if (!item->m_collapsed)
        info.state |= TreeStateExpanded;
    return info;
}

TreeItem* CMyTreeCtrl::InsertItem(const QString& text, int image, int selectedImage,
                                  TreeItem* parent, TreeItem* after)
{
    TreeItem* owner = parent ? parent : &m_root;
    auto position = owner->m_children.end();
    if (after == kFirst)
        position = owner->m_children.begin();
    else if (after != kLast && after && after->m_parent == owner)
        position = std::next(after->m_position);
    auto inserted = owner->m_children.emplace(position);
    TreeItem& item = *inserted;
    item.m_text = text;
    item.m_image = image;
    item.m_selectedImage = selectedImage;
    item.m_parent = owner;
    // The item remembers its own list iterator, which stays valid while siblings come and go.
    // DeleteItem and later insertions use it to reach the place without a search.
    item.m_position = inserted;
    RelayoutUnlessBulk();
    return &item;
}

void CMyTreeCtrl::DeleteItem(TreeItem* item)
{
    if (!item || item == &m_root || !item->m_parent)
        return;
    // The selection and the hover end with the subtree that holds them.
    for (const TreeItem* p = m_selected; p; p = p->m_parent) {
        if (p == item) {
            m_selected = nullptr;
            break;
        }
    }
    for (const TreeItem* p = m_hot; p; p = p->m_parent) {
        if (p == item) {
            EndHover();
            break;
        }
    }
    std::list<TreeItem> removed;
    // Splicing moves the list node without copying it, so item and pointers into its subtree stay
    // valid while the owner is notified, though the tree no longer contains them. The local list
    // frees them afterwards.
    removed.splice(removed.begin(), item->m_parent->m_children, item->m_position);
    item->m_parent = nullptr;
    // The owner hears of every item that goes, the item first, so that it can drop what it
    // keeps for each of them.
    std::vector<TreeItem*> pending{item};
    while (!pending.empty()) {
        TreeItem* next = pending.back();
        pending.pop_back();
        SendNotify(TreeDeleteItem, TreeByUnknown, next, nullptr);
        // Children are pushed in reverse because the last one pushed is taken first. An item with
        // children A and B is reported as item, A, A's descendants, then B.
        for (auto it = next->m_children.rbegin(); it != next->m_children.rend(); ++it)
            pending.push_back(&*it);
    }
    // The visible list holds plain pointers, so it is emptied before the items are freed. In a
    // bulk update it stays empty until the next layout.
    m_visible.clear();
    removed.clear();
    RelayoutUnlessBulk();
}

void CMyTreeCtrl::DeleteAllItems()
{
    // The flag is saved and put back because the caller may already be in a bulk update. Otherwise
    // one layout follows at the end instead of one for each top-level item.
    const bool bulk = m_bulkUpdate;
    m_bulkUpdate = true;
    while (TreeItem* item = GetFirstItem())
        DeleteItem(item);
    m_bulkUpdate = bulk;
    RelayoutUnlessBulk();
}

void CMyTreeCtrl::SetItemText(TreeItem* item, const QString& text)
{
    item->m_text = text;
    // The cached measurement belongs to the old text; without this the next layout would go on
    // using its size.
    item->m_measuredValid = false;
    RelayoutUnlessBulk();
}

void CMyTreeCtrl::ExchangeItems(TreeItem* first, TreeItem* second)
{
    if (!first || !second || first == second)
        return;
    std::swap(first->m_text, second->m_text);
    // The measurements travel with the texts they were taken from, so neither item needs measuring
    // again.
    std::swap(first->m_measured, second->m_measured);
    std::swap(first->m_measuredValid, second->m_measuredValid);
    std::swap(first->m_collapsed, second->m_collapsed);
    // Swapping the lists keeps the child nodes in place, so pointers to them stay valid; only
    // their parent links need mending. Neither item may be an ancestor of the other, or an item
    // would end up inside its own child list.
    first->m_children.swap(second->m_children);
    for (TreeItem& child : first->m_children)
        child.m_parent = first;
    for (TreeItem& child : second->m_children)
        child.m_parent = second;
    RelayoutUnlessBulk();
}

TreeItem* CMyTreeCtrl::GetFirstItem() const
{
    return m_root.GetFirstChild();
}

void CMyTreeCtrl::SelectItem(TreeItem* item, int action)
{
    if (item == m_selected) {
        // Choosing the selected item again causes no selection change, so a mouse click on it gets
        // a notification of its own. Other ways of reselecting it only repaint.
        if (item && action == TreeByMouse)
            SendNotify(TreeSameItemClicked, TreeByMouse, item, item);
        viewport()->update();
        return;
    }
    if (SendNotify(TreeSelChanging, action, m_selected, item) != 0)
        return;
    TreeItem* old = m_selected;
    InvalidateItem(old);
    // The selection is in place before TreeSelChanged goes out, so an owner that calls
    // GetSelectedItem in its handler gets the new item.
    m_selected = item;
    InvalidateItem(item);
    if (item)
        EnsureVisible(item);
    SendNotify(TreeSelChanged, action, old, item);
}

void CMyTreeCtrl::Expand(TreeItem* item, int code)
{
    if (!item || item == &m_root)
        return;
    // Toggling is resolved to a real direction here: a closed item gives open, and the
    // notifications then carry TreeExpand (2), not TreeToggle (3). An item already in the wanted
    // state sends nothing.
    const bool open = code == TreeToggle ? item->m_collapsed : code == TreeExpand;
    if (open == !item->m_collapsed)
        return;
    const int action = open ? TreeExpand : TreeCollapse;
    if (SendNotify(TreeItemExpanding, action, nullptr, item) != 0)
        return;
    item->m_collapsed = !open;
    SendNotify(TreeItemExpanded, action, nullptr, item);
    // In a bulk update the visible indexes are not refreshed, so the selection check below would
    // read old ones. EndUpdate makes its own check after the layout.
    if (m_bulkUpdate)
        return;
    Layout();
    // Collapsing an ancestor of the selection moves the selection onto it.
    if (m_selected && m_selected->m_visibleIndex < 0)
        SelectItem(item, TreeByUnknown);
}

void CMyTreeCtrl::EnsureVisible(const TreeItem* item)
{
    if (!item || item->m_visibleIndex < 0)
        return;
    const int top = GetScrollPosition().y;
    const int height = GetClientSize().cy;
    const Rect& row = item->m_row;
    int target = top;
    // A row below the view is brought up just far enough. With the view at 100 and 200 high, a row
    // from 290 to 330 gives 100 + 330 - 300 = 130. A row taller than the view is aligned by its
    // top instead, so that its beginning shows.
    if (row.bottom > top + height) {
        target = top + row.bottom - (top + height);
        if (row.top < target)
            target = row.top;
    } else if (row.top < top) {
        target = row.top;
    }
    if (target != top)
        ScrollTo({GetScrollPosition().x, target});
}

void CMyTreeCtrl::BeginUpdate()
{
    // This is a flag and not a counter, so updates do not nest: the first EndUpdate ends them all.
    m_bulkUpdate = true;
}

void CMyTreeCtrl::EndUpdate()
{
    m_bulkUpdate = false;
    Layout();
    if (m_selected && m_selected->m_visibleIndex < 0)
        SelectItem(nullptr, TreeByUnknown);
}

void CMyTreeCtrl::RelayoutUnlessBulk()
{
    if (!m_bulkUpdate)
        Layout();
}

void CMyTreeCtrl::SetItemHeight(int pixels)
{
    // Zero and negative heights become 1, so a row height is at least one pixel.
    m_itemHeight = std::max(pixels, 1);
    Layout();
}

void CMyTreeCtrl::SetImageList(std::optional<TreeImageList> images)
{
    m_images = std::move(images);
    Layout();
}

void CMyTreeCtrl::SetWrapLongItems(bool wrap)
{
    SetFlag(m_wrap, wrap);
}

void CMyTreeCtrl::SetHasButtons(bool on)
{
    SetFlag(m_hasButtons, on);
}

void CMyTreeCtrl::SetHasLines(bool on)
{
    SetFlag(m_hasLines, on);
}

void CMyTreeCtrl::SetLinesAtRoot(bool on)
{
    SetFlag(m_linesAtRoot, on);
}

void CMyTreeCtrl::SetFlag(bool& flag, bool on)
{
    if (flag == on)
        return;
    flag = on;
    Layout();
}

CMyTreeCtrl::HitResult CMyTreeCtrl::HitTest(QPoint clientPoint) const
{
    HitResult result;
    const Size client = GetClientSize();
    if (clientPoint.x() < 0 || clientPoint.y() < 0 || clientPoint.x() >= client.cx ||
        clientPoint.y() >= client.cy)
        return result;
    const Point scroll = GetScrollPosition();
    const Point p{clientPoint.x() + scroll.x, clientPoint.y() + scroll.y};
    // The rows follow each other downwards in display order.
    auto it = std::upper_bound(m_visible.begin(), m_visible.end(), p.y,
                               [](int y, const TreeItem* item) { return y < item->m_row.top; });
    if (it == m_visible.begin())
        return result;
    TreeItem* item = *std::prev(it);
    if (!item->m_row.Contains(p))
        return result;
    result.item = item;
    const Rect& selection = item->m_selection;
    // Only x is compared, since the point is known to lie in the row. Above or below the text,
    // within its columns, therefore still counts as text.
    if (p.x >= selection.left && p.x < selection.right) {
        result.part = TreeHitText;
    } else if (item->m_imageRect.Contains(p)) {
        result.part = TreeHitImage;
    } else if ((item->GetParent() || m_linesAtRoot) && p.x >= item->m_button.left - 4 &&
               p.x < item->m_connectorEnd) {
        // The whole slot of the button along the row, as wide as the indent.
        result.part = TreeHitButton;
    }
    return result;
}

Point CMyTreeCtrl::GetScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

Size CMyTreeCtrl::GetClientSize() const
{
    // As the last layout decided it: the viewport of a hidden window follows only when shown.
    return m_clientSize;
}

Rect CMyTreeCtrl::ContentToClient(const Rect& rect) const
{
    const Point scroll = GetScrollPosition();
    return rect.Translated(-scroll.x, -scroll.y);
}

void CMyTreeCtrl::ScrollTo(Point position)
{
    // Each bar limits the value to its own range, so callers may ask for positions beyond the end.
    // A bar whose value changes leads to scrollContentsBy.
    horizontalScrollBar()->setValue(position.x);
    verticalScrollBar()->setValue(position.y);
}

void CMyTreeCtrl::scrollContentsBy(int, int)
{
    viewport()->update();
    // The rows have moved under a resting mouse, so the old hover ends first and the item now at
    // the cursor is looked up afresh.
    EndHover();
    UpdateHoverAtCursor();
}

void CMyTreeCtrl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Showing or hiding a scroll bar resizes the client area, which comes back here; so does
    // every resize of the window, a second time.
    if (!m_inLayout && GetFullSize() != m_laidOutSize)
        Layout();
}

void CMyTreeCtrl::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
        // Fonts and glyphs are renewed before the layout, in the same order as in the constructor.
        // A palette change alters colours only, so it repaints without a layout.
        UpdateFonts();
        UpdateButtonGlyphs();
        Layout();
        break;
    case QEvent::PaletteChange:
        UpdateButtonGlyphs();
        viewport()->update();
        break;
    default:
        break;
    }
}
