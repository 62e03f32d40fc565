// SPDX-License-Identifier: GPL-3.0-or-later
// Device-independent bitmaps: pixels in the DIB layout, BMP files, and drawing through a display
// image.
#include "CDIB.h"

#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <utility>

namespace {

// Holds pixels as rows padded to 4 bytes, with or without a palette, and turns them into other bit
// counts, crops, BMP bytes and 32-bit images. CDIB::Create checks the header and allocates;
// copies, crops and reductions go through it and then fill the rows. Callers test a result twice,
// for null (no such bitmap) and for HasBitmap() (no memory). Drawing goes through m_display, a
// cached top-down image that ToImage() makes from the pixels, so changed pixels show up only after
// UpdateDisplayImage().
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

// The leftmost pixel sits in the highest bits of its byte. At 1 bit, x = 10 is byte 1 shifted
// right by 5; at 4 bits, x = 3 is the low half of byte 1.
int PaletteIndex(const std::uint8_t* row, int x, int bitCount)
{
    switch (bitCount) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
    default:
        return row[x];
    }
}

// The inverse of PaletteIndex. Below 8 bits the byte is read, changed and written back, so the
// neighbouring pixels in it survive and a row can be filled in any order.
void SetPaletteIndex(std::uint8_t* row, int x, int bitCount, int index)
{
    switch (bitCount) {
    case 1: {
        const int mask = 0x80 >> (x & 7);
        row[x >> 3] =
            static_cast<std::uint8_t>(index ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask));
        break;
    }
    case 4: {
        const int shift = (x & 1) ? 0 : 4;
        row[x >> 1] =
            static_cast<std::uint8_t>((row[x >> 1] & ~(0x0F << shift)) | ((index & 0x0F) << shift));
        break;
    }
    default:
        row[x] = static_cast<std::uint8_t>(index);
    }
}

/// Packs width 8-bit indices, mapped through map, into a row of 1 or 4 bits per pixel, a whole
/// byte at a time (the row's padding stays zero).
void PackIndices(const std::uint8_t* in, int width, int bits, const std::array<int, 256>& map,
                 std::uint8_t* out)
{
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (int x = 0; x < width; x += perByte) {
        // The last byte may be only partly used: with 10 pixels at 1 bit, the second round packs 2
        // pixels into bits 7 and 6 and leaves the rest zero.
        const int count = std::min(perByte, width - x);
        int byte = 0;
        for (int k = 0; k < count; ++k)
            byte |= (map[in[x + k]] & mask) << (8 - bits * (k + 1));
        out[x / perByte] = static_cast<std::uint8_t>(byte);
    }
}

/// The palette entry closest to (red, green, blue), an exact match first; 0 for no palette.
int NearestEntry(std::span<const RgbQuad> palette, int red, int green, int blue)
{
    int best = 0;
    long bestDistance = LONG_MAX;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const long dr = palette[i].red - red;
        const long dg = palette[i].green - green;
        const long db = palette[i].blue - blue;
        const long distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the first of several equally close entries, so duplicate
        // colours in a palette all map to the lowest index.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
            if (distance == 0)
                break;
        }
    }
    return best;
}

/// The colours of all 256 indices of a palette; indices beyond it are black.
std::array<RgbQuad, 256> ExpandPalette(std::span<const RgbQuad> palette)
{
    // A full table lets callers look up any byte value found in the pixels without a range check,
    // even when the palette is shorter.
    std::array<RgbQuad, 256> colours{};
    std::copy_n(palette.begin(), std::min<std::size_t>(palette.size(), colours.size()),
                colours.begin());
    return colours;
}

