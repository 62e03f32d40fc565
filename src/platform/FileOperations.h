// SPDX-License-Identifier: GPL-3.0-or-later
// File services the dictionaries need: a file's last-write time in the stored form, and moving a
// file to the desktop's trash.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

/// The last-write time of the file at path in 100-nanosecond units since 1 January 1601 (the
/// stored form of file times); none when the file cannot be read.
std::optional<std::uint64_t> GetFileWriteTime(const QString& path);

/// Moves the file at path to the desktop's trash (freedesktop trash, so it can be restored),
/// silently; false when the path is too long for the system (PATH_MAX bytes or more) or the
/// file cannot be moved.
bool DeleteToRecycleBin(const QString& path);
