// SPDX-License-Identifier: GPL-3.0-or-later
// The mutator of bench/fuzz-documents.sh: writes one seeded mutation of a DjVu file. The same
// seed gives the same mutation, so every faulty file can be made again.
// Usage: FuzzMutate IN OUT SEED; prints the kind of damage done.
#include "IffReader.h"

#include <QBuffer>
#include <QFile>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Every chunk of the file, forms included, down to nested forms, each with the offset of its
// header (where the damage is done) instead of that of its data.
void CollectChunks(QIODevice& device, qint64 offset, int depth, std::vector<IffChunk>& out)
{
    const std::optional<IffForm> form = ReadIffForm(device, offset);
    if (!form || depth > 4)
        return;
    for (IffChunk chunk : form->chunks) {
        chunk.offset -= 8;
        out.push_back(chunk);
        if (chunk.id.rfind("FORM:", 0) == 0)
            CollectChunks(device, chunk.offset, depth + 1, out);
    }
}

void PutBigEndian(QByteArray& bytes, qint64 at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

qint64 PaddedEnd(const IffChunk& chunk)
{
    return chunk.offset + 8 + chunk.size + (chunk.size & 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: FuzzMutate IN OUT SEED\n", stderr);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    QByteArray bytes = in.readAll();
    std::mt19937 random(static_cast<std::uint32_t>(std::stoul(argv[3])));
    const auto pick = [&](qint64 n) {
        return std::uniform_int_distribution<qint64>(0, std::max<qint64>(0, n - 1))(random);
    };

    std::vector<IffChunk> chunks;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CollectChunks(buffer, 0, 0, chunks);
    }
    const char* kinds[] = {"truncate", "flip", "length", "id", "swap"};
    std::string kind = kinds[pick(5)];
    if (chunks.empty() && kind != "flip")
        kind = "truncate";
    if (kind == "swap") {
        // Two chunks that do not overlap change places; a file without such a pair gets flips.
        IffChunk a = chunks[static_cast<std::size_t>(pick(qint64(chunks.size())))];
        IffChunk b = chunks[static_cast<std::size_t>(pick(qint64(chunks.size())))];
        if (b.offset < a.offset)
            std::swap(a, b);
        if (PaddedEnd(a) <= b.offset && PaddedEnd(b) <= bytes.size()) {
            const QByteArray first = bytes.mid(a.offset, PaddedEnd(a) - a.offset);
            const QByteArray between = bytes.mid(PaddedEnd(a), b.offset - PaddedEnd(a));
            const QByteArray second = bytes.mid(b.offset, PaddedEnd(b) - b.offset);
            bytes.replace(a.offset, PaddedEnd(b) - a.offset, second + between + first);
        } else {
            kind = "flip";
        }
    }
    if (kind == "truncate" && bytes.size() > 1) {
        bytes.truncate(1 + pick(bytes.size() - 1));
    } else if (kind == "flip") {
        for (qint64 n = 1 + pick(8); n > 0; --n)
            bytes[pick(bytes.size())] ^= static_cast<char>(1 << pick(8));
    } else if (kind == "length") {
        const IffChunk& chunk = chunks[static_cast<std::size_t>(pick(qint64(chunks.size())))];
        const quint32 lengths[] = {0,
                                   1,
                                   0xFFFFFFFFu,
                                   0x7FFFFFFFu,
                                   chunk.size + 1,
                                   chunk.size + 2,
                                   chunk.size ? chunk.size - 1 : 0,
                                   chunk.size * 2,
                                   static_cast<quint32>(bytes.size())};
        PutBigEndian(bytes, chunk.offset + 4, lengths[pick(9)]);
    } else if (kind == "id") {
        const IffChunk& chunk = chunks[static_cast<std::size_t>(pick(qint64(chunks.size())))];
        const char* ids[] = {"FORM", "INCL", "ANTa", "ANTz", "Djbz", "Sjbz", "DIRM", "TXTz"};
        if (pick(2) == 0) {
            for (int i = 0; i < 4; ++i)
                bytes[chunk.offset + i] = static_cast<char>(pick(256));
        } else {
            bytes.replace(chunk.offset, 4, ids[pick(8)], 4);
        }
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return 1;
    std::printf("%s\n", kind.c_str());
    return 0;
}
