// SPDX-License-Identifier: GPL-3.0-or-later
// Reading DjVu files from disk: regular files only, the DjVu data only, components only from
// the folder of their document.
#pragma once

#include <QIODevice>
#include <QString>
#include <QtGlobal>
#include <optional>

/// Why a file was not taken as a document (or as a component of one).
struct OpenFailure
{
    enum class Problem
    {
        None,
        Missing,        // no such file
        NoPermission,   // the user may not read it
        Directory,      // a folder
        NotRegularFile, // a named pipe, a device or a socket
        SystemError,    // any other refusal of the system; error tells which
        NotDjVu         // readable, but its first bytes are no DjVu header
    };
    Problem problem = Problem::None;
    int error = 0; // errno of a SystemError

    /// Whether the file could not be read at all (as opposed to: read, but not a document).
    bool CannotRead() const { return problem != Problem::None && problem != Problem::NotDjVu; }
};

/// The message for a document that did not open: string 253 with the path, then the reason
/// (string 256 for a file that is no DjVu document).
QString OpenFailureText(const QString& shownPath, const OpenFailure& failure);

/// A DjVu file opened for reading. Only regular files are opened, and without waiting: a named
/// pipe, a device or a socket is refused at once instead of blocking the open or feeding the
/// library without end. The file must start with a DjVu header ("AT&TFORM", or "FORM", then a
/// DjVu form type); the DjVu data is that form, cut at the end of the file, and nothing after
/// it is ever read for the library. Move-only; closes the file when destroyed.
class DocumentFile
{
public:
    /// Opens path; none with the reason in failure (when given) when it is not a readable
    /// regular file with a DjVu header.
    static std::optional<DocumentFile> Open(const QString& path, OpenFailure* failure = nullptr);

    DocumentFile(DocumentFile&& other) noexcept;
    DocumentFile& operator=(DocumentFile&& other) noexcept;
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;
    ~DocumentFile();

    /// The size of the whole file in bytes.
    qint64 Size() const { return m_size; }
    /// The bytes that belong to the document: the header and its form, within the file.
    qint64 DataLength() const { return m_dataLength; }
    /// Reads up to length bytes at offset into buffer; the count read, 0 at the end, -1 on an
    /// error. Safe from any thread (positioned reads).
    qint64 Read(qint64 offset, char* buffer, qint64 length) const;
    /// Up to length bytes at offset (fewer at the end of the file).
    QByteArray ReadAt(qint64 offset, qint64 length) const;

private:
    DocumentFile(int descriptor, qint64 size, qint64 dataLength);

    int m_descriptor = -1;
    qint64 m_size = 0;
    qint64 m_dataLength = 0;
};

/// A read-only device over the DjVu data of a DocumentFile, for the chunk walks of IffReader.
/// The file must outlive it.
class DocumentFileDevice : public QIODevice
{
public:
    explicit DocumentFileDevice(const DocumentFile& file);
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file.DataLength(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const DocumentFile& m_file;
};

/// The file of the component name (a file name from the document's directory) of the indirect
/// document at documentPath, or an empty string when it does not lie inside the folder of the
/// document's file. Links are resolved before the comparison, so neither "../" nor a symbolic
/// link in the folder reaches a file outside it. A component that does not exist (yet) gives
/// an empty string as well.
QString ComponentPath(const QString& documentPath, const QString& name);
