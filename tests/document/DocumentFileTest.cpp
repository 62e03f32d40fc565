// SPDX-License-Identifier: GPL-3.0-or-later
// Which files are read as documents and how much of them, the reasons given for the others,
// and where the components of an indirect document may lie.
#include "DocumentFile.h"

#include "StringTable.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Problem = OpenFailure::Problem;

// True only when the file opens and all the bytes are accepted. Existing contents are replaced,
// and empty bytes still create an empty file, since 0 written equals a size of 0.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A new QFileInfo for each call, so a size cached before a resize is not returned.
qint64 SizeOf(const QString& path)
{
    return QFileInfo(path).size();
}

// Gives each test a temporary folder of its own, removed with its contents when the fixture is
// destroyed. When the folder cannot be made, the assertion in SetUp keeps the test body from
// running.
class DocumentFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Temp(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// Builds one file of each kind, then opens them all through a single table that pairs a path with
// the problem expected for it.
TEST_F(DocumentFileTest, ReadsOnlyRegularFilesWithADjVuHeader)
{
    const QString fifo = Temp(QStringLiteral("pipe.djvu"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = Temp(QStringLiteral("socket.djvu"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying at most one byte less than the array holds, into a zeroed structure, keeps the path
    // terminated.
    std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(),
                 sizeof(address.sun_path) - 1);
    // Binding alone creates the socket's entry in the folder. Nothing listens or connects, as only
    // the kind of file matters here.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    const QString folder = Temp(QStringLiteral("folder.djvu"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString bare = Temp(QStringLiteral("bare.djvu"));
    // The length is given because the zero bytes would otherwise end the array after "FORM": 4
    // bytes of name, 4 of length and 4 of type make 12. The literal is split because the D of
    // "DJVU" is a hexadecimal digit and would be taken into the \x04 escape.
    ASSERT_TRUE(WriteFile(bare, QByteArray("FORM\0\0\0\x04"
                                           "DJVU",
                                           12)));
    const QString otherForm = Temp(QStringLiteral("other.djvu"));
    // The same layout behind the "AT&T" prefix, thus 16 bytes, but with a form type that is not a
    // DjVu one.
    ASSERT_TRUE(WriteFile(otherForm, QByteArray("AT&TFORM\0\0\0\x04"
                                                "AIFF",
                                                16)));
    const QString sparse = Temp(QStringLiteral("zeros.djvu"));
    ASSERT_TRUE(WriteFile(sparse, QByteArray()));
    // The shift is done in 64 bits because 2 << 30 is 2147483648, one more than a 32-bit int can
    // hold. Resizing needs an existing file, hence the empty one written first.
    ASSERT_TRUE(QFile(sparse).resize(qint64(2) << 30));

    struct Case
    {
        QString path;
        Problem problem;
    };
    const Case cases[] = {
        {test::FixturePath(QStringLiteral("bilevel.djvu")), Problem::None},
        {bare, Problem::None},
        // A named pipe, a socket and devices are refused at once: opening or reading one
        // would wait for a writer, or never end.
        {fifo, Problem::NotRegularFile},
        {socketPath, Problem::NotRegularFile},
        {QStringLiteral("/dev/zero"), Problem::NotRegularFile},
        {QStringLiteral("/dev/null"), Problem::NotRegularFile},
        {folder, Problem::Directory},
        {Temp(QStringLiteral("missing.djvu")), Problem::Missing},
        {Temp(QStringLiteral("missing/below.djvu")), Problem::Missing},
        {QString(), Problem::Missing},
        {test::FixturePath(QStringLiteral("not-djvu.djvu")), Problem::NotDjVu},
        {test::FixturePath(QStringLiteral("empty.djvu")), Problem::NotDjVu},
        {otherForm, Problem::NotDjVu},
        // 2 GiB of zeros: refused on its first bytes, nothing else of it is read.
        {sparse, Problem::NotDjVu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        OpenFailure failure;
        const std::optional<DocumentFile> file = DocumentFile::Open(c.path, &failure);
        EXPECT_EQ(failure.problem, c.problem);
        // A file comes back exactly when no problem is reported. CannotRead is narrower than
        // failure: it is false for NotDjVu, where the bytes could be read but are not a document.
        EXPECT_EQ(file.has_value(), c.problem == Problem::None);
        EXPECT_EQ(failure.CannotRead(),
                  c.problem != Problem::None && c.problem != Problem::NotDjVu);
    }
    ::close(listener);
}

TEST_F(DocumentFileTest, AFileTheUserMayNotReadIsReportedSo)
{
    const QString path = Temp(QStringLiteral("private.djvu"));
    ASSERT_TRUE(QFile::copy(test::FixturePath(QStringLiteral("bilevel.djvu")), path));
    // Leaves the owner the right to write but not to read, so opening for reading is denied
    // although the file exists and holds a good document.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    // The super-user reads any file.
    if (::geteuid() == 0)
        GTEST_SKIP() << "run as an ordinary user";
    OpenFailure failure;
    EXPECT_FALSE(DocumentFile::Open(path, &failure));
    EXPECT_EQ(failure.problem, Problem::NoPermission);
}

TEST_F(DocumentFileTest, TheDjVuDataEndsWithTheTopFormOrTheFile)
{
    const QString bilevel = test::FixturePath(QStringLiteral("bilevel.djvu"));
    // A page followed by 300,000 zero bytes, and the same page followed by zeros to 2 GiB:
    // only the page is data.
    const QString huge = Temp(QStringLiteral("huge.djvu"));
    ASSERT_TRUE(QFile::copy(bilevel, huge));
    // Only the file grows. The length stated in the form's header is unchanged, so the data must
    // still end where the page ends.
    ASSERT_TRUE(QFile(huge).resize(qint64(2) << 30));
    // A form claiming more than the file holds ends with the file.
    const QString cut = Temp(QStringLiteral("cut.djvu"));
    QFile book(test::FixturePath(QStringLiteral("book.djvu")));
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    // The header in these 3000 bytes still states the length of the whole book.
    ASSERT_TRUE(WriteFile(cut, book.read(3000)));

    struct Case
    {
        QString path;
        qint64 dataLength;
    };
    const Case cases[] = {
        {bilevel, SizeOf(bilevel)},
        {test::FixturePath(QStringLiteral("padded.djvu")), SizeOf(bilevel)},
        {huge, SizeOf(bilevel)},
        {cut, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const std::optional<DocumentFile> file = DocumentFile::Open(c.path);
        ASSERT_TRUE(file);
        // The two lengths are separate: for the enlarged file Size is 2147483648 while DataLength
        // stays that of the small page.
        EXPECT_EQ(file->DataLength(), c.dataLength);
        EXPECT_EQ(file->Size(), SizeOf(c.path));
        EXPECT_EQ(file->ReadAt(0, 8), QByteArray("AT&TFORM"));
        // Asking for 100 bytes when 4 are left returns those 4, so a read across the end is
        // shortened and does not fail.
        EXPECT_EQ(file->ReadAt(file->Size() - 4, 100).size(), 4);
    }
}

TEST_F(DocumentFileTest, TheMessageNamesThePathAndTheReason)
{
    // The path need not exist, since the text is made from the path and the failure passed in,
    // without touching the disk.
    const QString path = QStringLiteral("/some/where.djvu");
    const QString head = LoadString(253) + path;
    struct Case
    {
        OpenFailure failure;
        QString text;
    };
    const Case cases[] = {
        {{Problem::NotDjVu, 0}, head + LoadString(256)},
        {{Problem::Missing, ENOENT}, head + QLatin1Char('\n') + LoadString(310)},
        {{Problem::NoPermission, EACCES}, head + QLatin1Char('\n') + LoadString(311)},
        {{Problem::Directory, 0}, head + QLatin1Char('\n') + LoadString(312)},
        {{Problem::NotRegularFile, 0}, head + QLatin1Char('\n') + LoadString(313)},
        {{Problem::SystemError, EIO},
         head + QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(EIO))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenFailureText(path, c.failure), c.text);
    // The comparisons above would also hold if these strings were empty on both sides, so their
    // presence is checked separately.
    for (int id : {310, 311, 312, 313})
        EXPECT_FALSE(LoadString(id).isEmpty()) << id;
}

TEST_F(DocumentFileTest, ComponentsComeOnlyFromTheDocumentsOwnFolder)
{
    // book/index.djvu with a page file, a link to a file of the same folder, a link out of it,
    // and a file outside; a second way into the folder through a linked folder.
    const QString book = Temp(QStringLiteral("book"));
    ASSERT_TRUE(QDir().mkpath(book + QStringLiteral("/sub")));
    const QString index = book + QStringLiteral("/index.djvu");
    for (const QString& name : {QStringLiteral("/index.djvu"), QStringLiteral("/p1.djvu"),
                                QStringLiteral("/sub/p2.djvu")})
        ASSERT_TRUE(WriteFile(book + name, "x"));
    ASSERT_TRUE(WriteFile(Temp(QStringLiteral("secret.djvu")), "x"));
    // A relative link target is resolved from the folder that holds the link, so this one leads to
    // p1.djvu inside book.
    ASSERT_TRUE(QFile::link(QStringLiteral("p1.djvu"), book + QStringLiteral("/alias.djvu")));
    ASSERT_TRUE(
        QFile::link(Temp(QStringLiteral("secret.djvu")), book + QStringLiteral("/out.djvu")));
    ASSERT_TRUE(QFile::link(book, Temp(QStringLiteral("linked"))));
    // Accepted components come back as canonical paths, so the expected ones must start from the
    // canonical folder, even when the temporary folder is itself reached through a link.
    const QString canonical = QFileInfo(book).canonicalFilePath();

    struct Case
    {
        QString document;
        QString name;
        QString expected; // empty: refused
    };
    // What counts is where the name finally leads, not how it is written. An absolute name inside
    // the folder is accepted, "out.djvu" is refused because its target lies outside, and
    // "sub/../../secret.djvu" is refused because it climbs out. A missing file or an empty name
    // gives an empty path.
    const Case cases[] = {
        {index, QStringLiteral("p1.djvu"), canonical + QStringLiteral("/p1.djvu")},
        {index, book + QStringLiteral("/p1.djvu"), canonical + QStringLiteral("/p1.djvu")},
        {index, QStringLiteral("sub/p2.djvu"), canonical + QStringLiteral("/sub/p2.djvu")},
        {index, QStringLiteral("alias.djvu"), canonical + QStringLiteral("/p1.djvu")},
        {index, QStringLiteral("out.djvu"), QString()},
        {index, QStringLiteral("../secret.djvu"), QString()},
        {index, Temp(QStringLiteral("secret.djvu")), QString()},
        {index, QStringLiteral("sub/../../secret.djvu"), QString()},
        {index, QStringLiteral("missing.djvu"), QString()},
        {index, QString(), QString()},
        {Temp(QStringLiteral("linked/index.djvu")), QStringLiteral("p1.djvu"),
         canonical + QStringLiteral("/p1.djvu")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.document + QStringLiteral(" + ") + c.name).toStdString());
        EXPECT_EQ(ComponentPath(c.document, c.name), c.expected);
    }
}

} // namespace
