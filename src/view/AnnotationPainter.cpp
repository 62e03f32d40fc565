// SPDX-License-Identifier: GPL-3.0-or-later
// Painting a link or a user highlight over its page.
#include "AnnotationPainter.h"

#include "DrawingFunctions.h"
#include "SelectionPainter.h"

#include <QPainter>

// Draws one record in two steps: an optional frame along its bounds, then a fill of each area
// clipped to what the frame leaves. Empty bounds draw nothing, and fill type 0 ends the work after
// the frame.
void PaintAnnotation(QPainter& dc, const AnnotationPaint& annotation)
{
    Rect bounds = annotation.bounds;
    if (bounds.IsEmpty())
        return;
    if (annotation.showBorder) {
        if (annotation.showAll || annotation.borderType == 2)
            InvertFrame(dc, bounds);
        else if (annotation.borderType == 1)
            FrameRectangle(dc, bounds, annotation.borderColor);
        // The inset depends on showBorder alone, so the fill shrinks by a pixel even when
        // borderType is 0 and no frame was drawn.
        bounds = {bounds.left + 1, bounds.top + 1, bounds.right - 1, bounds.bottom - 1};
    }
    if (annotation.fillType == 0)
        return;
    for (const Rect& rect : annotation.rects) {
        const Rect part = rect.Intersected(bounds);
        if (part.IsEmpty())
            continue;
        if (annotation.fillType == 1)
            TintRect(dc, part, annotation.fillColor, annotation.transparency);
        else if (annotation.fillType == 2)
            InvertRects(dc, std::span(&part, 1), part);
    }
}
