// SPDX-License-Identifier: GPL-3.0-or-later
// Painting one page cell of the page view: the page image, its frame, shadow and background.
#pragma once

#include "Geometry.h"

#include <QString>

class CDIB;
class QImage;
class QPainter;

/// The colours a page cell is painted with.
struct PageColors
{
    ColorRef frame = 0;      // frame lines around the image
    ColorRef shadow = 0;     // the drop shadow
    ColorRef window = 0;     // the image area while there is no bitmap
    ColorRef background = 0; // everything around the pages
    ColorRef text = 0;       // the text on a page that failed
};

/// One page cell as it is painted (document coordinates, logical pixels).
struct PageCellPaint
{
    Point imageOrigin;
    Size displaySize;
    Rect cell;
    const CDIB* bitmap = nullptr; // none, or a bitmap with pixels; its size may differ (stale)
    double ratio = 1.0;           // device pixels per logical pixel: a sharp bitmap has the
                                  // display size in device pixels
    bool bitmapArrived = false;   // a result came for the page, even none
    QString failedText;           // shown on a page whose result was none
    int border = 1;
    int shadow = 3;
    PageColors colors;
};

/// Paints the part clip of the page's cell: the bitmap 1:1 onto device pixels when it has the
/// display size in device pixels (onto a surface whose painter scales by the ratio itself, as
/// COffscreenDC's does), stretched (without smoothing) when it is stale, else a window-coloured
/// area with the placeholder image in its middle while nothing has arrived, or with the failed text
/// centred in the cell once the page failed; then the frame lines, the drop shadow and the
/// background. Nothing outside clip and the cell is touched.
void PaintPageCell(QPainter& dc, const Rect& clip, const PageCellPaint& page);

/// The 15 × 24 image shown in the middle of a page that is not rendered yet, drawn for ratio
/// device pixels per logical pixel (main thread).
const QImage& PlaceholderImage(double ratio = 1.0);
