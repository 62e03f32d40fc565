// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the page view's selections.
#include "SelectionPainter.h"

#include "DrawingFunctions.h"

#include <QPainter>
#include <QRegion>

void InvertRects(QPainter& dc, std::span<const Rect> rects, const Rect& clip)
{
    // The zones of real text layers overlap at times; inverting each of them would turn the
    // overlaps back, so their union is inverted once.
    QRegion area;
    for (const Rect& rect : rects) {
        const Rect part = rect.Intersected(clip);
        if (!part.IsEmpty())
            area += part.ToQRect();
    }
    if (area.isEmpty())
        return;
    dc.save();
    dc.setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QRect& part : area)
        dc.fillRect(part, Qt::black);
    dc.restore();
}

void DrawRectSelection(QPainter& dc, const Rect& rect)
{
    InvertFrame(dc, {rect.left, rect.top, rect.right + 1, rect.bottom + 1});
}
