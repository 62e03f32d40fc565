// SPDX-License-Identifier: GPL-3.0-or-later
// The application's interface languages: finding the modules, switching, the start language.
#include "AppSettings.h"
#include "CFolioscopeApp.h"
#include "CMainFrame.h"
#include "CMyDocManager.h"
#include "CMyDocTemplate.h"
#include "CommandIds.h"
#include "LanguageIds.h"
#include "Notification.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>

namespace {

// The installed translations folder, from the program's folder.
constexpr char kInstalledTranslations[] = "/../share/folioscope/translations";

// The Language menu lists at most this many entries (commands 32861 .. 33114).
constexpr int kMaxListedLanguages = 254;

} // namespace

// Folders set through SetLanguageModuleFolders replace both defaults rather than adding to them.
QStringList CFolioscopeApp::LanguageModuleFolders() const
{
    if (!m_languageFolders.isEmpty())
        return m_languageFolders;
    const QString folder = applicationDirPath();
    // A program in /usr/bin gives /usr/bin and /usr/share/folioscope/translations; cleanPath folds
    // the ".." away.
    return {folder, QDir::cleanPath(folder + QLatin1String(kInstalledTranslations))};
}

void CFolioscopeApp::FindLanguageModules()
{
    // The built-in language must stay entry 0: SetLanguage takes every other index for a module.
    // The assignment also drops the entries of an earlier call.
    m_languages = {BuiltinLanguageEntry()};
    for (LanguageEntry& entry : FindLanguageModuleFiles(LanguageModuleFolders(), m_currentVersion))
        m_languages.push_back(std::move(entry));
}

QStringList CFolioscopeApp::GetLanguageNames() const
{
    QStringList names;
    for (const LanguageEntry& entry : m_languages) {
        // Names keep the order of m_languages, so a name's position is the index SetLanguage
        // expects. Entries past the limit are missing from this list only and can still be chosen
        // as the start language.
        if (names.size() == kMaxListedLanguages)
            break;
        names.append(entry.name);
    }
    return names;
}

void CFolioscopeApp::SetLanguage(int index)
{
    if (index < 0 || index >= static_cast<int>(m_languages.size()))
        return;
    LanguageEntry& entry = m_languages[static_cast<size_t>(index)];
    // A module is loaded when its language is first chosen and then kept in its entry, so
    // switching back does not load it again.
    if (!entry.file.isEmpty() && !entry.module) {
        entry.module = LanguageModule::Load(entry.file);
        if (!entry.module) {
            QMessageBox(QMessageBox::Warning, LoadString(IDS_APP_TITLE),
                        LoadString(IDS_LANGUAGE_FAILED) + entry.name, QMessageBox::Ok,
                        m_mainFrame.get())
                .exec();
            // Nothing has been changed yet, so after a failed load the previous language and the
            // stored setting stay as they were.
            return;
        }
    }
    m_moduleLanguage = index != 0;
    // The dictionaries are named in the language before the dictionary bar shows them again.
    const bool renamed = GetAppSettings().language != entry.languageId;
    GetAppSettings().language = entry.languageId;
    // UpdateDictionaryNames reads the language from the settings, so it has to follow the
    // assignment above.
    if (renamed)
        UpdateDictionaryNames();
    // Reached at start-up when entry 0 is chosen, as m_currentLanguage starts at 0. The identifier
    // can differ all the same, for example when the stored language is no longer installed; then
    // only the dictionary names need showing again.
    if (index == m_currentLanguage) {
        if (renamed)
            Notify(Message(NOTE_DICTIONARIES_CHANGED));
        return;
    }

    m_currentLanguage = index;
    // The module is switched before any text is read again; the reloads and the notification below
    // depend on it.
    UseLanguageModule(entry.module);
    LoadQtTranslation(entry.languageId,
                      entry.file.isEmpty() ? QString() : QFileInfo(entry.file).absolutePath());
    ReloadCommandTexts();
    // The document manager may not exist yet when the language is chosen.
    if (m_docManager) {
        for (const auto& docTemplate : m_docManager->GetTemplates())
            docTemplate->ReloadDocStrings();
    }
    // The main frame rebuilds its menus from the new texts; every window reloads its own.
    Notify(Message(NOTE_LANGUAGE_CHANGED));
}

void CFolioscopeApp::SelectSavedLanguage()
{
    const AppSettings& settings = GetAppSettings();
    // The value in settings.language counts only when languageStored is set; otherwise the choice
    // is left to the system locale.
    const std::optional<int> stored =
        settings.languageStored ? std::optional<int>(settings.language) : std::nullopt;
    SetLanguage(static_cast<int>(ChooseStartLanguage(m_languages, stored, QLocale::system())));
}

void CFolioscopeApp::LoadQtTranslation(int languageId, const QString& moduleFolder)
{
    // The old translation goes first, so when no file suits the new language none is left
    // installed and Qt shows its own source texts.
    removeTranslator(&m_qtTranslator);
    const std::optional<QLocale> locale = LocaleOfLanguageId(languageId);
    if (!locale)
        return;
    // A module may bring Qt's translation along; otherwise Qt's installed one.
    const QString qt = QStringLiteral("qtbase");
    const QString separator = QStringLiteral("_");
    // The module's folder is tried first, and Qt's folder only if that load fails. For German the
    // file is typically qtbase_de.qm.
    if ((!moduleFolder.isEmpty() && m_qtTranslator.load(*locale, qt, separator, moduleFolder)) ||
        m_qtTranslator.load(*locale, qt, separator,
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_qtTranslator);
}
