// SPDX-License-Identifier: GPL-3.0-or-later
// The file-associations page of the settings dialog.
#pragma once

#include "CSettingsPage.h"

#include <functional>

class QCheckBox;
class QPushButton;

/// Dialog 110, "文件关联": a button that makes the program the desktop's program for DjVu
/// documents and tells whether that worked, and the check box of the "assocs" option (doing
/// so at every start). Main thread.
class CSettingsAssocsPage : public CSettingsPage
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 110;
    static constexpr int kAssociateButton = 1042;
    static constexpr int kAtStartUpBox = 1036;

    /// registerAssociations writes the associations and returns whether every write succeeded.
    CSettingsAssocsPage(const AppSettings& settings, std::function<bool()> registerAssociations,
                        QWidget* parent = nullptr);

    void Apply(AppSettings& settings) const override;

    QPushButton* GetAssociateButton() const { return m_associate; }
    QCheckBox* GetAtStartUpBox() const { return m_atStartUp; }

private:
    // Button 1042 (main thread).
    void OnAssociate();

    std::function<bool()> m_register;
    QPushButton* m_associate = nullptr;
    QCheckBox* m_atStartUp = nullptr;
};
