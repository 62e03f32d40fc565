// SPDX-License-Identifier: GPL-3.0-or-later
// Interface language modules and the list of languages.
#include "LanguageModule.h"

#include "DialogTexts.h"
#include "LanguageIds.h"
#include "MenuTexts.h"
#include "StringTable.h"

#include <QDir>
#include <QFileInfo>
#include <set>

namespace {

// These three keys are looked up in kInfoContext. FindLanguageModuleFiles lists a file only if its
// identifier is a number, its version matches and its name is not empty.
constexpr char kIdKey[] = "id";
constexpr char kVersionKey[] = "version";
constexpr char kNameKey[] = "name";

const QString kModulePattern = QStringLiteral("Folioscope*.qm");

/// How well locale suits the interface language wanted: 3 language, script and territory,
/// 2 language and script, 1 language alone, 0 not at all.
int Suitability(const QLocale& locale, const QLocale& wanted)
{
    // QLocale turns a name it does not know into the C locale, so without the second test an
    // unknown desktop language would match an entry whose locale is C as well.
    if (locale.language() != wanted.language() || wanted.language() == QLocale::C)
        return 0;
    // Script decides before territory: for a wanted zh_TW, zh_HK shares the traditional script and
    // scores 2, while zh_CN scores only 1.
    if (locale.script() != wanted.script())
        return 1;
    return locale.territory() == wanted.territory() ? 3 : 2;
}

} // namespace

// The slash keeps pairs apart that would otherwise run together: 1 and 23 give "1/23", 12 and 3
// give "12/3".
QByteArray LanguageModule::PairKey(int first, int second)
{
    return QByteArray::number(first) + '/' + QByteArray::number(second);
}

std::unique_ptr<LanguageModule> LanguageModule::Load(const QString& path)
{
    std::unique_ptr<LanguageModule> module(new LanguageModule);
    // QTranslator::load tries shortened names when the exact file is missing, so the isFile test
    // comes first to keep another file from being loaded in its place.
    if (!QFileInfo(path).isFile() || !module->m_translator.load(path))
        return nullptr;
    return module;
}

std::optional<QString> LanguageModule::Find(const char* context, const QByteArray& key) const
{
    // Qt's translator answers an empty text for a message it does not hold; lrelease leaves
    // out messages without a translation, so an empty text is always a missing one.
    QString text = m_translator.translate(context, key.constData());
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<int> LanguageModule::GetLanguageId() const
{
    // A missing text and one that toInt cannot read both leave ok false, so a declared "0" still
    // counts as an identifier.
    const std::optional<QString> text = Find(kInfoContext, kIdKey);
    bool ok = false;
    const int id = text ? text->toInt(&ok) : 0;
    return ok ? std::optional<int>(id) : std::nullopt;
}

QString LanguageModule::GetVersion() const
{
    return Find(kInfoContext, kVersionKey).value_or(QString());
}

QString LanguageModule::GetName() const
{
    return Find(kInfoContext, kNameKey).value_or(QString());
}

std::optional<QString> LanguageModule::String(int id) const
{
    return Find(kStringsContext, QByteArray::number(id));
}

std::optional<QString> LanguageModule::MenuText(int menu, int item) const
{
    return Find(kMenusContext, PairKey(menu, item));
}

std::optional<QString> LanguageModule::DialogText(int dialog, int control) const
{
    return Find(kDialogsContext, PairKey(dialog, control));
}

LanguageEntry BuiltinLanguageEntry()
{
    // The null module is also what UseLanguageModule takes as the request for the built-in texts.
    return {kLanguageChineseSimplified, QStringLiteral("中文(简体)"), QString(), nullptr};
}

std::vector<LanguageEntry> FindLanguageModuleFiles(const QStringList& folders,
                                                   const QString& version)
{
    std::vector<LanguageEntry> entries;
    std::set<QString> names;
    for (const QString& folder : folders) {
        const QFileInfoList files =
            QDir(folder).entryInfoList({kModulePattern}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& file : files) {
            // The name is recorded before the file is loaded, so a file rejected below still hides
            // those of the same name in later folders.
            if (!names.insert(file.fileName()).second)
                continue;
            // Loaded only to read what it declares, and freed at the end of this pass; the entry
            // keeps just the path.
            const std::unique_ptr<LanguageModule> module = LanguageModule::Load(file.filePath());
            if (!module)
                continue;
            const std::optional<int> id = module->GetLanguageId();
            const QString name = module->GetName();
            if (!id || module->GetVersion() != version || name.isEmpty())
                continue;
            entries.push_back({*id, name, file.absoluteFilePath(), nullptr});
        }
    }
    return entries;
}

std::size_t ChooseStartLanguage(const std::vector<LanguageEntry>& entries,
                                std::optional<int> storedId, const QLocale& desktop)
{
    auto indexOf = [&](int id) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].languageId == id)
                return i;
        }
        return std::nullopt;
    };
    // A stored identifier that no entry has gives index 0 without asking the desktop. Index 0 is
    // also the result for an empty list, so a caller that indexes with it needs at least one
    // entry.
    if (storedId)
        return indexOf(*storedId).value_or(0);
    // The desktop's interface languages, the preferred one first.
    for (const QString& name : desktop.uiLanguages()) {
        const QLocale wanted(name);
        // The score starts afresh for each desktop language, and any match ends the search. With
        // de_AT before en_US and entries for en_US and de_DE, de_DE wins with 2, though en_US
        // would score 3 in the next round.
        int best = 0;
        std::size_t bestIndex = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::optional<QLocale> locale = LocaleOfLanguageId(entries[i].languageId);
            const int suitability = locale ? Suitability(*locale, wanted) : 0;
            // The strict comparison keeps the earliest of equally suitable entries.
            if (suitability > best) {
                best = suitability;
                bestIndex = i;
            }
        }
        if (best > 0)
            return bestIndex;
    }
    return indexOf(kLanguageEnglish).value_or(0);
}

void UseLanguageModule(const std::shared_ptr<const LanguageModule>& module)
{
    // Both branches set all three lookups, so none of the previous module's stays behind.
    if (!module) {
        SetStringLookup({});
        SetMenuTextLookup({});
        SetDialogTextLookup({});
        return;
    }
    // Each lookup holds the module, so a text being read on a worker thread while the language
    // changes again still has its module.
    SetStringLookup([module](int id) { return module->String(id); });
    SetMenuTextLookup([module](int menu, int item) { return module->MenuText(menu, item); });
    SetDialogTextLookup(
        [module](int dialog, int control) { return module->DialogText(dialog, control); });
}
