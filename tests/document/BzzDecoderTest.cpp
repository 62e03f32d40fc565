// SPDX-License-Identifier: GPL-3.0-or-later
// Our BZZ inflation against DjVuLibre's bzz tool: the same bytes for data of every kind and
// block size, and at least as much as the tool gives from damaged data.
#include "BzzDecoder.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

// Runs bzz with the arguments on input; its output file, or an empty array.
QByteArray RunBzz(const QStringList& options, const QByteArray& input)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in"));
    const QString out = dir.filePath(QStringLiteral("out"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
        return {};
    file.close();
    QProcess bzz;
    bzz.start(QStringLiteral("bzz"), options + QStringList{in, out});
    bzz.waitForFinished(60000);
    QFile result(out);
    return result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray();
}

QByteArray Inflate(const QByteArray& data)
{
    BzzDecoder decoder(data);
    QByteArray all;
    while (const std::optional<QByteArray> block = decoder.NextBlock())
        all += *block;
    return all;
}

QByteArray RandomBytes(std::mt19937& random, int size, const QByteArray& alphabet = {})
{
    QByteArray bytes(size, '\0');
    for (char& b : bytes)
        b = alphabet.isEmpty() ? static_cast<char>(random() & 0xFF)
                               : alphabet[static_cast<qsizetype>(random() % alphabet.size())];
    return bytes;
}

TEST(BzzDecoder, InflatesWhatTheToolCompressed)
{
    std::mt19937 random(16);
    const QByteArray text = "(maparea \"#1\" \"a link\" (rect 10 20 30 40) (border #FF0000))\n";
    const QByteArray inputs[] = {
        QByteArray("x"),
        text,
        text.repeated(20000),
        RandomBytes(random, 300000),
        RandomBytes(random, 500000, "ab()"),
        QByteArray(3 << 20, '\0'),
        QByteArray(200000, '(') + QByteArray(200000, ')'),
    };
    for (const QByteArray& input : inputs) {
        for (const char* option : {"-e900", "-e4096"}) {
            SCOPED_TRACE(std::to_string(input.size()) + " bytes, " + option);
            const QByteArray compressed = RunBzz({QString::fromLatin1(option)}, input);
            ASSERT_FALSE(compressed.isEmpty());
            EXPECT_TRUE(Inflate(compressed) == input);
        }
    }
}

TEST(BzzDecoder, GivesAtLeastWhatTheToolGivesFromDamagedData)
{
    // Stopping short of the library would let an annotation chunk hide part of its nesting.
    std::mt19937 random(17);
    const QByteArray input = QByteArray("((a) \"b\" (c (d)))\n").repeated(50000);
    const QByteArray compressed = RunBzz({QStringLiteral("-e900")}, input);
    ASSERT_FALSE(compressed.isEmpty());
    for (int i = 0; i < 30; ++i) {
        QByteArray damaged = compressed;
        if (i % 2 == 0) {
            damaged.truncate(1 + static_cast<qsizetype>(random() % compressed.size()));
        } else {
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
                damaged[static_cast<qsizetype>(random() % damaged.size())] ^=
                    static_cast<char>(1 << (random() % 8));
        }
        SCOPED_TRACE(i);
        const QByteArray ours = Inflate(damaged);
        EXPECT_TRUE(ours.startsWith(RunBzz({QStringLiteral("-d")}, damaged)));
    }
    // Nothing at all, and zero bytes, inflate to nothing.
    EXPECT_TRUE(Inflate(QByteArray()).isEmpty());
    EXPECT_TRUE(Inflate(QByteArray(100, '\0')).isEmpty());
}

} // namespace
