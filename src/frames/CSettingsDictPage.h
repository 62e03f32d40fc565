// SPDX-License-Identifier: GPL-3.0-or-later
// The dictionaries page of the settings dialog.
#pragma once

#include "CSettingsPage.h"
#include "IFrameHost.h"

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

/// Dialog 115, "词典": the installed dictionaries, group by group, with a button that
/// uninstalls the selected one (after a question; the file goes to the trash), and the folder
/// chosen for dictionaries with a button to browse for another. The page is made only while a
/// language group exists. Main thread.
class CSettingsDictPage : public CSettingsPage
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 115;
    static constexpr int kList = 1089;
    static constexpr int kUninstall = 1092;
    static constexpr int kFolderLabel = 1093;
    static constexpr int kBrowse = 1094;

    /// Uninstalls the dictionary of path; false when it could not.
    using Uninstaller = std::function<bool(const QString& path)>;

    CSettingsDictPage(const AppSettings& settings, const std::vector<LanguageGroup>& groups,
                      Uninstaller uninstall, QWidget* parent = nullptr);

    /// The chosen folder becomes "dict-location".
    void Apply(AppSettings& settings) const override;

    QListWidget* GetList() const { return m_list; }
    QPushButton* GetUninstallButton() const { return m_uninstall; }
    QLabel* GetFolderLabel() const { return m_folderLabel; }
    const QString& GetFolder() const { return m_folder; }
    /// Takes folder as the browse button does.
    void ChooseFolder(const QString& folder);

private:
    void OnUninstall();

    Uninstaller m_uninstaller;
    QString m_folder;
    QListWidget* m_list = nullptr;
    QPushButton* m_uninstall = nullptr;
    QLabel* m_folderLabel = nullptr;
};
