// SPDX-License-Identifier: GPL-3.0-or-later
// Interface language modules: Qt translation files holding the program's texts by number, and
// the list of languages the interface can be switched to.
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

/// An interface language module: a Qt translation file "Folioscope_<language>.qm", made by
/// lrelease from a translations/*.ts file that Qt Linguist edits. Its messages are keyed by
/// number, never by the built-in text:
///  - context "LanguageModule" (reserved): "id" the language identifier (LanguageIds.h),
///    "version" the program version the module was made for, "name" the language's name as
///    the Language menu lists it;
///  - context "Strings": the string's number ("253");
///  - context "Menus": the menu's number and the item's, "129/57601" (MenuTexts.h);
///  - context "Dialogs": the dialog's number and the control's, "110/1042" (DialogTexts.h).
/// A text the module lacks falls back to the built-in one. Nothing changes it once loaded, so
/// it is read on any thread.
class LanguageModule
{
public:
    static constexpr char kInfoContext[] = "LanguageModule";
    static constexpr char kStringsContext[] = "Strings";
    static constexpr char kMenusContext[] = "Menus";
    static constexpr char kDialogsContext[] = "Dialogs";

    /// The key of a text numbered by two numbers: "first/second".
    static QByteArray PairKey(int first, int second);

    /// Loads the module file path; none when it cannot be read as a translation file.
    static std::unique_ptr<LanguageModule> Load(const QString& path);

    /// The declared language identifier; none when missing or not a number.
    std::optional<int> GetLanguageId() const;
    QString GetVersion() const;
    QString GetName() const;

    /// The module's text of key in context; none when it has none.
    std::optional<QString> Find(const char* context, const QByteArray& key) const;
    std::optional<QString> String(int id) const;
    std::optional<QString> MenuText(int menu, int item) const;
    std::optional<QString> DialogText(int dialog, int control) const;

private:
    LanguageModule() = default;

    QTranslator m_translator;
};

/// A language the interface can be switched to. Entry 0 of the list is the built-in language.
struct LanguageEntry
{
    int languageId = 0;
    QString name;                                 // the Language menu's text
    QString file;                                 // the module's full path; empty when built in
    std::shared_ptr<const LanguageModule> module; // none until first used, and when built in
};

/// The built-in language: Chinese (PRC), its name in its own language.
LanguageEntry BuiltinLanguageEntry();

/// The modules "Folioscope*.qm" in folders, not loaded: folder by folder, in name order within
/// a folder, a file name already found in an earlier folder skipped. A file is offered only
/// when it reads as a translation file declaring a language identifier, a version equal to
/// version exactly and a name that is not empty.
std::vector<LanguageEntry> FindLanguageModuleFiles(const QStringList& folders,
                                                   const QString& version);

/// The index of the entry to start with: the first whose identifier is storedId, else entry 0.
/// Without a stored identifier the first entry whose language suits the desktop's interface
/// languages best (language, script and territory; then language and script; then language
/// alone), else English, else entry 0.
std::size_t ChooseStartLanguage(const std::vector<LanguageEntry>& entries,
                                std::optional<int> storedId, const QLocale& desktop);

/// Makes module the source of every string, menu and dialog text; none returns to the built-in
/// texts. Main thread.
void UseLanguageModule(const std::shared_ptr<const LanguageModule>& module);
