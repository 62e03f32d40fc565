// SPDX-License-Identifier: GPL-3.0-or-later
// One page placed on a sheet and drawn.
#include "PrintPage.h"

#include "CDIB.h"
#include "ContentBounds.h"
#include "DecodedPage.h"
#include "DisplaySettings.h"
#include "PagePlacement.h"
#include "PageRegion.h"
#include "PageRenderer.h"
#include "PrintSettings.h"

#include <QPainter>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

/// The part of an unturned image of width × height (rows from the bottom) that turns into
/// shown (top-down coordinates of the image after turns quarter turns counter-clockwise).
Rect UnturnedRect(const Rect& shown, int turns, int width, int height)
{
    const int shownHeight = turns % 2 ? width : height;
    const int x0 = shown.left;
    const int x1 = shown.right;
    const int y0 = shownHeight - shown.bottom;
    const int y1 = shownHeight - shown.top;
    switch (turns) {
    case 1:
        return {y0, height - x1, y1, height - x0};
    case 2:
        return {width - x1, height - y1, width - x0, height - y0};
    case 3:
        return {width - y1, x0, width - y0, x1};
    default:
        return {x0, y0, x1, y1};
    }
}

int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

/// The rendered region as a bitmap: turned, tone-mapped, and for printing reduced when that
/// is smaller.
std::unique_ptr<CDIB> MakeBitmap(RegionImage image, int turns, const DisplaySettings& tones,
                                 bool reduce)
{
    if (image.IsColour()) {
        if (turns != 0)
            image.colour = Rotate(image.colour, turns);
        return PixmapToDIB(image.colour, {0, 0, image.colour.width, image.colour.height}, tones);
    }
    if (turns != 0)
        image.mask = Rotate(image.mask, turns);
    auto dib = BitmapToDIB(image.mask, {0, 0, image.mask.width, image.mask.height}, tones);
    if (reduce && dib && dib->HasBitmap()) {
        if (auto reduced = dib->ReduceColors(); reduced && reduced->HasBitmap())
            return reduced;
    }
    return dib;
}

} // namespace

QImage DeviceImage(const CDIB& dib)
{
    if (!dib.HasBitmap())
        return {};
    const int width = dib.GetWidth();
    const int height = dib.GetHeight();
    const int bits = dib.GetBitCount();
    QList<QRgb> colours;
    for (const RgbQuad& entry : dib.GetPalette())
        colours.append(qRgb(entry.red, entry.green, entry.blue));
    // Qt's PDF writer keeps a 1-bit image as a 1-bit stencil only when its colours are black
    // and then white; other palettes take 8 bits.
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const bool blackAndWhite = bits == 1 && colours.size() == 2 &&
                               ((colours[0] == black && colours[1] == white) ||
                                (colours[0] == white && colours[1] == black));
    const bool invert = blackAndWhite && colours[0] == white;
    const QImage::Format format = blackAndWhite ? QImage::Format_Mono
                                  : bits == 24  ? QImage::Format_BGR888
                                                : QImage::Format_Indexed8;
    QImage image(width, height, format);
    if (image.isNull())
        return {};
    if (blackAndWhite)
        image.setColorTable({black, white});
    else if (bits != 24)
        image.setColorTable(colours);
    const auto rowBytes = static_cast<std::size_t>(blackAndWhite ? (width + 7) / 8 : 0);
    for (int y = 0; y < height; ++y) {
        // Stored rows run from the bottom unless the bitmap is top-down.
        const std::uint8_t* row = dib.GetRow(dib.IsTopDown() ? y : height - 1 - y);
        std::uint8_t* out = image.scanLine(y);
        if (blackAndWhite) {
            std::memcpy(out, row, rowBytes);
            if (invert) {
                for (std::size_t i = 0; i < rowBytes; ++i)
                    out[i] = static_cast<std::uint8_t>(~out[i]);
            }
        } else if (bits == 24 || bits == 8) {
            std::memcpy(out, row, static_cast<std::size_t>(width) * (bits / 8));
        } else {
            for (int x = 0; x < width; ++x) {
                const int shift = bits == 4 ? (x % 2 ? 0 : 4) : 7 - x % 8;
                const int mask = bits == 4 ? 0x0F : 0x01;
                out[x] = static_cast<std::uint8_t>(row[x * bits / 8] >> shift & mask);
            }
        }
    }
    return image;
}

