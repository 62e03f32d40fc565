// SPDX-License-Identifier: GPL-3.0-or-later
// The folioscope-export command, run as the scripts and the thumbnail service run it.
#include "StringTable.h"
#include "TestSupport.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct Result
{
    int exitCode = -1;
    QString errors;
};

Result Export(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(FOLIOSCOPE_EXPORT_TOOL), args);
    Result result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

std::uint32_t ReadLittleEndian(const QByteArray& bytes, int offset, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ExportTool, WritesPagesAsBmpAtFullSizeOrTheGivenOne)
{
    QTemporaryDir dir;
    struct Case
    {
        QStringList args;
        int width;
        int height;
        int bits;
    };
    const QString bilevel = test::FixturePath(QStringLiteral("bilevel.djvu"));
    const QString compound = test::FixturePath(QStringLiteral("compound.djvu"));
    const QString book = test::FixturePath(QStringLiteral("book.djvu"));
    const Case cases[] = {
        // A bilevel page at its own size has two colours: written with one bit per pixel.
        {{bilevel, QStringLiteral("1"), QStringLiteral("--mode"), QStringLiteral("bw")},
         850,
         1100,
         1},
        {{compound, QStringLiteral("1")}, 600, 800, 24},
        {{compound, QStringLiteral("1"), QStringLiteral("--rotate"), QStringLiteral("1")},
         800,
         600,
         24},
        {{compound, QStringLiteral("1"), QStringLiteral("--size"), QStringLiteral("300x200"),
          QStringLiteral("--mode"), QStringLiteral("background"), QStringLiteral("--scale-method"),
          QStringLiteral("1")},
         300,
         200,
         24},
        {{test::FixturePath(QStringLiteral("rotated.djvu")), QStringLiteral("1")}, 400, 600, 1},
        {{book, QStringLiteral("5"), QStringLiteral("--size"), QStringLiteral("100x140")},
         100,
         140,
         8},
    };
    // ImageMagick reads them too, where it is installed.
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const QString out = dir.filePath(QStringLiteral("page.bmp"));
        QStringList args{QStringLiteral("page")};
        args << c.args.mid(0, 2) << out << c.args.mid(2);
        const Result result = Export(args);
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        const QByteArray bytes = ReadFile(out);
        ASSERT_GE(bytes.size(), 54);
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        EXPECT_EQ(static_cast<int>(ReadLittleEndian(bytes, 18, 4)), c.width);
        EXPECT_EQ(static_cast<int>(ReadLittleEndian(bytes, 22, 4)), c.height);
        EXPECT_EQ(static_cast<int>(ReadLittleEndian(bytes, 28, 2)), c.bits);
        EXPECT_EQ(QImage(out).size(), QSize(c.width, c.height)) << "a viewer opens it";
        if (!identify.isEmpty()) {
            QProcess imageMagick;
            imageMagick.start(identify, {QStringLiteral("-format"), QStringLiteral("%w %h"), out});
            ASSERT_TRUE(imageMagick.waitForFinished(60000));
            EXPECT_EQ(imageMagick.exitCode(), 0);
            EXPECT_EQ(QString::fromLatin1(imageMagick.readAllStandardOutput()),
                      QStringLiteral("%1 %2").arg(c.width).arg(c.height));
        }
        QFile::remove(out);
    }
}

TEST(ExportTool, ThumbnailIsTheFirstPageFittedIntoTheBoxAsPng)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("thumb.png"));
    const QString input = test::FixturePath(QStringLiteral("compound.djvu"));
    ASSERT_EQ(Export({QStringLiteral("thumbnail"), input, out}).exitCode, 0);
    QImageReader reader(out);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage thumbnail = reader.read();
    EXPECT_EQ(thumbnail.size(), QSize(96, 128));
    EXPECT_EQ(thumbnail.text(QStringLiteral("Thumb::URI")), QUrl::fromLocalFile(input).toString());
    EXPECT_FALSE(thumbnail.text(QStringLiteral("Thumb::MTime")).isEmpty());

    ASSERT_EQ(Export({QStringLiteral("thumbnail"), QStringLiteral("-s"), QStringLiteral("256"),
                      test::FixturePath(QStringLiteral("book.djvu")), out})
                  .exitCode,
              0);
    EXPECT_EQ(QImage(out).size(), QSize(183, 256));
    // Never larger than the page itself.
    ASSERT_EQ(Export({QStringLiteral("thumbnail"), QStringLiteral("-s"), QStringLiteral("1000"),
                      test::FixturePath(QStringLiteral("photo.djvu")), out})
                  .exitCode,
              0);
    EXPECT_EQ(QImage(out).size(), QSize(400, 300));
}

