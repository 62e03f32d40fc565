// SPDX-License-Identifier: GPL-3.0-or-later
// A file written in full or not at all.
#include "OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// Limits how often Create draws another name when the one it tried is taken.
constexpr int kAttempts = 100;

} // namespace

std::optional<OutputFile> OutputFile::Create(const QString& target)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString name =
            QStringLiteral(".%1.%2.tmp")
                .arg(info.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // The file must lie in the target's folder, since a rename cannot cross file systems. For
        // book.pdf and the random value 0xbeef the name is .book.pdf.0000beef.tmp.
        const QString path = QDir(folder).filePath(name);
        // The mode a new file of the user's gets (the umask applies), not mkstemp's 0600.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            // O_EXCL reports a name already in use as EEXIST, which a new random name can cure;
            // other errors end the attempt at once.
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        ::close(fd);
        // The rename puts this file in the old one's place, permissions included, so the old ones
        // are copied beforehand.
        if (info.exists())
            QFile::setPermissions(path, QFile::permissions(target));
        return OutputFile(info.absoluteFilePath(), path);
    }
    return std::nullopt;
}

OutputFile::OutputFile(QString target, QString temporary)
    : m_target(std::move(target)), m_temporary(std::move(temporary))
{
}

// Emptying the source's path passes on ownership: otherwise its destructor would remove the file
// the new object still needs.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_target(std::move(other.m_target)), m_temporary(std::exchange(other.m_temporary, {}))
{
}

OutputFile::~OutputFile()
{
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
}

bool OutputFile::Commit()
{
    if (m_temporary.isEmpty())
        return false;
    const bool renamed = std::rename(QFile::encodeName(m_temporary).constData(),
                                     QFile::encodeName(m_target).constData()) == 0;
    // With the path cleared, the destructor has nothing to remove and a second Commit returns
    // false. After a failure the path stays, so the destructor still deletes the file.
    if (renamed)
        m_temporary.clear();
    return renamed;
}
