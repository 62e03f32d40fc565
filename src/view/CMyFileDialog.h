// SPDX-License-Identifier: GPL-3.0-or-later
// The program's file dialogs: Qt's widget-based dialog with the string table's filters.
#pragma once

#include <QString>
#include <optional>

class QWidget;

/// The save dialog of the document commands and exports. Main thread.
class CMyFileDialog
{
public:
    /// Asks for a file to write: titled title, proposing proposed (a file name, or a full path),
    /// adding defaultExtension to a name without one, offering the filters of filter (the
    /// string table's form, "name|patterns|name|patterns||"), asking before an existing file is
    /// overwritten. A bare file name is proposed in the folder of the last save dialog of this
    /// run, or before the first in folder when the user may write there, else in the home
    /// folder. The chosen path, none on cancel.
    static std::optional<QString> GetSaveFileName(QWidget* parent, const QString& title,
                                                  const QString& proposed,
                                                  const QString& defaultExtension,
                                                  const QString& filter, const QString& folder);
};
