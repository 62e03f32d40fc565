// SPDX-License-Identifier: GPL-3.0-or-later
// One page of the settings dialog.
#pragma once

#include <QWidget>

struct AppSettings;

/// A page of the settings dialog: shows a copy of the settings it edits, taken when it is made,
/// and copies its values back into the application's settings when the dialog is confirmed.
/// Its tab title is the caption of its dialog resource. Main thread.
class CSettingsPage : public QWidget
{
    Q_OBJECT

public:
    /// dialogId: the page's dialog resource, whose caption is the tab title.
    explicit CSettingsPage(int dialogId, QWidget* parent = nullptr);

    int GetDialogId() const { return m_dialogId; }
    QString GetTitle() const;

    /// Copies the page's values into settings (OK).
    virtual void Apply(AppSettings& settings) const = 0;

private:
    int m_dialogId;
};