// Writes the lowest byte first whatever the byte order of the machine: 1078 in 4 bytes becomes 36
// 04 00 00 in hexadecimal.
void AppendLittleEndian(QByteArray& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The fields go out one by one in the order of the format and add up to 40 bytes. A negative
// height keeps its bit pattern through the cast, so top-down bitmaps stay top-down: -2 is written
// as FE FF FF FF.
void AppendInfoHeader(QByteArray& out, const BitmapInfoHeader& h)
{
    AppendLittleEndian(out, h.size, 4);
    AppendLittleEndian(out, static_cast<std::uint32_t>(h.width), 4);
    AppendLittleEndian(out, static_cast<std::uint32_t>(h.height), 4);
    AppendLittleEndian(out, h.planes, 2);
    AppendLittleEndian(out, h.bitCount, 2);
    AppendLittleEndian(out, h.compression, 4);
    AppendLittleEndian(out, h.sizeImage, 4);
    AppendLittleEndian(out, static_cast<std::uint32_t>(h.xPelsPerMeter), 4);
    AppendLittleEndian(out, static_cast<std::uint32_t>(h.yPelsPerMeter), 4);
    AppendLittleEndian(out, h.clrUsed, 4);
    AppendLittleEndian(out, h.clrImportant, 4);
}

} // namespace

BitmapInfoHeader BitmapInfoHeader::Make(int width, int height, int bitCount, int colours)
{
    BitmapInfoHeader header;
    header.width = width;
    header.height = height;
    header.bitCount = static_cast<std::uint16_t>(bitCount);
    header.clrUsed = static_cast<std::uint32_t>(colours);
    return header;
}

CDIB::~CDIB() = default;

std::unique_ptr<CDIB> CDIB::Create(const BitmapInfoHeader& header, std::span<const RgbQuad> palette)
{
    const int bits = header.bitCount;
    // INT32_MIN is refused because GetHeight() negates a negative height, and that value has no
    // positive counterpart in 32 bits. The limit of 256 colours is what lets ToImage() copy the
    // palette into a fixed table of 256.
    if (header.width < 1 || header.height == 0 || header.height == INT32_MIN ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24) || header.clrUsed > 256)
        return nullptr;
    // Computed in 64 bits so that a huge width is caught here instead of wrapping. A 24-bit row of
    // 5 pixels needs 120 bits: (120 + 31) / 32 = 4 words, which is 16 bytes.
    const long long stride = ((static_cast<long long>(bits) * header.width + 31) / 32) * 4;
    if (stride > INT_MAX)
        return nullptr;
    const long long rows =
        header.height < 0 ? -static_cast<long long>(header.height) : header.height;

    // The constructor is protected, so std::make_unique cannot reach it.
    std::unique_ptr<CDIB> dib(new CDIB);
    dib->m_header = header;
    dib->m_header.size = kInfoHeaderSize;
    dib->m_header.planes = 1;
    dib->m_header.compression = 0;
    dib->m_header.sizeImage = 0;
    dib->m_header.xPelsPerMeter = 0;
    dib->m_header.yPelsPerMeter = 0;
    dib->m_header.clrImportant = 0;
    // The palette gets exactly clrUsed entries: black first, then overwritten as far as the
    // caller's entries reach. Surplus entries are dropped, which keeps m_palette.size() equal to
    // the clrUsed in the header.
    dib->m_palette.assign(header.clrUsed, RgbQuad{});
    std::copy_n(palette.begin(), std::min<std::size_t>(palette.size(), header.clrUsed),
                dib->m_palette.begin());
    // A failed allocation is not reported as null here; the caller gets the bitmap and has to ask
    // HasBitmap().
    dib->m_memory = PixelMemory::Allocate(static_cast<std::size_t>(stride * rows));
    dib->m_bits = dib->m_memory.Data();
    return dib;
}

