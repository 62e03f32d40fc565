// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the page view's selections.
#include "SelectionPainter.h"

#include "DrawingFunctions.h"

#include <QPainter>

void InvertRects(QPainter& dc, std::span<const Rect> rects, const Rect& clip)
{
    dc.save();
    dc.setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const Rect& rect : rects) {
        const Rect part = rect.Intersected(clip);
        if (!part.IsEmpty())
            dc.fillRect(part.ToQRect(), Qt::black);
    }
    dc.restore();
}

void DrawRectSelection(QPainter& dc, const Rect& rect)
{
    InvertFrame(dc, {rect.left, rect.top, rect.right + 1, rect.bottom + 1});
}
