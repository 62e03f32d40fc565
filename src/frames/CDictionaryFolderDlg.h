// SPDX-License-Identifier: GPL-3.0-or-later
// The folder picker of the dictionary dialogs.
#pragma once

#include <QFileDialog>

/// The folder picker for a dictionary folder, titled with string 297: folders only, with a field
/// to type a name into. A typed name that is no folder is answered with string 298 and the
/// picker stays open. Main thread.
class CDictionaryFolderDlg : public QFileDialog
{
    Q_OBJECT

public:
    CDictionaryFolderDlg(QWidget* parent, const QString& start);

    /// Runs the picker from start; the chosen folder without a trailing separator, or an empty
    /// text when the user cancelled.
    static QString Browse(QWidget* parent, const QString& start);

public slots:
    // OK, or Enter in the name field.
    void accept() override;
};

class QLabel;

/// Shows folder in label, or none in the grey-text colour while there is no folder.
void ShowDictionaryFolder(QLabel* label, const QString& folder, const QString& none);
