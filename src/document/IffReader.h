// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the chunk structure of DjVu files (IFF) ourselves, without decoding anything.
#pragma once

#include <QtGlobal>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class QIODevice;

/// One chunk inside a form: its id ("INFO", "Sjbz", "TXTz", "FORM:ANNO" for a nested form,
/// ...), where its header starts and the size of its contents (as the header says; it may
/// reach past the end of a damaged file).
struct IffChunk
{
    std::string id;
    qint64 offset = 0;
    quint32 size = 0;
};

/// One FORM chunk: its type ("DJVU", "DJVI", "DJVM", ...) and the chunks directly inside it,
/// in order.
struct IffForm
{
    std::string type;
    std::vector<IffChunk> chunks;
    /// Whether the form lies wholly inside the device and its chunks, with printable ids, fill
    /// it exactly: no chunk reaches past its end.
    bool intact = false;

    /// Whether a chunk with one of the ids is among the chunks.
    bool Has(std::initializer_list<const char*> ids) const;
};

/// Reads the FORM that starts at offset (at offset 0 after the "AT&T" magic, which may be
/// missing elsewhere). Every step moves forward and stays inside the form and the device, so
/// a damaged file ends the walk instead of looping. None when there is no FORM at offset.
std::optional<IffForm> ReadIffForm(QIODevice& device, qint64 offset);

/// The offsets of the component files listed in the directory of a bundled document
/// (FORM:DJVM whose first chunk is a DIRM with the bundled flag), in directory order; none
/// for anything else.
std::optional<std::vector<qint64>> ReadBundleOffsets(QIODevice& device);
