// SPDX-License-Identifier: GPL-3.0-or-later
// Device-independent bitmaps: pixels in the DIB layout, BMP files, and drawing through a display
// image.
#pragma once

#include "Geometry.h"
#include "PixelMemory.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPainter;

/// The 40-byte bitmap information header of the DIB and BMP formats. Width and height are the
/// bitmap's size; a positive height stores the rows bottom-up, a negative one top-down.
struct BitmapInfoHeader
{
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0; // none
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0; // palette entries that follow the header
    std::uint32_t clrImportant = 0;

    /// A header of the given size, bit count and palette size, everything else as forced.
    static BitmapInfoHeader Make(int width, int height, int bitCount, int colours = 0);
};
static_assert(sizeof(BitmapInfoHeader) == 40);

/// One palette entry as stored: blue, green, red, reserved.
struct RgbQuad
{
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
    bool operator==(const RgbQuad&) const = default;
};
static_assert(sizeof(RgbQuad) == 4);

/// A device-independent bitmap: the header and palette, and pixel rows in the DIB layout
/// (rows padded to 4 bytes; 24-bit pixels blue, green, red; 1-, 4- and 8-bit pixels palette
/// indices). A bitmap without pixel memory (HasBitmap() false) is a failed creation: callers
/// check and delete it. Made on one thread and handed over whole; only one thread uses it at a
/// time. Drawing goes through a top-down 32-bit display image, which a maker whose bitmap will
/// be shown builds once with UpdateDisplayImage() on its own thread (converting per paint is
/// several times slower); a bitmap drawn without one builds it on the first draw, and one
/// without bitmap memory converts its pixels for every draw.
class CDIB
{
public:
    virtual ~CDIB();
    CDIB(const CDIB&) = delete;
    CDIB& operator=(const CDIB&) = delete;

    /// Copies the header and its clrUsed palette entries (missing ones are black), forces
    /// planes 1, image size 0, both resolutions 0 and important colours 0, and allocates zeroed
    /// pixels. None for a header that describes no bitmap (width below 1, height 0, a bit count
    /// other than 1, 4, 8 or 24, a size beyond reach); a bitmap without pixels when memory cannot
    /// be had.
    static std::unique_ptr<CDIB> Create(const BitmapInfoHeader& header,
                                        std::span<const RgbQuad> palette = {});
    /// A copy with the source's size in another bit count (-1: the same). Palette formats take
    /// the source's first min(colours, 2^bits) palette entries and every pixel becomes the
    /// nearest of them; 24 bits take the colours. None when the source has no pixels.
    static std::unique_ptr<CDIB> CreateCopy(const CDIB& source, int bitCount = -1);

    /// The pixels of rect (top-down bitmap coordinates, right and bottom exclusive) in a new
    /// bitmap of the same format and palette; parts outside this bitmap come out as zero bytes.
    std::unique_ptr<CDIB> Crop(const Rect& rect) const;
    /// A 1-bit copy for at most 2 palette colours, a 4-bit copy for 3 to 16, none otherwise
    /// (including every format above 8 bits).
    std::unique_ptr<CDIB> ReduceColors() const;
    /// Writes a BMP file, replacing an existing one; writes nothing and returns false when the
    /// file cannot be written.
    bool Save(const QString& path) const;
    /// Header, palette and pixels packed one after another, as the clipboard's DIB format
    /// wants them; empty without pixels.
    QByteArray CopyToGlobalMemory() const;

    /// The whole bitmap 1:1 with its top-left corner at point.
    void Draw(QPainter& dc, Point point) const;
    /// The whole bitmap stretched onto (point, size), dropping rows and columns, no smoothing.
    void DrawStretched(QPainter& dc, Point point, Size size) const;
    /// Block transfer of the whole bitmap to point.
    void BitBlt(QPainter& dc, Point point) const;
    /// Block transfer of source (top-down bitmap coordinates) to point.
    void BitBlt(QPainter& dc, Point point, const Rect& source) const;

    /// Builds the display image from the pixels as they are now; call once the pixels are
    /// final, on the thread that made the bitmap, and again after changing them.
    void UpdateDisplayImage();
    /// The display image; null when none was built.
    const QImage& GetDisplayImage() const { return m_display; }
    /// A top-down 32-bit image of the pixels as they are now (null without pixels).
    QImage ToImage() const;

    bool HasBitmap() const { return !m_memory.IsEmpty(); }
    const BitmapInfoHeader& GetHeader() const { return m_header; }
    std::span<const RgbQuad> GetPalette() const { return m_palette; }
    int GetWidth() const { return m_header.width; }
    /// The number of rows, whatever their order.
    int GetHeight() const { return m_header.height < 0 ? -m_header.height : m_header.height; }
    int GetBitCount() const { return m_header.bitCount; }
    bool IsTopDown() const { return m_header.height < 0; }
    int GetRowStride() const { return RowStride(m_header.bitCount, m_header.width); }
    std::uint8_t* GetBits() { return m_bits; }
    const std::uint8_t* GetBits() const { return m_bits; }
    /// Stored row i (row 0 is the bottom row of a bottom-up bitmap).
    std::uint8_t* GetRow(int i) { return m_bits + static_cast<std::size_t>(i) * GetRowStride(); }
    const std::uint8_t* GetRow(int i) const
    {
        return m_bits + static_cast<std::size_t>(i) * GetRowStride();
    }
    /// Bytes of one row: bits × width / 8 rounded up to a multiple of 4.
    static int RowStride(int bitCount, int width) { return ((bitCount * width + 31) / 32) * 4; }

protected:
    CDIB() = default;
    /// Takes over other's header, palette and pixels, leaving other without them.
    void Adopt(CDIB& other);
    /// Lets a subclass hold the pixels elsewhere: frees the pixel memory and points the rows
    /// at bits (which the subclass owns).
    void ReplacePixelMemory(std::uint8_t* bits);

private:
    /// For an 8-bit palette of 256 greys that is the plain ramp, the value that turns an
    /// index into its grey level by exclusive or (0, or 0xFF when white is index 0).
    std::optional<std::uint8_t> GreyRamp() const;
    const QImage& ImageForDrawing(QImage& temporary) const;

    BitmapInfoHeader m_header;
    std::vector<RgbQuad> m_palette;
    PixelMemory m_memory;
    std::uint8_t* m_bits = nullptr;
    mutable QImage m_display; // built on the first draw when the maker did not
};
