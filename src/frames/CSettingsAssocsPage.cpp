// SPDX-License-Identifier: GPL-3.0-or-later
// The file-associations page of the settings dialog.
#include "CSettingsAssocsPage.h"

#include "AppSettings.h"
#include "DialogTexts.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds a settings page with an explanation, a button and a check box, and handles the two in
// different ways. The button acts at once, through the function given to the constructor, and
// reports the result in a message box. The check box only holds a choice, read from the settings
// at construction and written back when Apply is called.
constexpr int kExplanation = -1;

} // namespace

CSettingsAssocsPage::CSettingsAssocsPage(const AppSettings& settings,
                                         std::function<bool()> registerAssociations,
                                         QWidget* parent)
    : CSettingsPage(kDialogId, parent), m_register(std::move(registerAssociations))
{
    auto* explanation = new QLabel(DialogText(kDialogId, kExplanation), this);
    explanation->setWordWrap(true);
    m_associate = new QPushButton(DialogText(kDialogId, kAssociateButton), this);
    m_atStartUp = new QCheckBox(DialogText(kDialogId, kAtStartUpBox), this);
    m_atStartUp->setChecked(settings.assocs);
    connect(m_associate, &QPushButton::clicked, this, &CSettingsAssocsPage::OnAssociate);

    auto* button = new QHBoxLayout;
    button->addWidget(m_associate);
    button->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(button);
    layout->addStretch(1);
    layout->addWidget(m_atStartUp);
}

void CSettingsAssocsPage::Apply(AppSettings& settings) const
{
    // Only this option is written; whatever the button did is not part of the settings.
    settings.assocs = m_atStartUp->isChecked();
}

void CSettingsAssocsPage::OnAssociate()
{
    // An empty function counts as a failure, so the user still gets an answer.
    const bool success = m_register && m_register();
    QMessageBox(
        success ? QMessageBox::Information : QMessageBox::Critical, LoadString(IDS_APP_TITLE),
        LoadString(success ? IDS_ASSOCIATED : IDS_ASSOCIATION_FAILED), QMessageBox::Ok, this)
        .exec();
}
