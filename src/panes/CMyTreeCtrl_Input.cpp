// SPDX-License-Identifier: GPL-3.0-or-later
// The tree control's input: mouse, hover and tip, keys, wheel, focus and context menus.
#include "CMyTreeCtrl.h"
#include "CTreeToolTip.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Turns mouse, wheel, key and focus events into selection, expansion, scrolling, hover and context
// menus. Mouse positions go through HitTest and keys pick a row from m_visible, the list of
// displayed rows the layout fills; both end in SelectItem or Expand. The hover is m_hot together
// with the tip, and UpdateHover and EndHover change the two side by side and repaint the rows
// concerned. m_tipGeneration moves on when the tip is shown or hidden, so that OnTipLeft can drop
// a notice about an earlier tip.
constexpr int kWheelStep = 15; // pixels per line of a wheel notch
constexpr int kNotch = 120;    // angle delta of one notch

} // namespace

void CMyTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        const HitResult hit = HitTest(point);
        if (hit.item && (hit.part == TreeHitText || hit.part == TreeHitImage))
            SelectItem(hit.item, TreeByMouse);
        else if (hit.item && hit.part == TreeHitButton && hit.item->HasChildren())
            Expand(hit.item, TreeToggle);
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        OnRightButton(event);
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

// Selects before any menu appears, because the menu is sent only at the release and should find
// the clicked item selected. A miss leaves the selection alone.
void CMyTreeCtrl::OnRightButton(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const HitResult hit = HitTest(event->position().toPoint());
    if (hit.item && (hit.part == TreeHitText || hit.part == TreeHitImage))
        SelectItem(hit.item, TreeByUnknown);
    event->accept();
}

void CMyTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // As on the platform the tree comes from, the context menu follows the right button's
    // release (X11 asks for it at the press, which viewportEvent drops).
    if (event->button() == Qt::RightButton) {
        event->accept();
        SendContextMenu(event->position().toPoint(), event->globalPosition().toPoint(), true);
        return;
    }
    event->accept();
}

void CMyTreeCtrl::SendContextMenu(QPoint clientPoint, QPoint globalPoint, bool fromMouse)
{
    QContextMenuEvent menu(fromMouse ? QContextMenuEvent::Mouse : QContextMenuEvent::Keyboard,
                           clientPoint, globalPoint, QGuiApplication::keyboardModifiers());
    // sendEvent returns only after the event has been handled, so the flag is up exactly while our
    // own menu event passes through viewportEvent. Without it that event would be dropped like the
    // one sent at the press. Keyboard requests pass either way.
    m_menuFromRelease = true;
    QCoreApplication::sendEvent(viewport(), &menu);
    m_menuFromRelease = false;
}

void CMyTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double click as this event alone: the first press has
    // selected or toggled already, so the item toggles once and is selected once.
    const HitResult hit = HitTest(event->position().toPoint());
    // The button part is left out: the first press on it has toggled already, and toggling again
    // would put the item back as it was.
    if (event->button() == Qt::LeftButton && hit.item && hit.item->HasChildren() &&
        (hit.part == TreeHitText || hit.part == TreeHitImage))
        Expand(hit.item, TreeToggle);
    // A quick second right click arrives only here, so it is handed on to select its item; the
    // release that follows sends the menu as usual.
    if (event->button() == Qt::RightButton)
        OnRightButton(event);
    event->accept();
}

void CMyTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    // The hover stands still while a button is held.
    if (event->buttons() == Qt::NoButton)
        UpdateHover(event->position().toPoint());
    event->accept();
}

bool CMyTreeCtrl::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Leave:
        // Moving onto the tip over the hot item keeps the hover.
        if (!(m_tip->isVisible() && m_tip->geometry().contains(QCursor::pos())))
            EndHover();
        break;
    case QEvent::ContextMenu:
        if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse &&
            !m_menuFromRelease) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CMyTreeCtrl::UpdateHover(QPoint clientPoint)
{
    const Size client = GetClientSize();
    // The right and bottom edges are exclusive: in a client 200 wide, x = 199 is inside and x =
    // 200 ends the hover.
    if (clientPoint.x() < 0 || clientPoint.y() < 0 || clientPoint.x() >= client.cx ||
        clientPoint.y() >= client.cy) {
        EndHover();
        return;
    }
    const HitResult hit = HitTest(clientPoint);
    TreeItem* hot =
        hit.item && (hit.part == TreeHitText || hit.part == TreeHitImage) ? hit.item : nullptr;
    // Most moves stay on one item; returning here keeps its tip up and saves the repaint.
    if (hot == m_hot)
        return;
    // InvalidateItem runs on both sides of the assignment, for the row losing the hot look and for
    // the one gaining it. Either may be null.
    InvalidateItem(m_hot);
    m_tip->hide();
    ++m_tipGeneration;
    m_hot = hot;
    InvalidateItem(m_hot);
    viewport()->setCursor(m_hot ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!m_hot)
        return;
    const Rect area = ContentToClient(m_hot->m_selection);
    // With a client 200 wide, a selection from 20 to 260 is cut to 20 to 200, differs from the
    // whole and gets a tip; one from 20 to 150 comes back unchanged and gets none. A row cut at
    // the top or bottom counts too.
    const Rect inside = area.Intersected({0, 0, client.cx, client.cy});
    // The tip shows what the window edge cuts off, and only that.
    if (!inside.IsEmpty() && inside != area)
        ShowTip();
}

