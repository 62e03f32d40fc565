// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's cursors.
#include "ViewCursors.h"

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// Picks the page view's cursor in two steps: ChooseCursor reduces a situation to a ViewCursor
// value, and MakeCursor turns that value into a QCursor. The magnifier and zoom cursors are
// rendered from SVG resources and share one size and hot spot; the others are Qt's standard
// shapes.
constexpr int kCursorSize = 32;
// Both drawn cursors point with the middle of their lens.
constexpr int kLensCentre = 12;

QImage DrawCursorImage(const char* name)
{
    QImage image(kCursorSize, kCursorSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before the SVG is painted
    // over it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/cursors/%1.svg").arg(QLatin1String(name)))
        .render(&painter, QRectF(0, 0, kCursorSize, kCursorSize));
    return image;
}

// The images are drawn once; the pixmaps of cursors live only as long as their cursors, which
// never outlive the application.
QCursor DrawnCursor(const QImage& image)
{
    return QCursor(QPixmap::fromImage(image), kLensCentre, kLensCentre);
}

} // namespace

ViewCursor ChooseCursor(const CursorSituation& s)
{
    if (s.magnifierShown)
        return ViewCursor::Magnifier;
    // A drag in progress decides before the keys, links and tools below are looked at, so its
    // cursor stays steady whatever the pointer crosses.
    switch (s.drag) {
    case DragKind::Hand:
        return ViewCursor::ClosedHand;
    case DragKind::Text:
        return ViewCursor::TextBeam;
    case DragKind::Rectangle:
        return s.tool == ToolZoomRect ? ViewCursor::Zoom : ViewCursor::Cross;
    case DragKind::Link:
        return ViewCursor::PointingHand;
    case DragKind::Magnifier:
        return ViewCursor::Magnifier;
    case DragKind::None:
        break;
    }
    // Ctrl wins with any tool, even with Shift held. Shift alone suspends the magnifier tool, and
    // the rules below then apply.
    if (s.ctrlDown || (s.tool == ToolMagnifier && !s.shiftDown))
        return ViewCursor::Magnifier;
    if (s.overLink)
        return ViewCursor::PointingHand;
    // When the document fits there is nothing to pan: the hand tool falls through to the arrow,
    // and Shift with another tool to that tool's own cursor.
    if ((s.tool == ToolHand || s.shiftDown) && !s.documentFits)
        return ViewCursor::OpenHand;
    if (s.tool == ToolSelectRect)
        return ViewCursor::Cross;
    if (s.tool == ToolZoomRect)
        return ViewCursor::Zoom;
    if (s.tool == ToolSelectText && s.overTextPage)
        return ViewCursor::TextBeam;
    return ViewCursor::Arrow;
}

QCursor MakeCursor(ViewCursor cursor)
{
    switch (cursor) {
    case ViewCursor::OpenHand:
        return Qt::OpenHandCursor;
    case ViewCursor::ClosedHand:
        return Qt::ClosedHandCursor;
    case ViewCursor::TextBeam:
        return Qt::IBeamCursor;
    case ViewCursor::Cross:
        return Qt::CrossCursor;
    case ViewCursor::PointingHand:
        return Qt::PointingHandCursor;
    case ViewCursor::Magnifier: {
        // Rendered on first use and kept; each call builds a new cursor from the image.
        static const QImage magnifier = DrawCursorImage("magnifier");
        return DrawnCursor(magnifier);
    }
    case ViewCursor::Zoom: {
        static const QImage zoom = DrawCursorImage("zoom");
        return DrawnCursor(zoom);
    }
    case ViewCursor::Arrow:
        break;
    }
    return Qt::ArrowCursor;
}
