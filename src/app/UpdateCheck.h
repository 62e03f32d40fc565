// SPDX-License-Identifier: GPL-3.0-or-later
// What the version file of the project's web server says about this program.
#pragma once

#include <QByteArray>
#include <QString>

/// The ends of an update check.
enum class UpdateOutcome
{
    ConnectionFailed, // the server could not be reached or the answer not read (string 213)
    NoUpdate,         // the newest version is this one (string 214)
    NotAVersionFile,  // the answer is a web page or too long for a version text (string 213)
    UpdateAvailable,  // any other version text (string 215)
};

/// The most the check reads of the version file, in bytes.
constexpr qsizetype kVersionFileLimit = 1023;

/// Judges the bytes of the version file (at most kVersionFileLimit of them): the text up to its
/// first NUL, trimmed of white space at both ends, is compared with currentVersion byte for
/// byte; 16 bytes or more, or a "<", make it a web page; anything else different, the empty
/// text too, is a newer version.
UpdateOutcome JudgeVersionFile(const QByteArray& bytes, const QByteArray& currentVersion);

/// The address of the version file: string 216, or the environment's FOLIOSCOPE_UPDATE_URL when
/// that is set (tests and packagers point the check elsewhere with it).
QString VersionFileAddress();
