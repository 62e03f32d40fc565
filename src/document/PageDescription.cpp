// SPDX-License-Identifier: GPL-3.0-or-later
// The page description built from chunk headers: which message each chunk gives and where its
// values come from.
#include "PageDescription.h"

#include "IffReader.h"

#include <QIODevice>
#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace {

// The header bytes a description needs: INFO is 10 bytes, an IW44 chunk's first 8 give its
// serial number and size, MMR's its size, FGbz's first 3 its palette.
constexpr int kHeadBytes = 10;
// A real page has a few dozen chunks; a damaged one may seem to hold millions of empty ones.
constexpr std::size_t kMaxChunks = 1024;
// Longer included-file names than this are not shown.
constexpr qint64 kMaxNameBytes = 1024;
// An IW44 image carries no resolution; the library takes this one.
constexpr int kIw44Dpi = 100;

using Value = std::optional<double>;

int BigEndian16(const QByteArray& bytes, int at)
{
    return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

/// What the INFO chunk says, with the library's defaults and limits.
struct PageHeader
{
    Value width;
    Value height;
    Value dpi;
    Value version;
};

PageHeader ReadInfo(const QByteArray& head)
{
    PageHeader info;
    if (const std::optional<InfoChunk> chunk = ReadInfoChunk(head)) {
        info.width = chunk->width;
        info.height = chunk->height;
        info.dpi = chunk->dpi;
        info.version = chunk->version;
    }
    return info;
}

/// A layer's resolution: the page's, divided by how many times the layer fits across the page.
Value LayerDpi(const PageHeader& page, Value layerWidth)
{
    if (!page.dpi || !page.width || !layerWidth || *layerWidth < 1)
        return std::nullopt;
    const int width = static_cast<int>(*page.width);
    const int layer = static_cast<int>(*layerWidth);
    const int reduction = std::max(1, (width + layer / 2) / layer);
    return static_cast<int>(*page.dpi) / reduction;
}

/// The width and height in an IW44 chunk's header, present in the first chunk of a layer
/// (serial number 0) only.
std::optional<std::pair<int, int>> Iw44Size(const QByteArray& head)
{
    if (head.size() < 8 || head[0] != 0)
        return std::nullopt;
    return std::make_pair(BigEndian16(head, 4), BigEndian16(head, 6));
}

/// The part an IW44 chunk is of its layer: its serial number, counted from 1.
Value Iw44Part(const QByteArray& head)
{
    if (head.isEmpty())
        return std::nullopt;
    return static_cast<unsigned char>(head[0]) + 1;
}

/// The width and height from a JPEG stream's frame header, walking its markers inside
/// [begin, end).
std::optional<std::pair<int, int>> JpegSize(QIODevice& device, qint64 begin, qint64 end)
{
    const auto readAt = [&](qint64 at, int count) {
        return at + count <= end && device.seek(at) ? device.read(count) : QByteArray();
    };
    if (readAt(begin, 2) != QByteArray("\xFF\xD8", 2))
        return std::nullopt;
    qint64 pos = begin + 2;
    while (pos + 4 <= end) {
        const QByteArray marker = readAt(pos, 4);
        if (marker.size() < 4 || static_cast<unsigned char>(marker[0]) != 0xFF)
            return std::nullopt;
        const int code = static_cast<unsigned char>(marker[1]);
        if (code == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (code == 0xD9 || code == 0xDA) // end of image, start of scan: no frame header
            return std::nullopt;
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) { // markers without a length
            pos += 2;
            continue;
        }
        const bool frame =
            code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frame) {
            const QByteArray header = readAt(pos + 4, 5);
            if (header.size() < 5)
                return std::nullopt;
            return std::make_pair(BigEndian16(header, 3), BigEndian16(header, 1));
        }
        const int length = BigEndian16(marker, 2);
        if (length < 2)
            return std::nullopt;
        pos += 2 + length;
    }
    return std::nullopt;
}