std::unique_ptr<CDIB> CDIB::CreateCopy(const CDIB& source, int bitCount)
{
    if (!source.m_bits)
        return nullptr;
    const int srcBits = source.GetBitCount();
    const int bits = bitCount == -1 ? srcBits : bitCount;
    std::vector<RgbQuad> palette;
    if (bits <= 8) {
        // A format of n bits can address 2^n entries, so a 200-colour palette copied to 4 bits
        // keeps its first 16. A source without a palette gives an empty one, and then each pixel
        // becomes index 0.
        const std::size_t count = std::min<std::size_t>(source.m_palette.size(), 1u << bits);
        palette.assign(source.m_palette.begin(), source.m_palette.begin() + count);
    }
    // The signed height is passed on, not GetHeight(), so the copy stores its rows in the same
    // order as the source. The loops below rely on this when they pair row y with row y.
    auto copy = Create(BitmapInfoHeader::Make(source.GetWidth(), source.m_header.height, bits,
                                              static_cast<int>(palette.size())),
                       palette);
    if (!copy || !copy->HasBitmap())
        return copy;

    const int width = source.GetWidth();
    const int rows = source.GetHeight();
    if (srcBits == 24 && bits == 24) {
        // Format, width and row order are the same on both sides, so the rows can be copied in one
        // block, padding included.
        std::memcpy(copy->m_bits, source.m_bits,
                    static_cast<std::size_t>(source.GetRowStride()) * rows);
        return copy;
    }
    if (srcBits <= 8) {
        const auto colours = ExpandPalette(source.m_palette);
        if (bits == 24) {
            for (int y = 0; y < rows; ++y) {
                const std::uint8_t* in = source.GetRow(y);
                std::uint8_t* out = copy->GetRow(y);
                for (int x = 0; x < width; ++x) {
                    const RgbQuad& c = colours[PaletteIndex(in, x, srcBits)];
                    out[3 * x] = c.blue;
                    out[3 * x + 1] = c.green;
                    out[3 * x + 2] = c.red;
                }
            }
            return copy;
        }
        // The nearest entry is searched once per index instead of once per pixel. Indices beyond
        // the source palette count as black and map to the entry closest to black.
        std::array<int, 256> map{};
        for (int i = 0; i < 256; ++i)
            map[i] =
                NearestEntry(copy->m_palette, colours[i].red, colours[i].green, colours[i].blue);
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* in = source.GetRow(y);
            std::uint8_t* out = copy->GetRow(y);
            if (srcBits == 8 && bits < 8)
                PackIndices(in, width, bits, map, out);
            else
                for (int x = 0; x < width; ++x)
                    SetPaletteIndex(out, x, bits, map[PaletteIndex(in, x, srcBits)]);
        }
        return copy;
    }
    // 24 bits into a palette format: the nearest entry per pixel, remembering the last colour.
    int lastColour = -1;
    int lastIndex = 0;
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* in = source.GetRow(y);
        std::uint8_t* out = copy->GetRow(y);
        for (int x = 0; x < width; ++x) {
            const int colour = in[3 * x] | (in[3 * x + 1] << 8) | (in[3 * x + 2] << 16);
            if (colour != lastColour) {
                lastColour = colour;
                lastIndex = NearestEntry(copy->m_palette, in[3 * x + 2], in[3 * x + 1], in[3 * x]);
            }
            SetPaletteIndex(out, x, bits, lastIndex);
        }
    }
    return copy;
}

// The result has the size of rect even where rect reaches outside the bitmap. Only the overlap is
// copied, and the rest keeps the zero bytes from Create, which in a palette format means index 0,
// whatever colour that is.
std::unique_ptr<CDIB> CDIB::Crop(const Rect& rect) const
{
    if (!m_bits || rect.IsEmpty())
        return nullptr;
    // The crop keeps the row order of this bitmap, and Make expects that order as the sign of the
    // height.
    const int sign = IsTopDown() ? -1 : 1;
    auto crop = Create(BitmapInfoHeader::Make(rect.Width(), sign * rect.Height(), GetBitCount(),
                                              static_cast<int>(m_palette.size())),
                       m_palette);
    if (!crop || !crop->HasBitmap())
        return crop;

    const Rect clip = rect.Intersected({0, 0, GetWidth(), GetHeight()});
    const int bits = GetBitCount();
    // Stored row of a row counted from the top.
    auto storedRow = [](const CDIB& dib, int y) {
        return dib.IsTopDown() ? y : dib.GetHeight() - 1 - y;
    };
    for (int y = clip.top; y < clip.bottom; ++y) {
        const std::uint8_t* in = GetRow(storedRow(*this, y));
        std::uint8_t* out = crop->GetRow(storedRow(*crop, y - rect.top));
        // Pixels of 8 and 24 bits fill whole bytes and can be copied as a block. With rect.left =
        // -2 the overlap starts at 0, so a 24-bit row is written from byte 6 on.
        if (bits >= 8) {
            const int bytes = bits / 8;
            std::memcpy(out + static_cast<std::size_t>(clip.left - rect.left) * bytes,
                        in + static_cast<std::size_t>(clip.left) * bytes,
                        static_cast<std::size_t>(clip.Width()) * bytes);
        } else {
            // Smaller pixels may land at another position within their byte than they came from,
            // so they are moved one at a time.
            for (int x = clip.left; x < clip.right; ++x)
                SetPaletteIndex(out, x - rect.left, bits, PaletteIndex(in, x, bits));
        }
    }
    return crop;
}

