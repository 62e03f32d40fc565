// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the chunk structure of DjVu files (IFF) ourselves, without decoding anything.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class QIODevice;

/// One chunk directly inside a FORM, as its header gives it.
struct IffChunk
{
    /// "INFO", "Sjbz", "TXTz", or "FORM:ANNO" for a nested form.
    std::string id;
    /// Where the chunk's data starts in the device (after its 8-byte header).
    qint64 offset = 0;
    /// The data size the header declares (a nested form's includes its type).
    quint32 size = 0;
    /// The first bytes of the data, as many as were asked for and are there.
    QByteArray head;
};

/// One FORM chunk: its type ("DJVU", "DJVI", "DJVM", "PM44", ...) and the chunks directly inside
/// it, in order.
struct IffForm
{
    std::string type;
    /// The form's bytes from the offset it was read at: its 8-byte header and contents (as far as
    /// the device holds them), and the "AT&T" magic when it stood there.
    qint64 bytes = 0;
    std::vector<IffChunk> chunks;
    /// Whether the form lies wholly inside the device and its chunks, with printable ids, fill
    /// it exactly: no chunk reaches past its end (when the walk read every chunk).
    bool intact = false;

    /// Whether a chunk with one of the ids is among the chunks.
    bool Has(std::initializer_list<const char*> ids) const;
};

/// Reads the FORM that starts at offset (at offset 0 after the "AT&T" magic, which may be
/// missing elsewhere), with up to headBytes of each chunk's data, stopping after maxChunks
/// chunks. Every step moves forward and stays inside the form and the device, so a damaged file
/// ends the walk instead of looping. None when there is no FORM at offset.
std::optional<IffForm> ReadIffForm(QIODevice& device, qint64 offset, int headBytes = 0,
                                   std::size_t maxChunks = SIZE_MAX);

/// What a page's INFO chunk says, with the library's defaults and limits.
struct InfoChunk
{
    int width = 0; // as stored, before the page's own orientation
    int height = 0;
    int version = 0;
    int dpi = 300;
    int orientation = 0; // quarter turns counter-clockwise
};

/// Reads an INFO chunk from its first bytes (ten are enough); none when the library would
/// reject it (fewer than five bytes).
std::optional<InfoChunk> ReadInfoChunk(const QByteArray& head);

/// The directory (DIRM) that opens a bundled or indirect document (FORM:DJVM), as stored.
struct DirectoryChunk
{
    int version = 0;
    bool bundled = false;        // the components are inside the file, at offsets
    int count = 0;               // components listed
    std::vector<qint64> offsets; // of each component, for a bundle
    /// The rest of the chunk: sizes, flags and names of the components, BZZ-compressed.
    QByteArray compressed;
};

/// Where the directory chunk at the start of a bundled or indirect document ends (as its header
/// declares); none for anything else.
std::optional<qint64> DirectoryChunkEnd(QIODevice& device);

/// The directory chunk at the start of a bundled or indirect document; none for anything else.
std::optional<DirectoryChunk> ReadDirectoryChunk(QIODevice& device);

/// The offsets of the component files listed in the directory of a bundled document
/// (FORM:DJVM whose first chunk is a DIRM with the bundled flag), in directory order; none
/// for anything else.
std::optional<std::vector<qint64>> ReadBundleOffsets(QIODevice& device);