PreparedPage PreparePage(const DecodedPage& page, int rotation, int mode, const Rect& target,
                         double ppmmX, double ppmmY, const PrintSettings& settings,
                         const DisplaySettings& display, const std::optional<Rect>& crop,
                         bool atTargetResolution)
{
    PreparedPage prepared;
    const Size pageSize{page.Width(), page.Height()};
    if (pageSize.cx < 1 || pageSize.cy < 1)
        return prepared;
    const Rect wholePage{0, 0, pageSize.cx, pageSize.cy};
    Rect region = wholePage;
    bool cropped = false;
    if (crop) {
        region = crop->Intersected(wholePage);
        cropped = true;
    } else if (settings.clipContent) {
        region = FindContentBounds(&page).Intersected(wholePage);
        cropped = true;
    }
    if (region.IsEmpty())
        return prepared;

    const PagePlacement placement =
        PlacePage({region.Width(), region.Height()}, TotalRotation(page.Orientation(), rotation),
                  page.Resolution(), target, ppmmX, ppmmY, settings);
    if (placement.destination.IsEmpty())
        return prepared;
    const int turns = placement.turns;
    const DisplaySettings tones = settings.adjustPrinting ? display : DisplaySettings{};

    // The library renders the image before it is turned: sizes in the page object's
    // orientation.
    const Size image = placement.image;
    const Size unturned = turns % 2 ? Size{image.cy, image.cx} : image;
    Size renderSize = pageSize;
    Rect renderRect = region;
    Point drawAt = placement.origin;
    if (atTargetResolution) {
        // The page scaled so that the region has the image's size; only the part that shows
        // inside the target is rendered.
        const double sx = static_cast<double>(unturned.cx) / region.Width();
        const double sy = static_cast<double>(unturned.cy) / region.Height();
        renderSize = cropped ? Size{Round(pageSize.cx * sx), Round(pageSize.cy * sy)} : unturned;
        const Point offset =
            cropped ? Point{Round(region.left * sx), Round(region.top * sy)} : Point{};
        const Rect shown = placement.destination.Translated(-drawAt.x, -drawAt.y);
        renderRect =
            UnturnedRect(shown, turns, unturned.cx, unturned.cy).Translated(offset.x, offset.y);
        drawAt = {drawAt.x + shown.left, drawAt.y + shown.top};
    }
    // An unturned mask for the device goes straight into a 1-bit bitmap.
    std::unique_ptr<CDIB> bitmap;
    if (!atTargetResolution && turns == 0)
        bitmap = RenderMaskBits(page, renderRect, mode, tones);
    if (!bitmap) {
        RegionImage rendered = RenderPageRegion(page, renderSize, renderRect, mode);
        if (rendered.IsEmpty())
            return prepared;
        bitmap = MakeBitmap(std::move(rendered), turns, tones, !atTargetResolution);
    }
    if (!bitmap || !bitmap->HasBitmap())
        return prepared;
    prepared.bitmap = std::move(bitmap);
    prepared.at = drawAt;
    prepared.size = image;
    prepared.clip = target;
    prepared.oneToOne = atTargetResolution;
    return prepared;
}

void DrawPreparedPage(QPainter& dc, const PreparedPage& prepared)
{
    if (!prepared.bitmap)
        return;
    dc.save();
    dc.setClipRect(prepared.clip.ToQRect(), Qt::IntersectClip);
    if (prepared.oneToOne) {
        prepared.bitmap->Draw(dc, prepared.at);
    } else {
        // A device that keeps images whole (a PDF file) gets them without lossy compression,
        // except colour images; a 1-bit stencil is drawn in the pen's colour.
        dc.setPen(Qt::black);
        dc.setRenderHint(QPainter::LosslessImageRendering, prepared.bitmap->GetBitCount() != 24);
        dc.drawImage(QRect(prepared.at.ToQPoint(), prepared.size.ToQSize()),
                     DeviceImage(*prepared.bitmap));
    }
    dc.restore();
}

void PrintPage(QPainter& dc, const DecodedPage& page, int rotation, int mode, const Rect& target,
               double ppmmX, double ppmmY, const PrintSettings& settings,
               const DisplaySettings& display, const std::optional<Rect>& crop,
               bool atTargetResolution)
{
    DrawPreparedPage(dc, PreparePage(page, rotation, mode, target, ppmmX, ppmmY, settings, display,
                                     crop, atTargetResolution));
}
