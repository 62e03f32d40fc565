// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs that ask how a dictionary is installed.
#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

/// Dialog 113 asks where a new dictionary goes: for the current user (choice 0), for all users
/// (1) or into a chosen folder (2), which the browse button picks; dialog 114 asks whether to
/// replace the installed dictionary of the same name. Both ask whether the installation file is
/// kept (ticked at first); unticked, it goes to the trash once installed. Main thread.
class CInstallDictDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kNewDialogId = 113;
    static constexpr int kReplaceDialogId = 114;
    static constexpr int kCurrentUser = 1082;
    static constexpr int kAllUsers = 1083;
    static constexpr int kKeepSourceFile = 1084;
    static constexpr int kChosenFolder = 1085;
    static constexpr int kFolderLabel = 1093;
    static constexpr int kBrowse = 1094;

    /// replace: dialog 114, else dialog 113 starting with choice (clamped to 0..2) and folder
    /// (the "dict-location" setting; without one, choice 2 becomes 0 and cannot be taken until
    /// a folder is browsed; with one, the browse button is hidden).
    CInstallDictDlg(bool replace, int choice, const QString& folder, QWidget* parent = nullptr);

    bool IsReplaceDialog() const { return m_replace; }
    /// 0 current user, 1 all users, 2 the dialog's folder (dialog 113).
    int GetChoice() const;
    /// The folder of choice 2, without a trailing separator; empty while none was chosen.
    const QString& GetFolder() const { return m_folder; }
    bool GetKeepSourceFile() const;
    /// The control of number id (the radio buttons, the check box, the browse button and the
    /// folder label), or none.
    QWidget* GetControl(int id) const;
    /// Takes folder as the browse button does: choice 2 becomes possible and chosen.
    void ChooseFolder(const QString& folder);

private:
    void OnBrowse();

    bool m_replace;
    QString m_folder;
    QButtonGroup* m_choices = nullptr;
    QRadioButton* m_folderChoice = nullptr;
    QPushButton* m_browse = nullptr;
    QLabel* m_folderLabel = nullptr;
    QCheckBox* m_keep = nullptr;
};
