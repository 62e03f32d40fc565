// SPDX-License-Identifier: GPL-3.0-or-later
// Painting one page cell of the page view.
#include "PagePainter.h"

#include "CDIB.h"
#include "DevicePixels.h"
#include "DrawingFunctions.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace {

constexpr int kPlaceholderWidth = 15;
constexpr int kPlaceholderHeight = 24;

void Fill(QPainter& dc, const Rect& rect, ColorRef colour)
{
    if (!rect.IsEmpty())
        dc.fillRect(rect.ToQRect(), ToQColor(colour));
}

/// An hourglass: a page that is on its way; sharp at ratio device pixels per logical pixel.
QImage MakePlaceholder(double ratio)
{
    const Size size = DeviceSize({kPlaceholderWidth, kPlaceholderHeight}, ratio);
    QImage image(size.cx, size.cy, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter dc(&image);
    const QColor frame(96, 96, 96);
    const QColor sand(200, 160, 64);
    // Top and bottom bars.
    dc.fillRect(1, 0, 13, 2, frame);
    dc.fillRect(1, 22, 13, 2, frame);
    // The glass.
    const QPolygon upper({QPoint(3, 2), QPoint(12, 2), QPoint(8, 11), QPoint(7, 11)});
    const QPolygon lower({QPoint(7, 12), QPoint(8, 12), QPoint(12, 22), QPoint(3, 22)});
    dc.setPen(Qt::NoPen);
    dc.setBrush(QColor(236, 236, 236));
    dc.drawPolygon(upper);
    dc.drawPolygon(lower);
    // Sand running from the upper bulb into the lower one.
    dc.setBrush(sand);
    dc.drawPolygon(QPolygon({QPoint(5, 6), QPoint(10, 6), QPoint(8, 10), QPoint(7, 10)}));
    dc.drawPolygon(QPolygon({QPoint(7, 17), QPoint(8, 17), QPoint(11, 21), QPoint(4, 21)}));
    dc.fillRect(7, 11, 1, 6, sand);
    dc.setPen(frame);
    dc.setBrush(Qt::NoBrush);
    dc.drawPolyline(QPolygon({QPoint(3, 2), QPoint(7, 11), QPoint(3, 21)}));
    dc.drawPolyline(QPolygon({QPoint(11, 2), QPoint(7, 11), QPoint(11, 21)}));
    return image;
}

/// The part of the image rectangle in part, from a bitmap of the image's size in device
/// pixels, drawn device pixel for device pixel: its top-left corner on the device pixel
/// nearest to the image's, as the frame's fills are placed.
void DrawSharp(QPainter& dc, const CDIB& bitmap, const Rect& image, const Rect& part)
{
    const QTransform toDevice = dc.transform();
    if (dc.deviceTransform() != toDevice || toDevice.type() > QTransform::TxScale) {
        // A painter that maps to its device by itself (a window painted directly): it is
        // left to map the bitmap onto the image.
        bitmap.DrawStretched(dc, {image.left, image.top}, {image.Width(), image.Height()});
        return;
    }
    auto device = [&toDevice](int x, int y) { return toDevice.map(QPointF(x, y)).toPoint(); };
    const QPoint origin = device(image.left, image.top);
    const QPoint topLeft = device(part.left, part.top);
    const QPoint bottomRight = device(part.right, part.bottom);
    const Rect source = Rect{topLeft.x() - origin.x(), topLeft.y() - origin.y(),
                             bottomRight.x() - origin.x(), bottomRight.y() - origin.y()}
                            .Intersected({0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
    if (source.IsEmpty())
        return;
    dc.save();
    dc.resetTransform();
    bitmap.BitBlt(dc, {origin.x() + source.left, origin.y() + source.top}, source);
    dc.restore();
}

} // namespace

const QImage& PlaceholderImage(double ratio)
{
    // Windows of one ratio follow each other; another ratio makes the image again.
    static QImage image;
    if (image.isNull() || image.devicePixelRatio() != ratio)
        image = MakePlaceholder(ratio);
    return image;
}

void PaintPageCell(QPainter& dc, const Rect& clipBox, const PageCellPaint& page)
{
    const Rect clip = clipBox.Intersected(page.cell);
    if (clip.IsEmpty())
        return;
    const Size size = page.displaySize;
    if (size.cx <= 0 || size.cy <= 0) {
        Fill(dc, clip, page.colors.background);
        return;
    }

    dc.save();
    dc.setClipRect(clip.ToQRect(), Qt::IntersectClip);

    // The image.
    const Rect image{page.imageOrigin.x, page.imageOrigin.y, page.imageOrigin.x + size.cx,
                     page.imageOrigin.y + size.cy};
    const Size sharp = DeviceSize(size, page.ratio);
    if (page.bitmap && page.bitmap->GetWidth() == sharp.cx &&
        page.bitmap->GetHeight() == sharp.cy) {
        const Rect part = clip.Intersected(image);
        if (!part.IsEmpty())
            DrawSharp(dc, *page.bitmap, image, part);
    } else if (page.bitmap) {
        // The old rendering at the new size, until the right one arrives.
        page.bitmap->DrawStretched(dc, page.imageOrigin, size);
    } else {
        Fill(dc, image, page.colors.window);
        if (!page.bitmapArrived && size.cx >= kPlaceholderWidth && size.cy >= kPlaceholderHeight) {
            dc.drawImage(QPoint(image.left + (size.cx - kPlaceholderWidth) / 2,
                                image.top + (size.cy - kPlaceholderHeight) / 2),
                         PlaceholderImage(page.ratio));
        } else if (page.bitmapArrived && !page.failedText.isEmpty()) {
            // A damaged page must not pass for a blank one.
            dc.setPen(ToQColor(page.colors.text));
            dc.drawText(page.cell.ToQRect(), Qt::AlignCenter | Qt::TextWordWrap, page.failedText);
        }
    }

    // Frame lines.
    Rect outer = image;
    for (int i = 0; i < page.border; ++i) {
        outer = {outer.left - 1, outer.top - 1, outer.right + 1, outer.bottom + 1};
        FrameRectangle(dc, outer, page.colors.frame);
    }

    // The drop shadow, offset by its width plus one pixel down and right.
    const int s = page.shadow;
    if (s > 0) {
        const int l = outer.left;
        const int t = outer.top;
        const int r = outer.right;
        const int b = outer.bottom;
        Fill(dc, {l, b, l + s + 1, b + s}, page.colors.background);
        Fill(dc, {r, t, r + s, t + s + 1}, page.colors.background);
        Fill(dc, {l + s + 1, b, r + s, b + s}, page.colors.shadow);
        Fill(dc, {r, t + s + 1, r + s, b + s}, page.colors.shadow);
        outer.right += s;
        outer.bottom += s;
    }

    // The background of the cell around all that: the bands above and below it, and left and
    // right of it.
    const Rect& cell = page.cell;
    const int top = std::clamp(outer.top, cell.top, cell.bottom);
    const int bottom = std::clamp(outer.bottom, top, cell.bottom);
    const Rect bands[] = {
        {cell.left, cell.top, cell.right, top},
        {cell.left, bottom, cell.right, cell.bottom},
        {cell.left, top, std::clamp(outer.left, cell.left, cell.right), bottom},
        {std::clamp(outer.right, cell.left, cell.right), top, cell.right, bottom}};
    for (const Rect& band : bands)
        Fill(dc, band.Intersected(clip), page.colors.background);
    dc.restore();
}
