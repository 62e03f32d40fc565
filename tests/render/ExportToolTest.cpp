// SPDX-License-Identifier: GPL-3.0-or-later
// The folioscope-export command, run as the scripts and the thumbnail service run it.
#include "StringTable.h"
#include "TestSupport.h"
#include "TextExtraction.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the export tool as a child process and judges it from outside, by exit code, messages,
// standard output and the files it leaves. The tests expect 1 for a document that cannot be
// opened, 2 for wrong arguments, 3 for a page that cannot be given and 4 for a target that cannot
// be written. What the info and text commands report is compared with the output of djvudump and
// djvutxt, which must be installed, over a shared list of documents. Temporary folders hold the
// output, so the fixtures stay unchanged.
struct Result
{
    // Stays -1 when the tool did not start, ran past the time limit or crashed, so such a run
    // matches none of the expected codes.
    int exitCode = -1;
    QString errors;
    QByteArray output;
};

/// Runs the tool with args; asOtherUser runs it as the unprivileged user 65534.
Result Export(const QStringList& args, bool asOtherUser = false)
{
    QProcess process;
    // Changing the user and dropping the groups takes root's rights, so callers ask for this only
    // when they run as root.
    if (asOtherUser)
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups"),
                                  QStringLiteral(FOLIOSCOPE_EXPORT_TOOL)} +
                          args);
    else
        process.start(QStringLiteral(FOLIOSCOPE_EXPORT_TOOL), args);
    Result result;
    // A run that hangs is given up after 60 seconds; the QProcess destructor then kills the child.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.errors = QString::fromUtf8(process.readAllStandardError());
    result.output = process.readAllStandardOutput();
    return result;
}

std::uint32_t ReadLittleEndian(const QByteArray& bytes, int offset, int size)
{
    // Gathers from the highest byte down: a width of 850 is stored as 52 03 00 00 and comes back
    // as 0x0352. The caller makes sure that offset + size lies within the data.
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

QByteArray ReadFile(const QString& path)
{
    // A file that cannot be opened gives the same empty array as an empty file. Where the
    // difference matters, the caller has to ask QFile::exists as well.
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
    // The first two arguments are the document and the page; options follow. The expected bit
    // count tells which reduction took place: 1 for two colours, 8 for a larger palette, 24 for
    // true colour.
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
        // The output path belongs between the page number and the options, so the case's list is
        // cut after two entries: "page compound.djvu 1 page.bmp --rotate 1".
        args << c.args.mid(0, 2) << out << c.args.mid(2);
        const Result result = Export(args);
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        const QByteArray bytes = ReadFile(out);
        // The header fields read below reach up to offset 30, so a shorter file must stop the test
        // here.
        ASSERT_GE(bytes.size(), 54);
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        EXPECT_EQ(static_cast<int>(ReadLittleEndian(bytes, 18, 4)), c.width);
        // The height is compared as a signed number, so a top-down bitmap, whose stored height is
        // negative, would fail.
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
        // The same name serves the next case. A file left behind would let that case pass on old
        // output.
        QFile::remove(out);
    }
}