/// The included file's name, when it is one word the description can carry.
std::optional<std::string> IncludedName(QIODevice& device, const IffChunk& chunk)
{
    if (chunk.size > kMaxNameBytes || !device.seek(chunk.offset))
        return std::nullopt;
    const QByteArray data = device.read(chunk.size);
    const QByteArray name = data.trimmed();
    if (data.size() != static_cast<qsizetype>(chunk.size) || name.isEmpty())
        return std::nullopt;
    for (char c : name) {
        if (static_cast<unsigned char>(c) <= ' ')
            return std::nullopt;
    }
    return name.toStdString();
}

/// One message line: the identifier and its values, tab-separated.
class Message
{
public:
    explicit Message(std::string_view id) : m_text("DjVuFile.") { m_text += id; }

    Message& Add(const Value& value)
    {
        m_text += '\t';
        if (!value) {
            m_text += '?';
            return *this;
        }
        std::array<char, 32> digits;
        const auto end = std::to_chars(digits.begin(), digits.end(), *value).ptr;
        m_text.append(digits.begin(), end);
        return *this;
    }
    Message& Add(std::string_view word)
    {
        m_text += '\t';
        m_text += word;
        return *this;
    }
    /// The chunk's size in kilobytes and its identifier, which end most messages.
    Message& Chunk(const IffChunk& chunk)
    {
        return Add(chunk.size / 1024.0).Add(ShownId(chunk.id));
    }
    const std::string& Text() const { return m_text; }

private:
    // Bytes that a damaged file puts where an identifier belongs would split or garble the line.
    static std::string ShownId(std::string id)
    {
        for (char& c : id) {
            if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F)
                c = '?';
        }
        return id;
    }

    std::string m_text;
};

/// The message of one chunk of a DjVu page. backgroundWidth keeps the width that the first
/// chunk of the background gave (its later chunks name their part and resolution only).
std::string DescribeChunk(QIODevice& device, const IffChunk& chunk, const PageHeader& page,
                          std::optional<int>& backgroundWidth)
{
    const std::string& id = chunk.id;
    const auto layer = [&](std::string_view message, std::optional<std::pair<int, int>> size) {
        Message m(message);
        if (size)
            m.Add(size->first).Add(size->second).Add(LayerDpi(page, size->first));
        else
            m.Add(Value()).Add(Value()).Add(Value());
        return m.Chunk(chunk).Text();
    };
    const auto jpeg = [&](std::string_view sized, std::string_view plain) {
        const auto size = JpegSize(device, chunk.offset, chunk.offset + chunk.size);
        return size ? layer(sized, size) : Message(plain).Chunk(chunk).Text();
    };
    const auto plain = [&](std::string_view message) {
        return Message(message).Chunk(chunk).Text();
    };

    if (id == "INFO")
        return plain("page_info");
    if (id == "INCL") {
        if (const std::optional<std::string> name = IncludedName(device, chunk))
            return Message("indir_chunk1").Add(*name).Chunk(chunk).Text();
        return plain("indir_chunk2");
    }
    if (id == "Sjbz") { // the mask covers the page
        if (!page.width || !page.height)
            return layer("fg_mask", std::nullopt);
        return layer("fg_mask",
                     std::make_pair(static_cast<int>(*page.width), static_cast<int>(*page.height)));
    }
    if (id == "Smmr") {
        const QByteArray& head = chunk.head;
        const bool mmr =
            head.size() >= 8 && head.startsWith("MMR") && (head[3] == 0 || head[3] == 1);
        return layer("G4_mask",
                     mmr ? std::optional(std::make_pair(BigEndian16(head, 4), BigEndian16(head, 6)))
                         : std::nullopt);
    }
    if (id == "Djbz")
        return Message("shape_dict").Add(Value()).Chunk(chunk).Text();
    if (id == "FGbz") {
        const QByteArray& head = chunk.head;
        // Version 0; the high bit says colour indices follow, compressed (their count with them).
        const bool known = head.size() >= 3 && (static_cast<unsigned char>(head[0]) & 0x7F) == 0;
        return Message("JB2_fg")
            .Add(known ? Value(BigEndian16(head, 1)) : Value())
            .Add(Value())
            .Chunk(chunk)
            .Text();
    }
    if (id == "BG44") {
        if (const auto size = Iw44Size(chunk.head)) {
            backgroundWidth = size->first;
            return layer("IW44_bg1", size);
        }
        return Message("IW44_bg2")
            .Add(Iw44Part(chunk.head))
            .Add(backgroundWidth ? LayerDpi(page, *backgroundWidth) : Value())
            .Chunk(chunk)
            .Text();
    }
    if (id == "FG44")
        return layer("IW44_fg", Iw44Size(chunk.head));
    if (id == "BGjp")
        return jpeg("JPEG_bg1", "JPEG_bg1_w");
    if (id == "FGjp")
        return jpeg("JPEG_fg1", "JPEG_fg1_w");
    if (id == "BG2k")
        return plain("JPEG2K_bg");
    if (id == "FG2k")
        return plain("JPEG2K_fg");
    if (id == "TXTa" || id == "TXTz")
        return plain("text");
    if (id == "ANTa" || id == "ANTz")
        return plain("anno2");
    if (id == "FORM:ANNO")
        return plain("anno1");
    if (id == "NDIR")
        return plain("nav_dir");
    // The colour of a LINK chunk lives in another file, which is not followed.
    if (id == "LINK")
        return plain("color_import2");
    return plain("unrecog_chunk");
}