void CMyTreeCtrl::EndHover()
{
    m_mouseOverTip = false;
    if (m_tip->isVisible()) {
        m_tip->hide();
        ++m_tipGeneration;
    }
    if (!m_hot)
        return;
    InvalidateItem(m_hot);
    m_hot = nullptr;
    viewport()->setCursor(Qt::ArrowCursor);
}

// Finds the hover again from the real pointer position, for when rows have moved under a resting
// mouse, as after Layout.
void CMyTreeCtrl::UpdateHoverAtCursor()
{
    if (!isVisible())
        return;
    UpdateHover(viewport()->mapFromGlobal(QCursor::pos()));
}

// Needs m_hot to be set, which UpdateHover does before the call.
void CMyTreeCtrl::ShowTip()
{
    const TreeItem& item = *m_hot;
    // The same area DrawItem fills for a selected row, so the tip lies exactly over it. With the
    // text at 28 the area starts at 25, and the text offset inside the tip is 3.
    const Rect area{item.m_textRect.left - 3, item.m_row.top, item.m_selection.right,
                    item.m_row.bottom};
    const Rect client = ContentToClient(area);
    const QRect global(viewport()->mapToGlobal(QPoint(client.left, client.top)),
                       QSize(client.Width(), client.Height()));
    const QPoint textOffset(item.m_textRect.left - area.left, item.m_textRect.top - area.top);
    ++m_tipGeneration;
    m_tip->ShowTip(global, item.m_measured, m_wrap ? &item.m_lines : nullptr, textOffset, m_font);
}

void CMyTreeCtrl::OnTipLeft(int generation)
{
    // A tip hidden or replaced in the meantime has an older number, and its notice must not
    // disturb the present hover.
    if (generation != m_tipGeneration)
        return;
    m_mouseOverTip = false;
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        UpdateHoverAtCursor();
}

void CMyTreeCtrl::wheelEvent(QWheelEvent* event)
{
    // ApplyScrollBars switches the policies between on and off, so they tell which bars are
    // showing. Vertical is preferred; Shift picks the horizontal bar when both are there. With
    // neither, the event is ignored and can go on to the parent.
    const bool horizontalBar = horizontalScrollBar()->maximum() > 0 &&
                               horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    const bool verticalBar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    QScrollBar* bar = nullptr;
    if (verticalBar && (!horizontalBar || !(event->modifiers() & Qt::ShiftModifier)))
        bar = verticalScrollBar();
    else if (horizontalBar)
        bar = horizontalScrollBar();
    if (!bar) {
        event->ignore();
        return;
    }
    const QPoint angle = event->angleDelta();
    const int notches = TakeWheelDelta(angle.y() != 0 ? angle.y() : angle.x());
    event->accept();
    if (notches == 0)
        return;
    const int lines = QApplication::wheelScrollLines();
    // With 3 lines a notch moves 45 pixels, but never more than a page step, so a small window
    // does not skip rows. A line count of zero or less scrolls by the page step. A positive notch
    // lowers the value, and setValue keeps it in range.
    int step = lines > 0 ? lines * kWheelStep : bar->pageStep();
    step = std::min(step, bar->pageStep());
    bar->setValue(bar->value() - notches * step);
}

int CMyTreeCtrl::TakeWheelDelta(int angleDelta)
{
    // Touchpads send parts of a notch: they add up to whole ones.
    m_wheelDelta += angleDelta;
    // The division truncates towards zero and the rest keeps its sign. Three deltas of 50 give 0,
    // 0 and then 1 with 30 left over; a single -150 gives -1 and leaves -30.
    const int notches = m_wheelDelta / kNotch;
    m_wheelDelta -= notches * kNotch;
    return notches;
}

void CMyTreeCtrl::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The selection has other colours with the focus than without it, so its row is repainted on
    // both changes.
    InvalidateItem(m_selected);
}