TEST(ExportTool, ThumbnailIsTheFirstPageFittedIntoTheBoxAsPng)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("thumb.png"));
    const QString input = test::FixturePath(QStringLiteral("compound.djvu"));
    // No size is given, so this also fixes the default box of 128: the page of 600 × 800 is scaled
    // by 128 / 800 to 96 × 128.
    ASSERT_EQ(Export({QStringLiteral("thumbnail"), input, out}).exitCode, 0);
    QImageReader reader(out);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage thumbnail = reader.read();
    EXPECT_EQ(thumbnail.size(), QSize(96, 128));
    // These two text keys belong to the freedesktop thumbnail convention, by which a file manager
    // finds out whether a stored thumbnail still matches its document.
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
    // The box of 1000 would allow enlarging, but the result keeps the page's own 400 × 300.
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
    // Nothing ever writes to this pipe. A tool that opened it for reading in the ordinary way
    // would wait until the time limit and give -1 instead of the expected 1.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString abc = test::FixturePath(QStringLiteral("abc.djvu"));
    const QString bad = test::FixturePath(QStringLiteral("bad-component/index.djvu"));
    struct Case
    {
        QStringList args;
        int exitCode;
        QString message;
    };
    const QString usage = QStringLiteral("usage: folioscope-export");
    // The message needs to be contained in the error output, not equal to it, so a case may name
    // just the part that matters to it. The order within a case is arguments, exit code, message.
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
        // The text and the page information.
        {{QStringLiteral("info"), bad, QStringLiteral("3")}, 3, LoadString(210)},
        {{QStringLiteral("info"), abc, QStringLiteral("4")}, 2, usage},
        {{QStringLiteral("info"), abc, QStringLiteral("0")}, 2, usage},
        {{QStringLiteral("info")}, 2, usage},
        {{QStringLiteral("info"), notDjVu}, 1, LoadString(253) + notDjVu},
        {{QStringLiteral("text"), abc}, 2, usage},
        {{QStringLiteral("text"), abc, QStringLiteral("x"), out}, 2, usage},
        {{QStringLiteral("text"), abc, QStringLiteral("1"), out, out}, 2, usage},
        {{QStringLiteral("text"), notDjVu, out}, 1, LoadString(253) + notDjVu},
        {{QStringLiteral("text"), abc, dir.filePath(QStringLiteral("no/such/folder.txt"))},
         4,
         QStringLiteral("cannot write")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Result result = Export(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.errors.contains(c.message)) << result.errors.toStdString();
        // Checked after each case, including those that write elsewhere or name no target, so a
        // file left by one failure cannot be hidden by the next.
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(ExportTool, DamagedDocumentsExportTheirSoundPages)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.bmp"));
    // A valid page followed by zeros to 2 GiB: only the page is read.
    const QString padded = dir.filePath(QStringLiteral("padded.djvu"));
    // Works on a copy, since the next step changes the file's length.
    ASSERT_TRUE(QFile::copy(test::FixturePath(QStringLiteral("bilevel.djvu")), padded));
    // 2 << 30 is 2,147,483,648, one more than a signed 32-bit length can hold, hence the qint64.
    // Extending a file this way normally stores no data for the zeros.
    ASSERT_TRUE(QFile(padded).resize(qint64(2) << 30));
    // Two of these documents also stand among the failures: page 1 of form-past-end.djvu and page
    // 2 of component-link fail there, while their neighbours must be exported here.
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

/// One chunk of a page as djvudump lists it, or as the page information shows it.
struct ListedChunk
{
    QString id;
    QString size;        // in Kb with one decimal
    QString description; // what follows
};

/// The page forms djvudump lists for a document, in page order, each with the chunks directly
/// inside it; formKb is the form's own bytes in Kb (its header included, and the magic of a
/// page that is a file of its own).
struct DumpedPage
{
    std::vector<ListedChunk> chunks;
    QString formKb;
};

// Sizes are compared as text with one decimal, the precision of the tool's own output: 1536 bytes
// become "1.5" on both sides.
QString Kb(qint64 bytes)
{
    return QString::asprintf("%.1f", bytes / 1024.0);
}

std::vector<DumpedPage> Djvudump(const QString& path)
{
    QProcess dump;
    dump.start(QStringLiteral("djvudump"), {path});
    dump.waitForFinished(60000);
    // Takes a line apart into indentation, chunk name, length in bytes and description. The
    // indentation is captured because it alone tells which chunk lies inside which form.
    static const QRegularExpression line(QStringLiteral("^( *)(\\S+) \\[(\\d+)\\] *(.*)$"));
    std::vector<DumpedPage> pages;
    // The indentation of the page form being read, or -1 outside a page. As -1 is below any real
    // indentation, lines are then passed over until the next page form.
    qsizetype pageIndent = -1;
    bool bundled = false;
    for (const QString& text : QString::fromUtf8(dump.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        const qsizetype indent = m.capturedLength(1);
        const qint64 bytes = m.captured(3).toLongLong();
        if (m.captured(2) == QLatin1String("FORM:DJVM"))
            bundled = true;
        if (m.captured(2) == QLatin1String("FORM:DJVU")) {
            pageIndent = indent;
            // The 8 bytes are the form's name and length, which the listed number leaves out. A
            // page that is a file of its own begins with 4 more bytes of magic; in a bundled
            // document these belong to the file as a whole.
            pages.push_back({{}, Kb(bytes + 8 + (bundled ? 0 : 4))});
        } else if (indent <= pageIndent) {
            // A line no deeper than the page form ends the page. Without this, the chunks of a
            // following form that is not a page would be added to it.
            pageIndent = -1;
        } else if (pageIndent >= 0 && indent == pageIndent + 2) {
            // One level of nesting is two spaces. Deeper lines belong to forms within the page and
            // are left out.
            pages.back().chunks.push_back({m.captured(2), Kb(bytes), m.captured(4)});
        }
    }
    return pages;
}

/// The page information of every page as the info command prints it.
struct ShownPage
{
    QString header;
    std::vector<ListedChunk> chunks;
    QString ratioKb;
};

std::vector<ShownPage> ShownPages(const QByteArray& output)
{
    // A chunk line gives the size first, then the name in quotes, then the description, with tabs
    // between them.
    static const QRegularExpression chunk(QStringLiteral("^ *([\\d.]+) Kb\t'([^']*)'\t(.*)$"));
    static const QRegularExpression ratio(
        QStringLiteral("^Compression ratio: \\S+ \\(([\\d.]+) Kb\\)$"));
    std::vector<ShownPage> pages;
    for (const QString& text : QString::fromUtf8(output).split('\n')) {
        if (text.startsWith(QLatin1String("Page "))) {
            // A line "Page N" opens a new entry and later lines fill it. Output for a single
            // requested page has no such line and would yield no entries, so this reader suits the
            // whole document's output.
            pages.emplace_back();
        } else if (pages.empty()) {
            continue;
        } else if (text.startsWith(QLatin1String("DJVU Image"))) {
            pages.back().header = text;
        } else if (const QRegularExpressionMatch m = chunk.match(text); m.hasMatch()) {
            // The name is the second capture and the size the first; they are swapped here to
            // match the order in ListedChunk.
            pages.back().chunks.push_back({m.captured(2), m.captured(1), m.captured(3)});
        } else if (const QRegularExpressionMatch r = ratio.match(text); r.hasMatch()) {
            pages.back().ratioKb = r.captured(1);
        }
    }
    return pages;
}

QStringList DocumentsToCompare()
{
    QStringList paths;
    for (const char* name :
         {"bilevel.djvu", "photo.djvu", "compound.djvu", "rotated.djvu", "book.djvu", "links.djvu",
          "text.djvu", "shared.djvu", "layers.djvu", "letter.djvu", "abc.djvu"})
        paths << test::FixturePath(QString::fromLatin1(name));
    for (const char* name : {"djvulibre-book-en.djvu", "djvulibre-book-ru.djvu", "djvu3spec.djvu",
                             "djvu2spec.djvu", "lizard2002.djvu", "lizard2007.djvu"}) {
        // The real documents are optional: an empty path means that the file is not there, and the
        // comparison goes on without it.
        const QString path = test::RealDocumentPath(QString::fromLatin1(name));
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}

TEST(ExportTool, InfoShowsWhatDjvudumpListsOfEachPage)
{
    static const QRegularExpression info(
        QStringLiteral("^DjVu (\\d+)x(\\d+), v(\\d+), (\\d+) dpi"));
    // The picture size at the end is optional in the pattern, as the later parts of a layered
    // image need not repeat it. The lazy middle leaves the size to the last group when it is
    // present.
    static const QRegularExpression iw44(QStringLiteral("^IW4 data #(\\d+),.*?(, (\\d+x\\d+))?$"));
    static const QRegularExpression colours(QStringLiteral("^JB2 colors data, v0, (\\d+) colors"));
    for (const QString& path : DocumentsToCompare()) {
        SCOPED_TRACE(path.toStdString());
        const Result result = Export({QStringLiteral("info"), path});
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        const std::vector<DumpedPage> dumped = Djvudump(path);
        const std::vector<ShownPage> shown = ShownPages(result.output);
        // The counts must agree before the loops run, since both lists are indexed with the same
        // number.
        ASSERT_EQ(shown.size(), dumped.size());
        for (std::size_t page = 0; page < shown.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            const std::vector<ListedChunk>& want = dumped[page].chunks;
            const std::vector<ListedChunk>& got = shown[page].chunks;
            ASSERT_EQ(got.size(), want.size());
            EXPECT_EQ(shown[page].ratioKb, dumped[page].formKb);
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].id, want[i].id);
                EXPECT_EQ(got[i].size, want[i].size) << want[i].id.toStdString();
                if (const QRegularExpressionMatch m = info.match(want[i].description);
                    m.hasMatch() && want[i].id == QLatin1String("INFO")) {
                    // djvudump names the version before the resolution and the tool names it
                    // after, so captures 3 and 4 change places.
                    EXPECT_EQ(shown[page].header,
                              QStringLiteral("DJVU Image (%1x%2, %3 dpi) version %4:")
                                  .arg(m.captured(1), m.captured(2), m.captured(4), m.captured(3)));
                }
                if (const QRegularExpressionMatch m = iw44.match(want[i].description);
                    m.hasMatch()) {
                    // The first chunk of a layered image is expected to show its size, as in
                    // "(600x800,", and later ones their number, as in "(part 2,".
                    const QString expected =
                        m.captured(1) == QLatin1String("1")
                            ? QLatin1Char('(') + m.captured(3) + QLatin1Char(',')
                            : QStringLiteral("(part %1,").arg(m.captured(1));
                    EXPECT_TRUE(got[i].description.contains(expected))
                        << got[i].description.toStdString() << " / " << expected.toStdString();
                }
                if (const QRegularExpressionMatch m = colours.match(want[i].description);
                    m.hasMatch()) {
                    const QString count = m.captured(1);
                    // The plural follows the count: "(1 color," but "(5 colors,".
                    EXPECT_TRUE(got[i].description.contains(
                        QStringLiteral("(%1 color%2,")
                            .arg(count, count == QLatin1String("1") ? "" : "s")))
                        << got[i].description.toStdString();
                }
            }
        }
    }
}

