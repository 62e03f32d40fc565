// SPDX-License-Identifier: GPL-3.0-or-later
// The tree control's painting: rows, selection, images, connector lines and expand buttons.
#include "CMyTreeCtrl.h"
#include "DrawingFunctions.h"
#include "SystemColors.h"

#include <QPaintEvent>
#include <QPainter>

// Paints the exposed rectangle into an off-screen buffer and copies it to the viewport, or paints
// the viewport directly when the buffer cannot be created. Rows are kept in content coordinates,
// so the painter is shifted by the scroll position, and for the buffer also by the clip's corner.
// DrawItem then paints each row that reaches into the clip from the geometry the layout stored in
// the item, with DrawLines and DrawButton for the branch column. InvalidateItem is the way to ask
// for one row to be painted again.
void CMyTreeCtrl::paintEvent(QPaintEvent* event)
{
    const Rect clip = Rect::FromQRect(event->rect());
    if (clip.IsEmpty())
        return;
    QPainter target(viewport());
    const bool offscreen = m_offscreen.Create({clip.Width(), clip.Height()}, devicePixelRatioF());
    QPainter& dc = offscreen ? static_cast<QPainter&>(m_offscreen) : target;
    const Point scroll = GetScrollPosition();
    dc.save();
    if (offscreen)
        dc.translate(-clip.left, -clip.top);
    // Everything not covered by a row, and the rows themselves to the full content width,
    // is the window colour.
    dc.fillRect(clip.ToQRect(), GetSystemQColor(SystemColor::Window));
    dc.translate(-scroll.x, -scroll.y);
    const Rect content = clip.Translated(scroll.x, scroll.y);
    // Rows lie top to bottom without gaps, so their bottoms ascend and can be searched by halves.
    // With rows of 20 and a content top of 40, row 1 ends at 40 and is passed over; row 2 is the
    // first drawn.
    auto it = std::upper_bound(m_visible.begin(), m_visible.end(), content.top,
                               [](int y, const TreeItem* item) { return y < item->m_row.bottom; });
    const bool focused = hasFocus();
    for (; it != m_visible.end() && (*it)->m_row.top < content.bottom; ++it)
        DrawItem(dc, **it, focused);
    dc.restore();
    if (offscreen) {
        m_offscreen.Release();
        m_offscreen.CopyTo(target, {clip.left, clip.top});
    }
}

void CMyTreeCtrl::DrawItem(QPainter& dc, const TreeItem& item, bool focused) const
{
    const bool selected = &item == m_selected;
    dc.setFont(&item == m_hot ? m_hotFont : m_font);
    // For an item both hot and selected the selection's text colour wins below, but the underlined
    // font stays.
    QColor text = GetSystemQColor(&item == m_hot ? SystemColor::HotLight : SystemColor::WindowText);
    if (selected) {
        const Rect area{item.m_textRect.left - 3, item.m_row.top, item.m_selection.right,
                        item.m_row.bottom};
        dc.fillRect(area.ToQRect(),
                    GetSystemQColor(focused ? SystemColor::Highlight : SystemColor::ButtonFace));
        const SystemColor textColour =
            focused ? SystemColor::HighlightText : SystemColor::WindowText;
        text = GetSystemQColor(textColour);
        if (focused)
            DrawDottedRect(dc, area, GetSystemColor(textColour));
    }
    dc.setPen(text);
    item.m_measured.Draw(dc, item.m_textRect.left, item.m_textRect.top,
                         m_wrap ? &item.m_lines : nullptr);

    // The layout reserves the image's place by m_image alone. An item without one has an empty
    // rectangle, so its selected image is not drawn either.
    const int image = selected ? item.m_selectedImage : item.m_image;
    if (m_images && image >= 0 && image < static_cast<int>(m_images->images.size()) &&
        !item.m_imageRect.IsEmpty())
        dc.drawImage(item.m_imageRect.left, item.m_imageRect.top,
                     m_images->images[static_cast<std::size_t>(image)]);

    // Top-level items have a column for lines and buttons only with m_linesAtRoot, the same
    // condition LayoutItem uses for the indent.
    const bool atRoot = item.m_parent == &m_root;
    if (m_hasLines && (!atRoot || m_linesAtRoot))
        DrawLines(dc, item);
    if (m_hasButtons && item.HasChildren() && (!atRoot || m_linesAtRoot))
        DrawButton(dc, item);
}

// Each row draws only its own stretch of the vertical lines, from its top to its bottom; the
// stretches of neighbouring rows join into one line.
void CMyTreeCtrl::DrawLines(QPainter& dc, const TreeItem& item) const
{
    const ColorRef colour = GetSystemColor(SystemColor::ButtonShadow);
    const Point centre = item.m_buttonCentre;
    const Rect& row = item.m_row;
    if (&item != GetFirstItem())
        DrawDottedLine(dc, {centre.x, row.top}, centre, colour);
    if (item.GetNextSibling())
        DrawDottedLine(dc, centre, {centre.x, row.bottom}, colour);
    DrawDottedLine(dc, centre, {item.m_connectorEnd, centre.y}, colour);
    // An open item starts the line down to its children in their column, which the first child's
    // row carries on from its top.
    if (!item.m_collapsed && item.HasChildren()) {
        const int x = item.m_children.front().m_buttonCentre.x;
        DrawDottedLine(dc, {x, centre.y}, {x, row.bottom}, colour);
    }
    // An ancestor with a later sibling has a line running down to it, which must pass through this
    // row too.
    for (const TreeItem* ancestor = item.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor->GetNextSibling())
            DrawDottedLine(dc, {ancestor->m_buttonCentre.x, row.top},
                           {ancestor->m_buttonCentre.x, row.bottom}, colour);
    }
}

void CMyTreeCtrl::DrawButton(QPainter& dc, const TreeItem& item) const
{
    const Rect& box = item.m_button;
    // The button covers the lines through it.
    dc.fillRect(box.ToQRect(), GetSystemQColor(SystemColor::Window));
    if (m_themedButtons) {
        dc.drawImage(box.left, box.top, m_buttonGlyphs[item.m_collapsed ? 0 : 1]);
        return;
    }
    FrameRectangle(dc, box, GetSystemColor(SystemColor::ButtonShadow));
    const Point centre = item.m_buttonCentre;
    const QColor black(Qt::black);
    // The bar keeps 2 pixels clear of each edge: in a box 9 wide it is 5 long. Alone it makes the
    // minus of an open item; the upright bar turns it into a plus.
    dc.fillRect(box.left + 2, centre.y, box.Width() - 4, 1, black);
    if (item.m_collapsed)
        dc.fillRect(centre.x, box.top + 2, 1, box.Height() - 4, black);
}

void CMyTreeCtrl::InvalidateItem(const TreeItem* item)
{
    // Hidden items have index -1 and stale rectangles, and callers pass m_hot and m_selected
    // without checking for null.
    if (!item || item->m_visibleIndex < 0)
        return;
    const Rect row = ContentToClient(item->m_row);
    viewport()->update(QRect(0, row.top, viewport()->width(), row.Height()));
}
