// SPDX-License-Identifier: GPL-3.0-or-later
// Whether two paths name the same file.
#pragma once

#include <QString>

/// True when a and b are the same file: the same device and inode when both exist (so a name
/// differing only in letter case on a case-insensitive file system, a hard link or a path
/// through a symbolic link all match), otherwise the same canonical or cleaned absolute path.
bool IsSameFile(const QString& a, const QString& b);