/// The text of one page as djvutxt gives it, without the form feed that ends the page.
QByteArray Djvutxt(const QString& path, int page)
{
    QProcess txt;
    txt.start(QStringLiteral("djvutxt"), {QStringLiteral("--page=%1").arg(page), path});
    txt.waitForFinished(60000);
    QByteArray text = txt.readAllStandardOutput();
    // One form feed is taken off, no more, so that one belonging to the page's own text would
    // stay.
    if (text.endsWith('\f'))
        text.chop(1);
    return text;
}

TEST(ExportTool, TextOfEachPageIsWhatDjvutxtReads)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("page.txt"));
    // Counts the comparisons really made. Pages may be skipped below, and without the check at the
    // end the test could pass having compared nothing.
    int compared = 0;
    for (const QString& path : DocumentsToCompare()) {
        // The first pages of the long real documents, every page of the others.
        for (int page = 1; page <= 6; ++page) {
            SCOPED_TRACE(path.toStdString() + " page " + std::to_string(page));
            const Result result =
                Export({QStringLiteral("text"), path, QString::number(page), out});
            // The number of pages is not known here. Code 2 for a page number past the end serves
            // as the stop sign: a document of three pages leaves the loop at page 4.
            if (result.exitCode == 2)
                break; // past the last page
            ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
            const QByteArray reference = Djvutxt(path, page);
            // Text that is not UTF-8 is read in the system's encoding and cannot come out
            // byte for byte.
            QStringDecoder utf8(QStringDecoder::Utf8);
            // The decoder converts when its result is assigned to the string, so the error flag
            // has a meaning only after this line.
            const QString decoded = utf8(reference);
            if (utf8.hasError())
                continue;
            // djvutxt ends a page's text with a line feed when the text does not end in one;
            // the export removes the fragments repeated after hyphenated line breaks.
            QString expected;
            qsizetype examined = 0;
            // The reference goes through the same clean-up as the exported text, so the comparison
            // is about reading the text and not about the removal of fragments.
            AppendPageText(expected, reference.toStdString(), examined);
            expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            QString text = QString::fromUtf8(ReadFile(out));
            // The look-behind inspects the two characters ending at the line feed, so the pattern
            // finds a line feed without a carriage return before it. This has to be checked before
            // the line ends are made alike below.
            EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\n(?<!\r\n)"))));
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            // One missing line feed at the end is accepted; any other difference fails.
            EXPECT_TRUE(text == expected || text + '\n' == expected)
                << text.toStdString() << "\n----\n"
                << expected.toStdString();
            ++compared;
        }
    }
    EXPECT_GT(compared, 40);
}

