// SPDX-License-Identifier: GPL-3.0-or-later
// The application's dialogs: settings, about box, update check.
#include "AppSettings.h"
#include "CAboutDlg.h"
#include "CFolioscopeApp.h"
#include "CMainFrame.h"
#include "CSettingsAssocsPage.h"
#include "CSettingsDictPage.h"
#include "CSettingsDisplayPage.h"
#include "CSettingsDlg.h"
#include "CSettingsGeneralPage.h"
#include "CUpdateDlg.h"
#include "Notification.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QMessageBox>

void CFolioscopeApp::ShowAboutBox()
{
    CAboutDlg dialog(DialogParent());
    dialog.exec();
}

// Two pages get a callback into this object, so they must not outlive it. OnSettings hands the
// pages to a dialog that ends with the call.
std::vector<std::unique_ptr<CSettingsPage>>
CFolioscopeApp::MakeSettingsPages(const AppSettings& settings)
{
    std::vector<std::unique_ptr<CSettingsPage>> pages;
    pages.push_back(std::make_unique<CSettingsGeneralPage>(settings));
    pages.push_back(std::make_unique<CSettingsDisplayPage>(settings));
    pages.push_back(std::make_unique<CSettingsAssocsPage>(
        settings, [this] { return RegisterFileAssociations(); }));
    // The page is left out while no dictionary is installed. As it comes last, its absence does
    // not shift the other tabs.
    if (!m_dictionaries.GetGroups().empty()) {
        pages.push_back(std::make_unique<CSettingsDictPage>(
            settings, m_dictionaries.GetGroups(), [this](const QString& path) {
                // The dictionary is looked up by its full path at the moment of the request, so
                // one that has gone from the list since the page was built gives false.
                const InstalledDictionary* dictionary = m_dictionaries.Find(path, true);
                return dictionary && UninstallDictionary(*dictionary);
            }));
    }
    return pages;
}

void CFolioscopeApp::OnSettings()
{
    AppSettings& settings = GetAppSettings();
    CSettingsDlg dialog(MakeSettingsPages(settings), settings.settingsPage, DialogParent());
    const int result = dialog.exec();
    // Stored before the result is checked, so the dialog reopens on the page last shown even after
    // Cancel.
    settings.settingsPage = dialog.GetActivePage();
    if (result != QDialog::Accepted)
        return;

    // Both old values are copied first, because Apply writes into the very object that settings
    // refers to and nothing would be left to compare with.
    const bool splitterView = settings.splitterView;
    const QString dictionaryLocation = settings.dictionaryLocation;
    for (const CSettingsPage* page : dialog.GetPages())
        page->Apply(settings);
    // Runs after every page has applied its values, since the scan reads the new folder from the
    // settings, and before the save below.
    if (settings.dictionaryLocation != dictionaryLocation)
        RescanDictionaries();
    SaveAllSettings();
    // Open document windows keep their layout; those made from now on follow the setting.
    if (settings.splitterView != splitterView) {
        QMessageBox(QMessageBox::Information, LoadString(IDS_APP_TITLE),
                    LoadString(IDS_SPLITTER_NEXT_START), QMessageBox::Ok, DialogParent())
            .exec();
    }
    // Without an open document window the notification is not sent.
    if (m_mainFrame && !m_mainFrame->GetChildFrames().empty())
        Notify(Message(NOTE_OPTIONS_CHANGED));
}

void CFolioscopeApp::OnCheckForUpdate()
{
    CUpdateDlg dialog(DialogParent());
    dialog.exec();
}