std::unique_ptr<CDIB> CDIB::ReduceColors() const
{
    // Must come before the palette tests: a 24-bit bitmap can have an empty palette and would
    // otherwise pass as having at most 2 colours.
    if (!m_bits || GetBitCount() > 8)
        return nullptr;
    if (m_palette.size() <= 2)
        return CreateCopy(*this, 1);
    if (m_palette.size() <= 16)
        return CreateCopy(*this, 4);
    return nullptr;
}

// The layout has no gaps: with 2 colours the pixels start at byte 40 + 8 = 48. Rows are written in
// stored order, which the sign of the height in the header describes.
QByteArray CDIB::CopyToGlobalMemory() const
{
    if (!m_bits)
        return {};
    const std::size_t pixelBytes = static_cast<std::size_t>(GetRowStride()) * GetHeight();
    QByteArray out;
    out.reserve(static_cast<qsizetype>(kInfoHeaderSize + 4 * m_palette.size() + pixelBytes));
    AppendInfoHeader(out, m_header);
    for (const RgbQuad& entry : m_palette) {
        out.append(static_cast<char>(entry.blue));
        out.append(static_cast<char>(entry.green));
        out.append(static_cast<char>(entry.red));
        out.append(static_cast<char>(entry.reserved));
    }
    out.append(reinterpret_cast<const char*>(m_bits), static_cast<qsizetype>(pixelBytes));
    return out;
}

bool CDIB::Save(const QString& path) const
{
    if (!m_bits)
        return false;
    const QByteArray dib = CopyToGlobalMemory();
    // The offset counts from the start of the file: 14 + 40 + 4 × 256 = 1078 for a full palette,
    // 54 for none.
    const std::uint32_t pixelOffset =
        kFileHeaderSize + kInfoHeaderSize + 4 * static_cast<std::uint32_t>(m_palette.size());
    // Signature, file size, two reserved fields and pixel offset take 2 + 4 + 2 + 2 + 4 bytes,
    // which has to match kFileHeaderSize, since both the size and the offset are computed from it.
    QByteArray fileHeader("BM");
    AppendLittleEndian(fileHeader, kFileHeaderSize + static_cast<std::uint32_t>(dib.size()), 4);
    AppendLittleEndian(fileHeader, 0, 2);
    AppendLittleEndian(fileHeader, 0, 2);
    AppendLittleEndian(fileHeader, pixelOffset, 4);

    QSaveFile file(path);
    // Lets a save go ahead where the file itself can be written but no temporary file can be
    // created beside it.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(fileHeader) != fileHeader.size() || file.write(dib) != dib.size()) {
        file.cancelWriting();
        return false;
    }
    // QSaveFile puts the new content in place only on commit, so its result decides whether the
    // save succeeded.
    return file.commit();
}