TEST(ExportTool, TextAndInfoOfWholeDocumentsAndTheirFailures)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("text.txt"));
    const QString abc = test::FixturePath(QStringLiteral("abc.djvu"));
    // Pages follow one another with nothing between them; no text gives an empty file.
    ASSERT_EQ(Export({QStringLiteral("text"), abc, out}).exitCode, 0);
    EXPECT_EQ(ReadFile(out), "abc");
    ASSERT_EQ(Export({QStringLiteral("text"), abc, QStringLiteral("2"), out}).exitCode, 0);
    EXPECT_EQ(ReadFile(out), "b");
    ASSERT_EQ(Export({QStringLiteral("text"), test::FixturePath(QStringLiteral("photo.djvu")), out})
                  .exitCode,
              0);
    // An empty result alone would not tell an empty file from a missing one, so existence is
    // checked first.
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_EQ(ReadFile(out), "");

    // Each page after a line "Page N", blank lines between; one page alone without it.
    const Result all = Export({QStringLiteral("info"), abc});
    ASSERT_EQ(all.exitCode, 0);
    const Result second = Export({QStringLiteral("info"), abc, QStringLiteral("2")});
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.output.startsWith("DJVU Image (200x100, 100 dpi) version 24:\n\n"));
    EXPECT_TRUE(second.output.endsWith(" Kb)\n"));
    const auto labels = [](const QByteArray& output) {
        // With the multi-line option ^ and $ match at line ends, so labels are counted as whole
        // lines and not where "Page" occurs within other text.
        static const QRegularExpression label(QStringLiteral("^Page \\d+$"),
                                              QRegularExpression::MultilineOption);
        return QString::fromUtf8(output).count(label);
    };
    EXPECT_EQ(labels(all.output), 3);
    // The text for page 2 alone must appear unchanged within the whole. It ends in a line feed, so
    // the one added before "Page 3" makes the blank line between them.
    EXPECT_TRUE(all.output.contains("\nPage 2\n" + second.output + "\nPage 3\n"));
    EXPECT_TRUE(all.output.startsWith("Page 1\nDJVU Image"));

    // An undecodable page: string 210, the other pages still shown.
    const QString bad = test::FixturePath(QStringLiteral("bad-component/index.djvu"));
    const Result damaged = Export({QStringLiteral("info"), bad});
    EXPECT_EQ(damaged.exitCode, 3);
    // The failure is named on the error output with its page number, while the standard output
    // carries the four pages that can be shown, without a label for page 3.
    EXPECT_TRUE(damaged.errors.contains(QStringLiteral("Page 3: ") + LoadString(210)));
    EXPECT_EQ(labels(damaged.output), 4);
    EXPECT_FALSE(damaged.output.contains("Page 3\n"));
}

