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
    const QImage::Format format = bits == 1    ? QImage::Format_Mono
                                  : bits == 24 ? QImage::Format_BGR888
                                               : QImage::Format_Indexed8;
    QImage image(width, height, format);
    if (image.isNull())
        return {};
    if (bits != 24) {
        QList<QRgb> colours;
        for (const RgbQuad& entry : dib.GetPalette())
            colours.append(qRgb(entry.red, entry.green, entry.blue));
        image.setColorTable(colours);
    }
    for (int y = 0; y < height; ++y) {
        // Stored rows run from the bottom unless the bitmap is top-down.
        const std::uint8_t* row = dib.GetRow(dib.IsTopDown() ? y : height - 1 - y);
        std::uint8_t* out = image.scanLine(y);
        if (bits == 4) {
            for (int x = 0; x < width; ++x)
                out[x] = static_cast<std::uint8_t>(x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
        } else {
            std::memcpy(out, row, static_cast<std::size_t>((width * bits + 7) / 8));
        }
    }
    return image;
}

void PrintPage(QPainter& dc, const DecodedPage& page, int rotation, int mode, const Rect& target,
               double ppmmX, double ppmmY, const PrintSettings& settings,
               const DisplaySettings& display, const std::optional<Rect>& crop,
               bool atTargetResolution)
{
    const Size pageSize{page.Width(), page.Height()};
    if (pageSize.cx < 1 || pageSize.cy < 1)
        return;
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
        return;

    const PagePlacement placement =
        PlacePage({region.Width(), region.Height()}, TotalRotation(page.Orientation(), rotation),
                  page.Resolution(), target, ppmmX, ppmmY, settings);
    if (placement.destination.IsEmpty())
        return;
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
    RegionImage rendered = RenderPageRegion(page, renderSize, renderRect, mode);
    if (rendered.IsEmpty())
        return;
    const auto bitmap = MakeBitmap(std::move(rendered), turns, tones, !atTargetResolution);
    if (!bitmap || !bitmap->HasBitmap())
        return;

    dc.save();
    dc.setClipRect(target.ToQRect(), Qt::IntersectClip);
    if (atTargetResolution)
        bitmap->Draw(dc, drawAt);
    else
        dc.drawImage(QRect(drawAt.ToQPoint(), image.ToQSize()), DeviceImage(*bitmap));
    dc.restore();
}
