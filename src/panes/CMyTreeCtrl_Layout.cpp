// SPDX-License-Identifier: GPL-3.0-or-later
// The tree control's layout: rows of even height, wrapped texts, the scroll bars, the fonts and
// the style's expand buttons.
#include "CMyTreeCtrl.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>

namespace {

constexpr int kLeftMargin = 3;
constexpr int kTextInsetLeft = 5;
constexpr int kTextInsetRight = 2;
constexpr int kIndentBeyondButton = 10;

} // namespace

void CMyTreeCtrl::UpdateFonts()
{
    // The font item views use (unless one was set for the tree), without kerning, and
    // without shaping where the script needs none: a tree of thousands of titles is measured
    // fast, character by character, and the same widths serve the measurement and drawing.
    m_font = testAttribute(Qt::WA_SetFont) ? font() : QApplication::font("QAbstractItemView");
    m_font.setStyleStrategy(QFont::PreferNoShaping);
    m_font.setKerning(false);
    m_hotFont = m_font;
    m_hotFont.setUnderline(true);
    m_measure = std::make_unique<TextMeasure>(m_font);
    m_fontHeight = m_measure->Height();
    for (TreeItem* item = GetFirstItem(); item;) {
        item->m_measuredValid = false;
        // Depth first through every item, expanded or not.
        if (item->HasChildren()) {
            item = item->GetFirstChild();
            continue;
        }
        while (item && !item->GetNextSibling())
            item = item->GetParent();
        if (item)
            item = item->GetNextSibling();
    }
}

void CMyTreeCtrl::UpdateButtonGlyphs()
{
    // The style's branch indicator is the themed button; where the style draws nothing for
    // it, the classic box is drawn instead.
    m_themedButtons = true;
    for (int open = 0; open < 2; ++open) {
        QImage glyph(m_buttonSize.ToQSize(), QImage::Format_ARGB32_Premultiplied);
        glyph.fill(Qt::transparent);
        QStyleOption option;
        option.initFrom(this);
        option.rect = QRect(QPoint(0, 0), m_buttonSize.ToQSize());
        option.state = QStyle::State_Children | QStyle::State_Enabled;
        if (open)
            option.state |= QStyle::State_Open;
        {
            QPainter dc(&glyph);
            style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &dc, this);
        }
        bool drawn = false;
        for (int y = 0; y < glyph.height() && !drawn; ++y) {
            for (int x = 0; x < glyph.width() && !drawn; ++x)
                drawn = qAlpha(glyph.pixel(x, y)) != 0;
        }
        m_themedButtons = m_themedButtons && drawn;
        m_buttonGlyphs[open] = glyph;
    }
}

Size CMyTreeCtrl::GetFullSize() const
{
    const QSize size = contentsRect().size();
    return {std::max(size.width(), 0), std::max(size.height(), 0)};
}

void CMyTreeCtrl::Layout()
{
    if (m_inLayout)
        return;
    m_inLayout = true;
    const Size full = GetFullSize();
    m_laidOutSize = full;
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    Size client = full;
    bool horizontal = false;
    bool vertical = false;
    int height = LayoutWalk(client.cx);
    for (;;) {
        // The horizontal bar is decided once; a vertical bar narrows the client, and wrapped
        // rows depend on the width, so the walk is repeated for it.
        if (!horizontal && m_content.cx > client.cx) {
            horizontal = true;
            client.cy = std::max(client.cy - barHeight, 0);
        }
        if (height > client.cy && !vertical) {
            vertical = true;
            client.cx = std::max(client.cx - barWidth, 0);
            height = LayoutWalk(client.cx);
            continue;
        }
        break;
    }
    m_content.cy = height;
    ApplyScrollBars(horizontal, vertical, client);
    m_inLayout = false;
    EndHover();
    UpdateHoverAtCursor();
    viewport()->update();
}

