// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnails pane's painting: pictures or blank outlines, frames, shadows, selection and
// page-number plates.
#include "CThumbnailsView.h"
#include "DrawingFunctions.h"
#include "SystemColors.h"

#include <QPainter>

namespace {

constexpr int kCornerSize = 15; // the folded corner of a page without its picture
constexpr int kShadowInset = 3;
constexpr int kSelectionOutlines = 3;

Rect Inflated(const Rect& rect, int by)
{
    return {rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

void FillRect(QPainter& dc, const Rect& rect, ColorRef colour)
{
    dc.fillRect(rect.ToQRect(), ToQColor(colour));
}

/// The outline of a page without its picture: one pixel outside box, with the folded corner
/// at its top-left, whose square starts one pixel above and left of the box.
void DrawBlankPage(QPainter& dc, const Rect& box, ColorRef window, ColorRef frame)
{
    FillRect(dc, box, window);
    const Rect outline = Inflated(box, 1);
    const int last = kCornerSize - 1;
    dc.setPen(ToQColor(frame));
    // The fold: from the square's bottom-left corner to its top-right one, down its right side
    // and back along its bottom.
    const QPoint bottomLeft(outline.left, outline.top + last);
    const QPoint topRight(outline.left + last, outline.top);
    const QPoint bottomRight(outline.left + last, outline.top + last);
    dc.drawLine(bottomLeft, topRight);
    dc.drawLine(topRight, bottomRight);
    dc.drawLine(bottomRight, bottomLeft);
    // The outline without the square.
    const QColor c = ToQColor(frame);
    dc.fillRect(outline.left + kCornerSize, outline.top, outline.Width() - kCornerSize, 1, c);
    dc.fillRect(outline.left, outline.top + kCornerSize, 1, outline.Height() - kCornerSize, c);
    dc.fillRect(outline.right - 1, outline.top, 1, outline.Height(), c);
    dc.fillRect(outline.left, outline.bottom - 1, outline.Width(), 1, c);
}

} // namespace

void CThumbnailsView::OnDraw(QPainter& target, const Rect& clip)
{
    m_offscreen.Paint(target, clip, [&](QPainter& dc) {
        const Point scroll = GetScrollPosition();
        dc.save();
        dc.fillRect(clip.ToQRect(), GetSystemQColor(SystemColor::Window));
        dc.translate(-scroll.x, -scroll.y);
        const Rect area = clip.Translated(scroll.x, scroll.y);
        const bool focused = hasFocus();
        // Rows go down the page order: drawing starts at the first row that meets the area.
        for (int page = FirstCellBelow(Cells(), area.top); page < GetPageCount(); ++page) {
            const Entry& entry = GetEntry(page);
            if (entry.cell.top >= area.bottom)
                break;
            if (entry.cell.bottom <= area.top)
                continue;
            // Each cell paints only inside itself.
            dc.save();
            dc.setClipRect(area.Intersected(entry.cell).ToQRect());
            DrawEntry(dc, entry, page, focused);
            dc.restore();
        }
        dc.restore();
    });
}

void CThumbnailsView::DrawEntry(QPainter& dc, const Entry& entry, int page, bool focused) const
{
    const ColorRef window = GetSystemColor(SystemColor::Window);
    const ColorRef frame = GetSystemColor(SystemColor::WindowFrame);
    const ColorRef face = GetSystemColor(SystemColor::ButtonFace);
    const ColorRef highlight = GetSystemColor(SystemColor::Highlight);
    const bool selected = page == m_selected;
    const Rect& image = entry.image;
    const Rect outline = Inflated(image, 1);

    // The rest of the cell stays the window colour.
    FillRect(dc, entry.cell, window);
    if (entry.picture)
        entry.picture->DrawStretched(dc, {image.left, image.top}, {image.Width(), image.Height()});
    else
        DrawBlankPage(dc, entry.box, window, frame);

    if (selected && focused) {
        for (int i = 1; i <= kSelectionOutlines + 1; ++i)
            FrameRectangle(dc, Inflated(image, i), highlight);
    } else {
        if (entry.picture)
            FrameRectangle(dc, outline, frame);
        if (selected) {
            for (int i = 2; i <= kSelectionOutlines + 1; ++i)
                FrameRectangle(dc, Inflated(image, i), face);
        }
        const QColor shadow = GetSystemQColor(SystemColor::ButtonShadow);
        dc.fillRect(outline.left + kShadowInset, outline.bottom, outline.Width() - kShadowInset + 1,
                    1, shadow);
        dc.fillRect(outline.right, outline.top + kShadowInset, 1, outline.Height() - kShadowInset,
                    shadow);
    }

    const bool current = page == m_current;
    const Rect& label = entry.label;
    FrameRectangle(dc, label, frame);
    FillRect(dc, Inflated(label, -1), current ? highlight : window);
    dc.setFont(m_labelFont);
    dc.setPen(ToQColor(current ? window : frame));
    dc.drawText(label.ToQRect(), Qt::AlignCenter | Qt::TextSingleLine, QString::number(page + 1));
    if (selected) {
        Rect around = Inflated(label, 1);
        for (int i = 0; i < kSelectionOutlines; ++i) {
            FrameRectangle(dc, around, focused ? highlight : face);
            // Without the focus only the first plate frame grows upwards: the picture's
            // shadow lies just above.
            around = focused
                         ? Inflated(around, 1)
                         : Rect{around.left - 1, around.top, around.right + 1, around.bottom + 1};
        }
    }
}