TEST(ExportTool, FailuresExitWithTheirCodeAndWriteNothing)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.bmp"));
    const QString notDjVu = test::FixturePath(QStringLiteral("not-djvu.djvu"));
    const QString photo = test::FixturePath(QStringLiteral("photo.djvu"));
    const QString damaged = test::FixturePath(QStringLiteral("damaged-dictionary.djvu"));
    const QString missing = dir.filePath(QStringLiteral("missing.djvu"));
    const QString fifo = dir.filePath(QStringLiteral("pipe.djvu"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case
    {
        QStringList args;
        int exitCode;
        QString message;
    };
    const QString usage = QStringLiteral("usage: folioscope-export");
    const Case cases[] = {
        {{QStringLiteral("page"), notDjVu, QStringLiteral("1"), out},
         1,
         LoadString(253) + notDjVu + LoadString(256)},
        {{QStringLiteral("thumbnail"), test::FixturePath(QStringLiteral("empty.djvu")), out},
         1,
         LoadString(253)},
        {{QStringLiteral("page"), photo, QStringLiteral("1"), out, QStringLiteral("--mode"),
          QStringLiteral("bw")},
         3,
         LoadString(222)},
        {{QStringLiteral("page"), photo, QStringLiteral("2"), out}, 2, usage},
        {{QStringLiteral("page"), photo, QStringLiteral("0"), out}, 2, usage},
        {{QStringLiteral("page"), photo, QStringLiteral("1"), out, QStringLiteral("--size"),
          QStringLiteral("0x5")},
         2,
         usage},
        {{QStringLiteral("page"), photo, QStringLiteral("1"), out, QStringLiteral("--mode"),
          QStringLiteral("sepia")},
         2,
         usage},
        {{QStringLiteral("page"), photo, QStringLiteral("1"), out, QStringLiteral("--scale-method"),
          QStringLiteral("2")},
         2,
         usage},
        {{QStringLiteral("page"), photo, QStringLiteral("1")}, 2, usage},
        {{QStringLiteral("thumbnail"), QStringLiteral("-s"), QStringLiteral("x"), photo, out},
         2,
         usage},
        {{QStringLiteral("convert"), photo}, 2, usage},
        {{}, 2, usage},
        {{QStringLiteral("page"), photo, QStringLiteral("1"),
          dir.filePath(QStringLiteral("no/such/folder.bmp"))},
         4,
         QStringLiteral("cannot write")},
        // Damaged documents end within the bound with the page's failure.
        {{QStringLiteral("page"), damaged, QStringLiteral("1"), out}, 3, LoadString(210)},
        {{QStringLiteral("thumbnail"), damaged, out}, 3, LoadString(210)},
        {{QStringLiteral("page"), test::FixturePath(QStringLiteral("form-past-end.djvu")),
          QStringLiteral("1"), out},
         3,
         LoadString(210)},
        {{QStringLiteral("page"), test::FixturePath(QStringLiteral("incl-loop-damaged.djvu")),
          QStringLiteral("3"), out},
         3,
         LoadString(210)},
        {{QStringLiteral("page"), test::FixturePath(QStringLiteral("component-link/index.djvu")),
          QStringLiteral("2"), out},
         3,
         LoadString(210)},
        // What cannot be read is named with the reason, not called "no DjVu file".
        {{QStringLiteral("page"), missing, QStringLiteral("1"), out},
         1,
         LoadString(253) + missing + QLatin1Char('\n') + LoadString(310)},
        {{QStringLiteral("thumbnail"), dir.path(), out},
         1,
         LoadString(253) + dir.path() + QLatin1Char('\n') + LoadString(312)},
        {{QStringLiteral("thumbnail"), fifo, out},
         1,
         LoadString(253) + fifo + QLatin1Char('\n') + LoadString(313)},
        {{QStringLiteral("page"), QStringLiteral("/dev/zero"), QStringLiteral("1"), out},
         1,
         LoadString(253) + QStringLiteral("/dev/zero\n") + LoadString(313)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Result result = Export(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.errors.contains(c.message)) << result.errors.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(ExportTool, DamagedDocumentsExportTheirSoundPages)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.bmp"));
    // A valid page followed by zeros to 2 GiB: only the page is read.
    const QString padded = dir.filePath(QStringLiteral("padded.djvu"));
    ASSERT_TRUE(QFile::copy(test::FixturePath(QStringLiteral("bilevel.djvu")), padded));
    ASSERT_TRUE(QFile(padded).resize(qint64(2) << 30));
    const QStringList cases[] = {
        {test::FixturePath(QStringLiteral("deep-anta.djvu")), QStringLiteral("1")},
        {test::FixturePath(QStringLiteral("deep-antz.djvu")), QStringLiteral("1")},
        {test::FixturePath(QStringLiteral("form-past-end.djvu")), QStringLiteral("2")},
        {test::FixturePath(QStringLiteral("component-link/index.djvu")), QStringLiteral("3")},
        {padded, QStringLiteral("1")},
    };
    for (const QStringList& c : cases) {
        SCOPED_TRACE(c.join(QLatin1Char(' ')).toStdString());
        const Result result = Export(QStringList{QStringLiteral("page")} + c + QStringList{out});
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_FALSE(QImage(out).isNull());
        QFile::remove(out);
    }
}

} // namespace
