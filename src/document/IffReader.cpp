// SPDX-License-Identifier: GPL-3.0-or-later
// A bounded walk over IFF chunk headers.
#include "IffReader.h"

#include <QIODevice>
#include <algorithm>

namespace {

std::optional<quint32> ReadBigEndian(QIODevice& device, int bytes)
{
    char buffer[4];
    if (device.read(buffer, bytes) != bytes)
        return std::nullopt;
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | static_cast<unsigned char>(buffer[i]);
    return value;
}

std::optional<std::string> ReadId(QIODevice& device)
{
    char id[4];
    if (device.read(id, 4) != 4)
        return std::nullopt;
    return std::string(id, 4);
}

bool Printable(const std::string& id)
{
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// Positions the device after the "FORM" header at offset; returns the form's type and the
// offset where its contents end as its header says (which may lie past the device's end).
std::optional<std::pair<std::string, qint64>> OpenForm(QIODevice& device, qint64 offset)
{
    if (!device.seek(offset))
        return std::nullopt;
    std::optional<std::string> id = ReadId(device);
    if (id == "AT&T") {
        offset += 4;
        id = ReadId(device);
    }
    const std::optional<quint32> size = ReadBigEndian(device, 4);
    if (id != "FORM" || !size || *size < 4)
        return std::nullopt;
    const std::optional<std::string> type = ReadId(device);
    if (!type)
        return std::nullopt;
    return std::make_pair(*type, offset + 8 + static_cast<qint64>(*size));
}

// Positions the device after the header of the directory chunk that opens a bundled or indirect
// document; returns the chunk's declared size.
std::optional<quint32> OpenDirectoryChunk(QIODevice& device)
{
    const auto form = OpenForm(device, 0);
    if (!form || form->first != "DJVM")
        return std::nullopt;
    const std::optional<std::string> id = ReadId(device);
    const std::optional<quint32> size = ReadBigEndian(device, 4);
    if (id != "DIRM" || !size)
        return std::nullopt;
    return size;
}

} // namespace

bool IffForm::Has(std::initializer_list<const char*> ids) const
{
    for (const IffChunk& chunk : chunks) {
        for (const char* id : ids) {
            if (chunk.id == id)
                return true;
        }
    }
    return false;
}

std::optional<IffForm> ReadIffForm(QIODevice& device, qint64 offset, int headBytes,
                                   std::size_t maxChunks)
{
    const auto form = OpenForm(device, offset);
    if (!form)
        return std::nullopt;
    IffForm result;
    result.type = form->first;
    const qint64 declaredEnd = form->second;
    const qint64 end = std::min(declaredEnd, device.size());
    result.bytes = end - offset;
    result.intact = declaredEnd <= device.size();
    qint64 pos = device.pos();
    while (pos + 8 <= end && result.chunks.size() < maxChunks) {
        if (!device.seek(pos))
            break;
        std::optional<std::string> id = ReadId(device);
        const std::optional<quint32> size = ReadBigEndian(device, 4);
        if (!id || !size)
            break;
        IffChunk chunk;
        chunk.offset = pos + 8;
        chunk.size = *size;
        if (*id == "FORM" || *id == "LIST" || *id == "PROP" || *id == "CAT ") {
            const std::optional<std::string> type = ReadId(device);
            if (!type)
                break;
            *id += ':' + *type;
        }
        if (!Printable(id->substr(0, 4)) || chunk.offset + static_cast<qint64>(*size) > declaredEnd)
            result.intact = false;
        chunk.id = std::move(*id);
        const qint64 head = std::min<qint64>({headBytes, *size, end - chunk.offset});
        if (head > 0 && device.seek(chunk.offset))
            chunk.head = device.read(head);
        result.chunks.push_back(std::move(chunk));
        // Chunks are padded to an even length.
        pos += 8 + static_cast<qint64>(*size) + (*size & 1);
    }
    // The chunks fill the form to its end (the last one's pad byte may lie just outside).
    if (result.chunks.size() < maxChunks && pos != declaredEnd && pos != declaredEnd + 1)
        result.intact = false;
    return result;
}

std::optional<InfoChunk> ReadInfoChunk(const QByteArray& head)
{
    if (head.size() < 5)
        return std::nullopt;
    const auto byte = [&head](int at) { return static_cast<unsigned char>(head[at]); };
    InfoChunk info;
    info.width = (byte(0) << 8) | byte(1);
    info.height = (byte(2) << 8) | byte(3);
    info.version = byte(4);
    if (head.size() >= 6)
        info.version |= byte(5) << 8;
    // The resolution is little-endian; outside 25 … 6000 dpi, or missing, it is 300.
    if (head.size() >= 8) {
        const int dpi = byte(6) | (byte(7) << 8);
        info.dpi = dpi >= 25 && dpi <= 6000 ? dpi : 300;
    }
    // The low three bits of the flags give the orientation; values that name none are upright.
    if (head.size() >= 10) {
        switch (byte(9) & 7) {
        case 6:
            info.orientation = 1;
            break;
        case 2:
            info.orientation = 2;
            break;
        case 5:
            info.orientation = 3;
            break;
        default:
            break;
        }
    }
    return info;
}

std::optional<qint64> DirectoryChunkEnd(QIODevice& device)
{
    const std::optional<quint32> size = OpenDirectoryChunk(device);
    if (!size)
        return std::nullopt;
    return device.pos() + static_cast<qint64>(*size);
}

std::optional<DirectoryChunk> ReadDirectoryChunk(QIODevice& device)
{
    const std::optional<quint32> size = OpenDirectoryChunk(device);
    const std::optional<quint32> flags = size ? ReadBigEndian(device, 1) : std::nullopt;
    const std::optional<quint32> count = flags ? ReadBigEndian(device, 2) : std::nullopt;
    if (!size || !flags || !count)
        return std::nullopt;
    DirectoryChunk chunk;
    chunk.version = static_cast<int>(*flags & 0x7F);
    chunk.bundled = (*flags & 0x80) != 0;
    chunk.count = static_cast<int>(*count);
    const qint64 head = 3 + (chunk.bundled ? 4 * static_cast<qint64>(*count) : 0);
    if (head > static_cast<qint64>(*size))
        return std::nullopt;
    if (chunk.bundled) {
        // In one read: the device may be unbuffered, and a bundle lists thousands of offsets.
        const QByteArray offsets = device.read(4 * static_cast<qint64>(*count));
        if (offsets.size() != 4 * static_cast<qint64>(*count))
            return std::nullopt;
        const auto* bytes = reinterpret_cast<const unsigned char*>(offsets.constData());
        chunk.offsets.reserve(*count);
        for (quint32 i = 0; i < *count; ++i, bytes += 4)
            chunk.offsets.push_back(qint64((quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) |
                                           (quint32(bytes[2]) << 8) | quint32(bytes[3])));
    }
    chunk.compressed = device.read(static_cast<qint64>(*size) - head);
    return chunk;
}

std::optional<std::vector<qint64>> ReadBundleOffsets(QIODevice& device)
{
    std::optional<DirectoryChunk> chunk = ReadDirectoryChunk(device);
    if (!chunk || !chunk->bundled)
        return std::nullopt;
    return std::move(chunk->offsets);
}
