// SPDX-License-Identifier: GPL-3.0-or-later
// One page of the settings dialog.
#include "CSettingsPage.h"

#include "DialogTexts.h"

CSettingsPage::CSettingsPage(int dialogId, QWidget* parent) : QWidget(parent), m_dialogId(dialogId)
{
}

QString CSettingsPage::GetTitle() const
{
    return DialogText(m_dialogId, kDialogCaption);
}