TEST(ExportTool, ATextFileThatCannotBeReplacedStaysAsItWas)
{
    // A folder its user may not write to, holding a file the user may: a user other than root
    // is needed (root writes everywhere), so root runs the tool as nobody.
    QTemporaryDir dir(QStringLiteral("/tmp/folioscope-text-XXXXXX"));
    const QString old = dir.filePath(QStringLiteral("old.txt"));
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the old text");
    }
    const bool root = ::geteuid() == 0;
    // The file itself is open to writing by everyone, so a failure can come only from the folder's
    // permissions.
    QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                   QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup);
    // Under root the folder gets 0755: the other user can enter and read it but not create files
    // there. Otherwise the owner's own write permission is taken away, which stops an ordinary
    // user.
    QFile::setPermissions(dir.path(), root
                                          ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::ExeOther |
                                                QFile::ReadGroup | QFile::ExeGroup
                                          : QFile::ReadOwner | QFile::ExeOwner);
    const Result result =
        Export({QStringLiteral("text"), test::FixturePath(QStringLiteral("abc.djvu")), old}, root);
    // Write permission returns before the checks, as the temporary folder could not be emptied and
    // removed without it.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Writing straight into the old file would be permitted. Code 4 together with the old text
    // shows that the tool does not fall back to that when the folder refuses a new file.
    EXPECT_EQ(result.exitCode, 4) << result.errors.toStdString();
    EXPECT_EQ(ReadFile(old), "the old text");
}

} // namespace
