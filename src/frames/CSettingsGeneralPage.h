// SPDX-License-Identifier: GPL-3.0-or-later
// The general page of the settings dialog.
#pragma once

#include "CSettingsPage.h"

#include <vector>

class QCheckBox;

/// Dialog 108, "总体设置": ten check boxes, each bound to one option of the application.
/// Main thread.
class CSettingsGeneralPage : public CSettingsPage
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 108;

    explicit CSettingsGeneralPage(const AppSettings& settings, QWidget* parent = nullptr);

    void Apply(AppSettings& settings) const override;

    /// The check box of control id, or none.
    QCheckBox* GetCheckBox(int id) const;

private:
    std::vector<QCheckBox*> m_boxes; // in the order of the binding table
};
