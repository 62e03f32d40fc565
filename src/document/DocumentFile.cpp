// SPDX-License-Identifier: GPL-3.0-or-later
// Opening DjVu files without blocking, their DjVu data, and component files of indirect
// documents.
#include "DocumentFile.h"

#include "StringIds.h"
#include "StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The form types of DjVu documents and their parts.
constexpr std::array<const char*, 5> kDjVuForms = {"DJVM", "DJVU", "DJVI", "BM44", "PM44"};

quint32 BigEndian(const char* bytes)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// The length of the DjVu data that the header at the start of a file announces: through the
// end of its top form. None when the header is no DjVu header.
std::optional<qint64> DjVuDataLength(const QByteArray& head)
{
    qint64 start = 0;
    if (head.startsWith("AT&T"))
        start = 4;
    if (head.size() < start + 12 || head.mid(start, 4) != "FORM")
        return std::nullopt;
    const QByteArray type = head.mid(start + 8, 4);
    if (std::none_of(kDjVuForms.begin(), kDjVuForms.end(),
                     [&](const char* form) { return type == form; }))
        return std::nullopt;
    return start + 8 + static_cast<qint64>(BigEndian(head.constData() + start + 4));
}

// The string that gives the reason of a file that could not be read.
StringId ReasonString(OpenFailure::Problem problem)
{
    switch (problem) {
    case OpenFailure::Problem::Missing:
        return IDS_FILE_MISSING;
    case OpenFailure::Problem::NoPermission:
        return IDS_FILE_NOT_ALLOWED;
    case OpenFailure::Problem::Directory:
        return IDS_FILE_IS_FOLDER;
    default:
        return IDS_FILE_NOT_REGULAR;
    }
}

OpenFailure FailureOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return {OpenFailure::Problem::Missing, error};
    case EACCES:
    case EPERM:
        return {OpenFailure::Problem::NoPermission, error};
    case EISDIR:
        return {OpenFailure::Problem::Directory, error};
    case ENXIO: // a socket, or a device without its hardware
    case ENODEV:
        return {OpenFailure::Problem::NotRegularFile, error};
    default:
        return {OpenFailure::Problem::SystemError, error};
    }
}

} // namespace

QString OpenFailureText(const QString& shownPath, const OpenFailure& failure)
{
    const QString text = LoadString(IDS_CANNOT_OPEN) + shownPath;
    switch (failure.problem) {
    case OpenFailure::Problem::None:
        return text;
    case OpenFailure::Problem::NotDjVu:
        return text + LoadString(IDS_NOT_DJVU);
    case OpenFailure::Problem::SystemError:
        // The system's own words: no table has a text for every error it can report.
        return text + QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(failure.error));
    case OpenFailure::Problem::Missing:
    case OpenFailure::Problem::NoPermission:
    case OpenFailure::Problem::Directory:
    case OpenFailure::Problem::NotRegularFile:
        break;
    }
    return text + QLatin1Char('\n') + LoadString(ReasonString(failure.problem));
}

std::optional<DocumentFile> DocumentFile::Open(const QString& path, OpenFailure* failure)
{
    OpenFailure ignored;
    OpenFailure& why = failure ? *failure : ignored;
    why = {};
    if (path.isEmpty()) {
        why = {OpenFailure::Problem::Missing, ENOENT};
        return std::nullopt;
    }
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer. The type
    // is checked on the open file itself, so it cannot change between the check and the read.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = FailureOf(errno);
        return std::nullopt;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        why = FailureOf(errno);
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        why = {S_ISDIR(info.st_mode) ? OpenFailure::Problem::Directory
                                     : OpenFailure::Problem::NotRegularFile,
               0};
        ::close(fd);
        return std::nullopt;
    }
    DocumentFile file(fd, info.st_size, 0);
    const QByteArray head = file.ReadAt(0, 16);
    const std::optional<qint64> length = DjVuDataLength(head);
    if (!length) {
        why = {OpenFailure::Problem::NotDjVu, 0};
        return std::nullopt;
    }
    file.m_dataLength = std::min(*length, file.m_size);
    return file;
}

DocumentFile::DocumentFile(int descriptor, qint64 size, qint64 dataLength)
    : m_descriptor(descriptor), m_size(size), m_dataLength(dataLength)
{
}

DocumentFile::DocumentFile(DocumentFile&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)), m_size(other.m_size),
      m_dataLength(other.m_dataLength)
{
}

DocumentFile& DocumentFile::operator=(DocumentFile&& other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_size = other.m_size;
        m_dataLength = other.m_dataLength;
    }
    return *this;
}

DocumentFile::~DocumentFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

qint64 DocumentFile::Read(qint64 offset, char* buffer, qint64 length) const
{
    while (true) {
        const ssize_t n = ::pread(m_descriptor, buffer, static_cast<size_t>(length), offset);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

QByteArray DocumentFile::ReadAt(qint64 offset, qint64 length) const
{
    QByteArray bytes(static_cast<qsizetype>(std::max<qint64>(0, length)), '\0');
    qint64 done = 0;
    while (done < length) {
        const qint64 n = Read(offset + done, bytes.data() + done, length - done);
        if (n <= 0)
            break;
        done += n;
    }
    bytes.truncate(static_cast<qsizetype>(done));
    return bytes;
}

DocumentFileDevice::DocumentFileDevice(const DocumentFile& file) : m_file(file)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 DocumentFileDevice::readData(char* data, qint64 maxSize)
{
    const qint64 length = std::min(maxSize, m_file.DataLength() - pos());
    return length <= 0 ? 0 : m_file.Read(pos(), data, length);
}

QString ComponentPath(const QString& documentPath, const QString& name)
{
    const QString folder = QFileInfo(QFileInfo(documentPath).absolutePath()).canonicalFilePath();
    if (folder.isEmpty() || name.isEmpty())
        return {};
    const QString path =
        QFileInfo(QDir(QFileInfo(documentPath).absolutePath()).filePath(name)).canonicalFilePath();
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (path.isEmpty() || !path.startsWith(prefix))
        return {};
    return path;
}