int CMyTreeCtrl::LayoutWalk(int clientWidth)
{
    m_visible.clear();
    m_content.cx = 0;
    const int textOffset = std::max(0, (m_itemHeight - m_fontHeight) / 2);
    int y = 0;
    // Depth first in display order; hidden items are marked as they are passed.
    struct Level
    {
        TreeItem* item;
        int depth;
        bool visible;
    };
    std::vector<Level> pending;
    for (auto it = m_root.m_children.rbegin(); it != m_root.m_children.rend(); ++it)
        pending.push_back({&*it, 1, true});
    while (!pending.empty()) {
        const Level level = pending.back();
        pending.pop_back();
        TreeItem& item = *level.item;
        if (level.visible) {
            if (!item.m_measuredValid) {
                item.m_measured = WrappedText(item.m_text, *m_measure);
                item.m_measuredValid = true;
            }
            y = LayoutItem(item, level.depth, y, clientWidth, textOffset);
        } else {
            item.m_visibleIndex = -1;
        }
        const bool childrenVisible = level.visible && !item.m_collapsed;
        for (auto it = item.m_children.rbegin(); it != item.m_children.rend(); ++it)
            pending.push_back({&*it, level.depth + 1, childrenVisible});
    }
    return y;
}

int CMyTreeCtrl::LayoutItem(TreeItem& item, int depth, int y, int clientWidth, int textOffset)
{
    item.m_visibleIndex = static_cast<int>(m_visible.size());
    m_visible.push_back(&item);
    const int indent = m_buttonSize.cx + kIndentBeyondButton;
    int base = kLeftMargin + indent * (depth - 1);
    if (depth > 1 && !m_linesAtRoot)
        base -= indent;
    const bool buttonColumn = depth > 1 || m_linesAtRoot;
    int textLeft = buttonColumn ? base + indent : base;
    const int textTop = y + textOffset;
    const int buttonTop = y + (m_itemHeight - m_buttonSize.cy + 1) / 2;
    item.m_button = {base + 4, buttonTop, base + 4 + m_buttonSize.cx, buttonTop + m_buttonSize.cy};
    item.m_buttonCentre = {item.m_button.left + m_buttonSize.cx / 2,
                           item.m_button.top + m_buttonSize.cy / 2};
    item.m_connectorEnd = base + indent;

    if (m_images && item.m_image >= 0) {
        const QSize icon = m_images->iconSize;
        item.m_imageRect = {textLeft, y + (m_itemHeight - icon.height()) / 2,
                            textLeft + icon.width(),
                            y + (m_itemHeight - icon.height()) / 2 + icon.height()};
        textLeft += icon.width();
    } else {
        item.m_imageRect = {};
    }
    textLeft += kTextInsetLeft;
    int textRight = textLeft + kTextInsetRight;
    int textBottom = 0;
    item.m_lines.clear();
    if (!item.m_text.isEmpty()) {
        textRight = std::max(textRight, clientWidth - kTextInsetRight);
        if (m_wrap) {
            item.m_lines = item.m_measured.Wrap(textRight - textLeft, *m_measure);
            const int widest = WrappedText::WidestLine(item.m_lines);
            // One line ends with its text; several keep the width they were wrapped in,
            // unless a word too long for it reaches further.
            textRight = item.m_lines.size() == 1 ? textLeft + widest
                                                 : std::max(textRight, textLeft + widest);
            textBottom = textTop + static_cast<int>(item.m_lines.size()) * m_fontHeight;
        } else {
            textRight = textLeft + item.m_measured.GetNaturalWidth();
            textBottom = textTop + m_fontHeight;
        }
    } else {
        textBottom = y + m_itemHeight - 2;
    }
    int rowBottom = std::max(textBottom + 2, y + m_itemHeight);
    rowBottom += rowBottom & 1;
    item.m_textRect = {textLeft, textTop, textRight, textBottom};
    item.m_selection = {textLeft - kTextInsetLeft, y, textRight + kTextInsetRight, rowBottom};
    item.m_row = {0, y, item.m_selection.right, rowBottom};
    m_content.cx = std::max(m_content.cx, item.m_selection.right);
    return rowBottom;
}

void CMyTreeCtrl::ApplyScrollBars(bool horizontal, bool vertical, Size client)
{
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_clientSize = client;
    m_content.cx = std::max(m_content.cx, client.cx);
    m_content.cy = std::max(m_content.cy, client.cy);
    QScrollBar* bars[2] = {horizontalScrollBar(), verticalScrollBar()};
    const int pages[2] = {client.cx * 3 / 4, client.cy * 3 / 4};
    const int ranges[2] = {m_content.cx - client.cx, m_content.cy - client.cy};
    for (int i = 0; i < 2; ++i) {
        bars[i]->setPageStep(std::max(pages[i], 1));
        // Setting the range clamps the position.
        bars[i]->setRange(0, std::max(ranges[i], 0));
    }
}
