// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a document's directory ourselves: the library looks up every entry from the start of
// its list, which makes reading all of them quadratic in the number of pages.
#include "DocumentDirectory.h"

#include "BzzDecoder.h"
#include "IffReader.h"

namespace {

// The form of the directory written since DjVuLibre 3.0; older ones are left to the library.
constexpr int kDirectoryVersion = 1;

// Flag bits of a directory entry.
constexpr unsigned char kHasName = 0x80;
constexpr unsigned char kHasTitle = 0x40;
constexpr unsigned char kTypeMask = 0x3F;

// No directory inflates beyond this: an entry takes 4 bytes and three short names.
constexpr qsizetype kMaxInflated = qsizetype(64) << 20;

char TypeLetter(unsigned char flags)
{
    switch (flags & kTypeMask) {
    case 0:
        return 'I';
    case 1:
        return 'P';
    case 2:
        return 'T';
    case 3:
        return 'S';
    default:
        return 0;
    }
}

// Reads a zero-terminated string at position, moving it past the terminator.
std::optional<std::string> ReadString(const QByteArray& data, qsizetype& position)
{
    const qsizetype end = data.indexOf('\0', position);
    if (end < 0)
        return std::nullopt;
    std::string text(data.constData() + position, static_cast<std::size_t>(end - position));
    position = end + 1;
    return text;
}

} // namespace

std::optional<std::vector<DocumentComponent>> ReadDocumentDirectory(QIODevice& device)
{
    const std::optional<DirectoryChunk> chunk = ReadDirectoryChunk(device);
    if (!chunk || chunk->version != kDirectoryVersion)
        return std::nullopt;
    QByteArray data;
    BzzDecoder decoder(chunk->compressed);
    while (const std::optional<QByteArray> block = decoder.NextBlock()) {
        data += *block;
        if (data.size() > kMaxInflated)
            return std::nullopt;
    }
    const qsizetype count = chunk->count;
    // Three bytes of size, then one byte of flags, for each entry; the names follow.
    const qsizetype flagsAt = 3 * count;
    qsizetype position = flagsAt + count;
    if (data.size() < position)
        return std::nullopt;
    std::vector<DocumentComponent> components;
    components.reserve(static_cast<std::size_t>(count));
    int page = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const auto flags = static_cast<unsigned char>(data[flagsAt + i]);
        DocumentComponent component;
        component.type = TypeLetter(flags);
        if (component.type == 0)
            return std::nullopt;
        component.file = static_cast<int>(i);
        if (component.type == 'P')
            component.page = page++;
        std::optional<std::string> id = ReadString(data, position);
        if (!id)
            return std::nullopt;
        component.id = std::move(*id);
        if (flags & kHasName) {
            std::optional<std::string> name = ReadString(data, position);
            if (!name)
                return std::nullopt;
            component.name = std::move(*name);
        }
        if (flags & kHasTitle) {
            std::optional<std::string> title = ReadString(data, position);
            if (!title)
                return std::nullopt;
            component.title = std::move(*title);
        }
        if (component.name.empty())
            component.name = component.id;
        if (component.title.empty())
            component.title = component.id;
        components.push_back(std::move(component));
    }
    return components;
}
