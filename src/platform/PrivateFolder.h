// SPDX-License-Identifier: GPL-3.0-or-later
// Folders that only the current user can enter, for sockets and other rendezvous files.
#pragma once

#include <QString>

/// Whether path is a folder only the current user can use: a directory itself (not a symbolic
/// link), owned by the user, with no permission for the group or others.
bool IsPrivateFolder(const QString& path);

/// Makes path such a folder: creates it (mode 0700) when it is missing and takes the group's
/// and others' permissions away from a folder of the user's own. False when path is anything
/// else: a symbolic link, a file, or a folder of another user.
bool MakePrivateFolder(const QString& path);
