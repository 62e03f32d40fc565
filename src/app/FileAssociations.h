// SPDX-License-Identifier: GPL-3.0-or-later
// Registering the program as the desktop's program for DjVu documents, the freedesktop way and
// for the current user.
#pragma once

#include <QString>
#include <QStringList>

/// The desktop entry's file name, also its desktop id.
inline constexpr char kDesktopEntryName[] = "folioscope.desktop";

/// What a registration writes and where.
struct AssociationRequest
{
    QString programPath;    // the running program, absolute
    QStringList extensions; // ".djvu", ".djv": the document template's filter extensions
    QString fileTypeId;     // the template's file-type id; nothing is written without one
    QString dataHome;       // $XDG_DATA_HOME
    QString configHome;     // $XDG_CONFIG_HOME
    QStringList desktops;   // $XDG_CURRENT_DESKTOP, for the desktop's own default lists
};

/// The request for the running program and the current user's folders.
AssociationRequest CurrentUserAssociationRequest(const QStringList& extensions,
                                                 const QString& fileTypeId);

/// Writes, in this order, each only when it differs from what is there: the desktop entry
/// (dataHome/applications/folioscope.desktop, starting programPath) and its icon
/// (dataHome/icons/hicolor/scalable/apps); a MIME package (dataHome/mime/packages) for the
/// extensions the MIME database does not know as DjVu; the user's default program for the DjVu
/// types in configHome/mimeapps.list, replacing another program the user chose there or in a
/// desktop's own list. Then it brings the desktop's caches up to date when their tools are
/// installed. false when any file could not be written; failing to write the desktop entry or
/// the icon ends the registration, the writes before a failure stay. Main thread.
bool RegisterFileAssociations(const AssociationRequest& request);

/// The Exec value of a desktop entry starting program with one file: the path quoted and
/// escaped by the quoting rules of desktop entries, then "%f".
QString DesktopEntryExec(const QString& program);

/// text of a mimeapps.list with desktopId the default program of types in its
/// "[Default Applications]" group, and desktopId taken out of those types' "[Removed
/// Associations]". A type whose first default already is desktopId is left as it is; every
/// other line stays. With addMissing false only types the list names already are changed (a
/// desktop's own list); otherwise missing ones are added to the group, the group made when
/// there is none.
QString UpdatedMimeAppsList(const QString& text, const QString& desktopId, const QStringList& types,
                            bool addMissing);