/// The message of one chunk of an IW44 image, whose first chunk gives the image's size.
std::string DescribeIw44Chunk(const IffChunk& chunk)
{
    if (chunk.id != "PM44" && chunk.id != "BM44")
        return Message("unrecog_chunk").Chunk(chunk).Text();
    if (const auto size = Iw44Size(chunk.head))
        return Message("IW44_data1")
            .Add(size->first)
            .Add(size->second)
            .Add(kIw44Dpi)
            .Chunk(chunk)
            .Text();
    return Message("IW44_data2").Add(Iw44Part(chunk.head)).Add(kIw44Dpi).Chunk(chunk).Text();
}

std::string Ratio(const PageHeader& page, qint64 bytes)
{
    Message m("ratio");
    if (page.width && page.height && bytes > 0)
        m.Add(*page.width * *page.height * 3 / static_cast<double>(bytes));
    else
        m.Add(Value());
    return m.Add(bytes / 1024.0).Text();
}

} // namespace

std::string DescribePageFile(QIODevice& device, qint64 offset)
{
    const std::optional<IffForm> form = ReadIffForm(device, offset, kHeadBytes, kMaxChunks);
    if (!form)
        return {};
    std::vector<std::string> lines;
    PageHeader page;
    if (form->type == "DJVU") {
        for (const IffChunk& chunk : form->chunks) {
            if (chunk.id == "INFO") {
                page = ReadInfo(chunk.head);
                break;
            }
        }
        lines.push_back(Message("djvu_header")
                            .Add(page.width)
                            .Add(page.height)
                            .Add(page.dpi)
                            .Add(page.version)
                            .Text());
        std::optional<int> backgroundWidth;
        for (const IffChunk& chunk : form->chunks)
            lines.push_back(DescribeChunk(device, chunk, page, backgroundWidth));
    } else if (form->type == "PM44" || form->type == "BM44") {
        if (!form->chunks.empty()) {
            if (const auto size = Iw44Size(form->chunks.front().head)) {
                page.width = size->first;
                page.height = size->second;
            }
        }
        page.dpi = kIw44Dpi;
        lines.push_back(
            Message("IW44_header").Add(page.width).Add(page.height).Add(page.dpi).Text());
        for (const IffChunk& chunk : form->chunks)
            lines.push_back(DescribeIw44Chunk(chunk));
    } else {
        return {};
    }
    lines.push_back(Ratio(page, form->bytes));

    std::string description;
    for (const std::string& line : lines) {
        if (!description.empty())
            description += '\n';
        description += line;
    }
    return description;
}
