// SPDX-License-Identifier: GPL-3.0-or-later
// Walking chunk headers of intact and damaged files.
#include "IffReader.h"

#include "IffTestSupport.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using test::BigEndian;
using test::Chunk;
using test::Form;

std::optional<IffForm> Read(QByteArray bytes, qint64 offset = 0)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadIffForm(buffer, offset);
}

std::vector<std::string> Ids(const std::optional<IffForm>& form)
{
    std::vector<std::string> ids;
    for (const IffChunk& chunk : form.value().chunks)
        ids.push_back(chunk.id);
    return ids;
}

TEST(IffReader, ListsTheChunksOfAForm)
{
    const QByteArray page =
        "AT&T" + Form("DJVU", Chunk("INFO", QByteArray(10, 'i')) + Chunk("Sjbz", "odd") +
                                  Form("ANNO", Chunk("ANTa", "(x)")) + Chunk("TXTz", "t"));
    const std::optional<IffForm> form = Read(page);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->type, "DJVU");
    EXPECT_EQ(Ids(form), (std::vector<std::string>{"INFO", "Sjbz", "FORM:ANNO", "TXTz"}));
    EXPECT_TRUE(form->Has({"TXTa", "TXTz"}));
    EXPECT_TRUE(form->intact);
    EXPECT_FALSE(form->Has({"ANTa"}));
    EXPECT_EQ(form->bytes, page.size()); // the magic, the form's header and its contents
    EXPECT_EQ(form->chunks[1].offset, 4 + 12 + 18 + 8);
    EXPECT_EQ(form->chunks[1].size, 3u);
    EXPECT_EQ(form->chunks[2].size, 16u); // a nested form's size counts its type
    {
        QByteArray bytes = page;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const std::optional<IffForm> heads = ReadIffForm(buffer, 0, 4, 2);
        ASSERT_TRUE(heads);
        ASSERT_EQ(heads->chunks.size(), 2u); // stopped after two chunks
        EXPECT_EQ(heads->chunks[0].head, "iiii");
        EXPECT_EQ(heads->chunks[1].head, "odd"); // no more than the chunk holds
    }
    // A form inside a bundle has no magic.
    const std::optional<IffForm> inner =
        Read(QByteArray(6, 'x') + Form("DJVI", Chunk("ANTz", "a")), 6);
    ASSERT_TRUE(inner);
    EXPECT_EQ(Ids(inner), std::vector<std::string>{"ANTz"});
    EXPECT_EQ(inner->chunks[0].offset, 6 + 12 + 8);
}

TEST(IffReader, DamagedFilesEndTheWalk)
{
    const QByteArray info = Chunk("INFO", QByteArray(10, 'i'));
    // Zero bytes after the form, zero-sized chunks of zero ids inside it, a size past the end,
    // a form cut short: the walk ends, keeping what it saw.
    EXPECT_EQ(Ids(Read("AT&T" + Form("DJVU", info) + QByteArray(2000, '\0'))),
              std::vector<std::string>{"INFO"});
    EXPECT_EQ(Read("AT&T" + Form("DJVU", info + QByteArray(64, '\0')))->chunks.size(), 9u);
    EXPECT_EQ(Ids(Read("AT&T" + Form("DJVU", info + "TXTz" + BigEndian(0xFFFFFFF0u)))),
              (std::vector<std::string>{"INFO", "TXTz"}));
    EXPECT_EQ(Ids(Read(("AT&T" + Form("DJVU", info + info)).left(30))),
              std::vector<std::string>{"INFO"});
    // Each of these forms is damaged, and says so.
    const QByteArray damaged[] = {
        "AT&T" + Form("DJVU", info + QByteArray(64, '\0')),
        "AT&T" + Form("DJVU", info + "TXTz" + BigEndian(0xFFFFFFF0u)),
        ("AT&T" + Form("DJVU", info + info)).left(30),
        "AT&T" + Form("DJVU", info + Chunk("AN\x01a", "x")),
        "AT&T" + Form("DJVU", info + "TX"),
    };
    for (const QByteArray& bytes : damaged)
        EXPECT_FALSE(Read(bytes)->intact) << bytes.toHex().toStdString();
    EXPECT_TRUE(Read("AT&T" + Form("DJVU", info) + QByteArray(2000, '\0'))->intact);
    EXPECT_FALSE(Read("AT&TFORM"));
    EXPECT_FALSE(Read("This is not a DjVu document."));
    EXPECT_FALSE(Read(QByteArray()));
}

TEST(IffReader, BundleOffsets)
{
    const QString path = test::FixturePath(QStringLiteral("book.djvu"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<std::vector<qint64>> offsets = ReadBundleOffsets(file);
    ASSERT_TRUE(offsets);
    ASSERT_EQ(offsets->size(), 5u);
    for (qint64 offset : *offsets) {
        const std::optional<IffForm> form = ReadIffForm(file, offset);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->type, "DJVU");
        EXPECT_EQ(form->chunks.front().id, "INFO");
        EXPECT_TRUE(form->intact);
    }
    QFile single(test::FixturePath(QStringLiteral("bilevel.djvu")));
    ASSERT_TRUE(single.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ReadBundleOffsets(single));
    QFile indirect(test::FixturePath(QStringLiteral("book-indirect/index.djvu")));
    ASSERT_TRUE(indirect.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ReadBundleOffsets(indirect)); // its directory is not a bundle's

    // Where the directory chunk ends, for a bundle and an indirect index alike; nothing else
    // has one.
    for (QFile* document : {&file, &indirect}) {
        const std::optional<IffForm> form = ReadIffForm(*document, 0);
        ASSERT_TRUE(form);
        ASSERT_EQ(form->chunks.front().id, "DIRM");
        EXPECT_EQ(DirectoryChunkEnd(*document),
                  form->chunks.front().offset + form->chunks.front().size);
    }
    EXPECT_FALSE(DirectoryChunkEnd(single));
}

} // namespace

namespace {

// Shorter INFO chunks, as old files have them: what is missing takes the library's defaults.
TEST(IffReader, ShortInfoChunksTakeTheDefaults)
{
    EXPECT_FALSE(ReadInfoChunk(QByteArray("\x01\x2c\x00", 3)));
    EXPECT_FALSE(ReadInfoChunk(QByteArray("\x01\x2c\x00\xc8", 4)));
    const std::optional<InfoChunk> five = ReadInfoChunk(QByteArray("\x01\x2c\x00\xc8\x14", 5));
    ASSERT_TRUE(five);
    EXPECT_EQ(five->width, 300);
    EXPECT_EQ(five->height, 200);
    EXPECT_EQ(five->version, 20);
    EXPECT_EQ(five->dpi, 300);
    EXPECT_EQ(five->orientation, 0);
    const std::optional<InfoChunk> eight =
        ReadInfoChunk(QByteArray("\x01\x2c\x00\xc8\x18\x00\x96\x00", 8));
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->dpi, 150);
    EXPECT_EQ(eight->orientation, 0); // no flags byte
}

} // namespace
