// SPDX-License-Identifier: GPL-3.0-or-later
// A file written in full or not at all: a temporary file beside the target, renamed into place.
#pragma once

#include <QString>
#include <optional>

/// Makes a new, empty temporary file in the target's folder (permissions as any new file of
/// the user's, or the existing target's), which a writer fills by name; Commit renames it over
/// the target, and a file that is not committed is removed. So a failed or stopped write leaves
/// neither a half-written file nor a truncated old one. Move-only; any thread.
class OutputFile
{
public:
    /// None when the folder does not allow a new file.
    static std::optional<OutputFile> Create(const QString& target);
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    ~OutputFile();

    const QString& TemporaryPath() const { return m_temporary; }
    /// Renames the temporary file over the target; false (and the temporary file removed) when
    /// that fails.
    bool Commit();

private:
    OutputFile(QString target, QString temporary);

    QString m_target;
    QString m_temporary; // empty once committed or moved from
};
