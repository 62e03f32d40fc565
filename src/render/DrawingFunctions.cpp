// SPDX-License-Identifier: GPL-3.0-or-later
// Small drawing and colour functions shared by the view, the panes, the controls and printing.
#include "DrawingFunctions.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <array>
#include <cstdint>

namespace {

int ClampChannel(double value)
{
    if (!(value > 0))
        return 0;
    return value >= 255 ? 255 : static_cast<int>(value);
}

} // namespace

void FrameRectangle(QPainter& dc, const Rect& rect, ColorRef colour)
{
    const QColor c = ToQColor(colour);
    const int width = rect.Width();
    const int height = rect.Height();
    dc.fillRect(rect.left, rect.top, width, 1, c);
    dc.fillRect(rect.left, rect.bottom - 1, width, 1, c);
    dc.fillRect(rect.left, rect.top, 1, height, c);
    dc.fillRect(rect.right - 1, rect.top, 1, height, c);
}

void InvertFrame(QPainter& dc, const Rect& rect)
{
    const int width = rect.Width();
    const int height = rect.Height();
    if (width <= 0 || height <= 0)
        return;
    dc.save();
    dc.setCompositionMode(QPainter::RasterOp_NotDestination);
    dc.fillRect(rect.left, rect.top, width, 1, Qt::black);
    if (height > 1)
        dc.fillRect(rect.left, rect.bottom - 1, width, 1, Qt::black);
    if (height > 2) {
        dc.fillRect(rect.left, rect.top + 1, 1, height - 2, Qt::black);
        if (width > 1)
            dc.fillRect(rect.right - 1, rect.top + 1, 1, height - 2, Qt::black);
    }
    dc.restore();
}

void DrawDottedLine(QPainter& dc, Point from, Point to, ColorRef colour)
{
    // Each dot is one logical pixel filled, so that it is as large as a frame line's pixel at
    // every device pixel ratio.
    const QColor c = ToQColor(colour);
    if (from.x == to.x) {
        for (int y = from.y; y < to.y; y += 2)
            dc.fillRect(from.x, y, 1, 1, c);
    } else if (from.y == to.y && from.x < to.x) {
        for (int x = from.x; x < to.x; x += 2)
            dc.fillRect(x, from.y, 1, 1, c);
    }
}

void DrawDottedRect(QPainter& dc, const Rect& rect, ColorRef colour)
{
    const int l = rect.left;
    const int t = rect.top;
    const int r = rect.right;
    const int b = rect.bottom;
    // The odd/even shifts keep the dot pattern running on around the corners.
    DrawDottedLine(dc, {l, t}, {r, t}, colour);
    DrawDottedLine(dc, {r - 1, t + (r - l + 1) % 2}, {r - 1, b}, colour);
    DrawDottedLine(dc, {l, t}, {l, b}, colour);
    DrawDottedLine(dc, {l + (b - t + 1) % 2, b - 1}, {r, b - 1}, colour);
}

void DrawDownTriangle(QPainter& dc, const Rect& rect, ColorRef colour)
{
    const QPolygon triangle({QPoint(rect.left, rect.top), QPoint(rect.right, rect.top),
                             QPoint((rect.left + rect.right) / 2, rect.bottom)});
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setPen(QPen(ToQColor(colour), 1, Qt::SolidLine));
    dc.setBrush(ToQColor(colour));
    dc.drawPolygon(triangle, Qt::WindingFill);
    dc.restore();
}

void TintRect(QPainter& dc, const Rect& rect, ColorRef colour, double transparency)
{
    QPaintDevice* device = dc.device();
    if (!device)
        return;
    const QTransform toDevice = dc.transform();
    QRect area = rect.ToQRect();
    QRect clipBox = toDevice.inverted().mapRect(QRect(0, 0, device->width(), device->height()));
    if (dc.hasClipping())
        clipBox &= dc.clipBoundingRect().toAlignedRect();
    area &= clipBox;
    if (area.isEmpty())
        return;

    const int alpha = std::min(255, ClampChannel(transparency * 255 + 0.5));
    if (device->devType() != QInternal::Image) {
        // Pixels that cannot be read back (a printer) get the same blend as a translucent fill.
        QColor tint = ToQColor(colour);
        tint.setAlpha(255 - alpha);
        dc.fillRect(area, tint);
        return;
    }

    // The pixels are read and written back on the device, which has more of them than the
    // logical area when the painter scales (a surface at a device pixel ratio); its edges are
    // rounded as a fill's are.
    const QRectF mapped = toDevice.mapRect(QRectF(area));
    const QRect source = QRect(QPoint(qRound(mapped.left()), qRound(mapped.top())),
                               QPoint(qRound(mapped.right()) - 1, qRound(mapped.bottom()) - 1)) &
                         QRect(0, 0, device->width(), device->height());
    if (source.isEmpty())
        return;
    // One scratch surface for all calls; it grows and lives until the program ends.
    static QImage surface;
    if (surface.width() < source.width() || surface.height() < source.height()) {
        surface = QImage(std::max(surface.width(), source.width()),
                         std::max(surface.height(), source.height()), QImage::Format_RGB32);
        if (surface.isNull())
            return;
    }
    {
        QPainter copy(&surface);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(QPoint(0, 0), *static_cast<const QImage*>(device), source);
    }

    std::array<std::uint8_t, 256> red;
    std::array<std::uint8_t, 256> green;
    std::array<std::uint8_t, 256> blue;
    for (int v = 0; v < 256; ++v) {
        red[v] = static_cast<std::uint8_t>(((255 - alpha) * ColorRed(colour) + alpha * v) >> 8);
        green[v] = static_cast<std::uint8_t>(((255 - alpha) * ColorGreen(colour) + alpha * v) >> 8);
        blue[v] = static_cast<std::uint8_t>(((255 - alpha) * ColorBlue(colour) + alpha * v) >> 8);
    }
    for (int y = 0; y < source.height(); ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(surface.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            pixel[x] = qRgb(red[qRed(pixel[x])], green[qGreen(pixel[x])], blue[qBlue(pixel[x])]);
    }

    dc.save();
    dc.resetTransform();
    dc.setCompositionMode(QPainter::CompositionMode_Source);
    dc.drawImage(source.topLeft(), surface, QRect(0, 0, source.width(), source.height()));
    dc.restore();
}

ColorRef ScaleColor(ColorRef colour, double factor)
{
    return MakeColor(ClampChannel(ColorRed(colour) * factor + 0.5),
                     ClampChannel(ColorGreen(colour) * factor + 0.5),
                     ClampChannel(ColorBlue(colour) * factor + 0.5));
}

ColorRef BlendColors(ColorRef a, ColorRef b, int weight)
{
    auto blend = [weight](int x, int y) { return (y * weight + x * (255 - weight)) >> 8; };
    return MakeColor(blend(ColorRed(a), ColorRed(b)), blend(ColorGreen(a), ColorGreen(b)),
                     blend(ColorBlue(a), ColorBlue(b)));
}