void CMyTreeCtrl::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    InvalidateItem(m_selected);
    EndHover();
}

void CMyTreeCtrl::hideEvent(QHideEvent* event)
{
    QAbstractScrollArea::hideEvent(event);
    EndHover();
}

void CMyTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    // Sent before the key is handled, and for keys the tree does not use as well. HandleKey reads
    // m_selected afterwards, so it starts from whatever selection the receiver leaves.
    SendNotify(TreeKeyDown, TreeByUnknown, nullptr, nullptr, event->key(), event->modifiers());
    if (HandleKey(event->key(), event->modifiers()))
        event->accept();
    else
        event->ignore();
}

// Returns true for a key that belongs to the tree even when nothing moves, such as Up on the first
// row, so that it does not travel on to the parent.
bool CMyTreeCtrl::HandleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        // The keyboard's context-menu request besides the menu key.
        const QPoint centre = viewport()->rect().center();
        SendContextMenu(centre, viewport()->mapToGlobal(centre), false);
        return true;
    }
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    TreeItem* selected = m_selected;
    // Also -1 for a selected item inside a collapsed parent, as the layout marks hidden items so.
    // The arrows up and down and the page keys then find no target, while Home and End still work.
    const int index = selected ? selected->m_visibleIndex : -1;
    const int count = static_cast<int>(m_visible.size());
    TreeItem* first = count > 0 ? m_visible.front() : nullptr;
    TreeItem* last = count > 0 ? m_visible.back() : nullptr;
    TreeItem* target = nullptr;
    switch (key) {
    case Qt::Key_Up:
        target = !selected   ? last
                 : index > 0 ? m_visible[static_cast<std::size_t>(index - 1)]
                             : nullptr;
        break;
    case Qt::Key_Down:
        target = !selected                         ? first
                 : index >= 0 && index + 1 < count ? m_visible[static_cast<std::size_t>(index + 1)]
                                                   : nullptr;
        break;
    case Qt::Key_PageUp:
        target = !selected ? last : PageUpTarget();
        break;
    case Qt::Key_PageDown:
        target = !selected ? first : PageDownTarget();
        break;
    case Qt::Key_Home:
        target = first;
        break;
    case Qt::Key_End:
        target = last;
        break;
    // Left closes an open item first and goes to the parent on the next press; Right opens first
    // and then enters the first child.
    case Qt::Key_Left:
        if (!selected)
            target = last;
        else if (selected->HasChildren() && !selected->m_collapsed)
            Expand(selected, TreeCollapse);
        else
            target = selected->GetParent();
        break;
    case Qt::Key_Right:
        if (!selected)
            target = first;
        else if (selected->HasChildren() && selected->m_collapsed)
            Expand(selected, TreeExpand);
        else if (selected->HasChildren())
            target = selected->GetFirstChild();
        break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // Only the numeric pad's keys open and close.
        if (!(modifiers & Qt::KeypadModifier))
            return false;
        if (selected && selected->HasChildren())
            Expand(selected, key == Qt::Key_Plus ? TreeExpand : TreeCollapse);
        return true;
    default:
        return false;
    }
    if (target)
        SelectItem(target, TreeByKeyboard);
    return true;
}

// Needs a selection. Starts one row up, so the key moves even past a row taller than the window,
// then climbs while the span down to the selected row's bottom still fits. With rows of 20, a
// height of 100 and row 10 selected (200 to 220), it stops at row 6, whose top is 120.
TreeItem* CMyTreeCtrl::PageUpTarget() const
{
    const int index = m_selected->m_visibleIndex;
    if (index <= 0)
        return nullptr;
    const int height = GetClientSize().cy;
    const int bottom = m_selected->m_row.bottom;
    int target = index - 1;
    while (target > 0 &&
           bottom - m_visible[static_cast<std::size_t>(target - 1)]->m_row.top <= height)
        --target;
    return m_visible[static_cast<std::size_t>(target)];
}

// The mirror of PageUpTarget, measured from the selected row's top: in the same example it goes
// from row 10 to row 14, whose bottom is 300.
TreeItem* CMyTreeCtrl::PageDownTarget() const
{
    const int index = m_selected->m_visibleIndex;
    const int count = static_cast<int>(m_visible.size());
    if (index < 0 || index + 1 >= count)
        return nullptr;
    const int height = GetClientSize().cy;
    const int top = m_selected->m_row.top;
    int target = index + 1;
    while (target + 1 < count &&
           m_visible[static_cast<std::size_t>(target + 1)]->m_row.bottom - top <= height)
        ++target;
    return m_visible[static_cast<std::size_t>(target)];
}