QImage CDIB::ToImage() const
{
    if (!m_bits)
        return {};
    const int width = GetWidth();
    const int rows = GetHeight();
    const int bits = GetBitCount();
    QImage image(width, rows, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // Filled with black first, so indices beyond the palette come out black, as they do in
    // CreateCopy.
    std::array<QRgb, 256> colours;
    colours.fill(qRgb(0, 0, 0));
    for (std::size_t i = 0; i < m_palette.size(); ++i)
        colours[i] = qRgb(m_palette[i].red, m_palette[i].green, m_palette[i].blue);
    // The palettes of grey and bilevel pages are computed instead of looked up, in loops the
    // compiler turns into vector code: a lookup per pixel was most of the time a page took
    // from the renderer to the screen.
    const std::optional<std::uint8_t> ramp = bits == 8 ? GreyRamp() : std::nullopt;
    const bool twoColours = bits == 8 && m_palette.size() == 2;
    for (int y = 0; y < rows; ++y) {
        // The image is top-down, so for a bottom-up bitmap the rows are read from the last stored
        // one backwards.
        const std::uint8_t* in = GetRow(IsTopDown() ? y : rows - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        switch (bits) {
        case 24:
            for (int x = 0; x < width; ++x, in += 3)
                out[x] = 0xFF000000u | (in[2] << 16) | (in[1] << 8) | in[0];
            break;
        case 8:
            if (ramp) {
                const std::uint32_t flip = *ramp;
                for (int x = 0; x < width; ++x) {
                    // With flip 0 the index is the grey level itself; with 0xFF it is inverted, so
                    // index 10 gives 245.
                    const std::uint32_t level = in[x] ^ flip;
                    out[x] = 0xFF000000u | (level << 16) | (level << 8) | level;
                }
            } else if (twoColours) {
                const QRgb zero = colours[0];
                const QRgb one = colours[1];
                for (int x = 0; x < width; ++x)
                    out[x] = in[x] ? one : zero;
            } else {
                for (int x = 0; x < width; ++x)
                    out[x] = colours[in[x]];
            }
            break;
        default:
            for (int x = 0; x < width; ++x)
                out[x] = colours[PaletteIndex(in, x, bits)];
        }
    }
    return image;
}

// The first entry decides which of the two ramps is possible, and then each entry has to match it
// in all three channels. A single deviating colour sends ToImage() to another loop. Exclusive or
// with 0xFF equals 255 - i, the ramp that starts at white.
std::optional<std::uint8_t> CDIB::GreyRamp() const
{
    if (m_palette.size() != 256)
        return std::nullopt;
    const std::uint8_t flip = m_palette[0].red;
    if (flip != 0 && flip != 0xFF)
        return std::nullopt;
    for (std::size_t i = 0; i < m_palette.size(); ++i) {
        const RgbQuad& c = m_palette[i];
        const auto level = static_cast<std::uint8_t>(i ^ flip);
        if (c.red != level || c.green != level || c.blue != level)
            return std::nullopt;
    }
    return flip;
}

void CDIB::UpdateDisplayImage()
{
    m_display = ToImage();
}

// The returned reference points at either m_display or temporary, so the caller's temporary has to
// live until drawing is done. Bitmap memory gets its image cached on first use even though the
// method is const, which is why two threads must not draw the same bitmap. Pixels held elsewhere
// are converted into temporary each time and not cached.
const QImage& CDIB::ImageForDrawing(QImage& temporary) const
{
    if (!m_display.isNull())
        return m_display;
    if (HasBitmap()) {
        m_display = ToImage();
        return m_display;
    }
    temporary = ToImage();
    return temporary;
}

void CDIB::Draw(QPainter& dc, Point point) const
{
    QImage temporary;
    dc.drawImage(point.ToQPoint(), ImageForDrawing(temporary));
}

void CDIB::DrawStretched(QPainter& dc, Point point, Size size) const
{
    QImage temporary;
    const QImage& image = ImageForDrawing(temporary);
    // The render hint belongs to the caller's painter, so it is saved and restored around the
    // draw.
    dc.save();
    dc.setRenderHint(QPainter::SmoothPixmapTransform, false);
    dc.drawImage(QRect(point.x, point.y, size.cx, size.cy), image);
    dc.restore();
}

void CDIB::BitBlt(QPainter& dc, Point point) const
{
    QImage temporary;
    dc.drawImage(point.ToQPoint(), ImageForDrawing(temporary));
}

void CDIB::BitBlt(QPainter& dc, Point point, const Rect& source) const
{
    QImage temporary;
    // The display image is top-down whatever the stored order, so source applies to it without
    // flipping.
    dc.drawImage(point.ToQPoint(), ImageForDrawing(temporary), source.ToQRect());
}

// The row pointer moves together with the memory it points into. Setting it to null in other makes
// the pixel methods there return empty results; other keeps its header, so its width and height
// still read as before.
void CDIB::Adopt(CDIB& other)
{
    m_header = other.m_header;
    m_palette = std::move(other.m_palette);
    m_memory = std::move(other.m_memory);
    m_bits = std::exchange(other.m_bits, nullptr);
    m_display = std::move(other.m_display);
}

// The old pixels are gone after the first line, so a subclass that wants them copies them out
// before calling. The display image is dropped because it shows the old pixels. Ownership of bits
// stays with the subclass, which passes null before freeing them.
void CDIB::ReplacePixelMemory(std::uint8_t* bits)
{
    m_memory = PixelMemory();
    m_bits = bits;
    m_display = QImage();
}
