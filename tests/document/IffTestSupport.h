// SPDX-License-Identifier: GPL-3.0-or-later
// Building IFF files byte by byte for the tests of the chunk walk and of page descriptions.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace test {

/// value as four bytes, big-endian.
inline QByteArray BigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

/// One chunk holding data, padded to an even length.
inline QByteArray Chunk(const QByteArray& id, const QByteArray& data)
{
    QByteArray chunk = id + BigEndian(static_cast<quint32>(data.size())) + data;
    if (data.size() % 2)
        chunk += '\0';
    return chunk;
}

/// A FORM of type holding chunks (no "AT&T" magic).
inline QByteArray Form(const QByteArray& type, const QByteArray& chunks)
{
    return "FORM" + BigEndian(static_cast<quint32>(chunks.size() + 4)) + type + chunks;
}

} // namespace test
