// SPDX-License-Identifier: GPL-3.0-or-later
// One page placed on a sheet and drawn: the print job's sheets and the print dialog's preview.
#pragma once

#include "CDIB.h"
#include "Geometry.h"

#include <QImage>
#include <memory>
#include <optional>

class DecodedPage;
class QPainter;
struct DisplaySettings;
struct PrintSettings;

/// Places page into target (device pixels of dc) as PlacePage says and draws it, clipped to
/// target. rotation is the view's (added to the page's own orientation), mode the display
/// mode; crop (page coordinates, unrotated, y from the bottom) prints only that part, and
/// without one clip content prints the page's content bounds. display is the application's
/// tone settings, applied only when the settings' "adjust printing" is on.
///
/// At target resolution (the preview) the library renders the visible part of the image at
/// its size on the device and it is drawn 1:1. Otherwise (printing) the region is rendered at
/// the page's full resolution and stretched by the device; masks are reduced to 1 or 4 bits
/// when that is smaller and reach the device as 1- or 8-bit images, so the print data stays
/// small. Draws nothing for a page without pixels or a placement that leaves nothing to draw.
/// Any thread whose painter it is.
void PrintPage(QPainter& dc, const DecodedPage& page, int rotation, int mode, const Rect& target,
               double ppmmX, double ppmmY, const PrintSettings& settings,
               const DisplaySettings& display, const std::optional<Rect>& crop,
               bool atTargetResolution);

/// A page made ready for a sheet by PreparePage: its bitmap (none when nothing is drawn), its
/// top-left on the device, the size it is stretched to (unless drawn 1:1) and the target it is
/// clipped to.
struct PreparedPage
{
    std::unique_ptr<CDIB> bitmap;
    Point at;
    Size size;
    Rect clip;
    bool oneToOne = false;
};

/// The placing and rendering part of PrintPage, which may run on another thread than the
/// painter's; DrawPreparedPage is the drawing part.
PreparedPage PreparePage(const DecodedPage& page, int rotation, int mode, const Rect& target,
                         double ppmmX, double ppmmY, const PrintSettings& settings,
                         const DisplaySettings& display, const std::optional<Rect>& crop,
                         bool atTargetResolution);
void DrawPreparedPage(QPainter& dc, const PreparedPage& prepared);

/// The bitmap as an image of its own depth, top-down: 1 bit in black and white Mono (colour
/// table black, white), other palette bitmaps Indexed8 with the palette as colour table, 24 bits
/// BGR888. Null without pixels.
QImage DeviceImage(const CDIB& dib);
