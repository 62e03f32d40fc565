// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the language modules: which files are offered, the language to start with, the texts
// a module supplies over the built-in ones.
#include "LanguageModule.h"

#include "DialogTexts.h"
#include "LanguageIds.h"
#include "LanguageTestSupport.h"
#include "MenuTexts.h"
#include "StringTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using test::MakeLanguageModule;
using test::ModuleInfo;

// Compiles small translation files in temporary folders and checks which are offered, which entry
// is chosen at the start and which texts win while a module is in use. The choice is tested on
// hand-made entries, without files. The module in use is state shared by the whole program, so the
// test that sets one ends by passing nullptr, without which later lookups would still see its
// texts. The version here is the one searched for, and the default that MakeLanguageModule's
// modules carry.
const QString kVersion = QStringLiteral("0.5.r");

// Keeps the order of the entries, so comparing the result checks their order as well as their
// names.
std::vector<QString> Names(const std::vector<LanguageEntry>& entries)
{
    std::vector<QString> names;
    for (const LanguageEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

// Id, version and name must all be there and valid, and the file name must fit too. Each refused
// file breaks one of these rules, so a rule that is dropped lets exactly its own rows through.
TEST(LanguageModules, OnlyModulesOfThisVersionWithANameAndAnIdAreOffered)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case
    {
        const char* file;
        ModuleInfo info;
    };
    // The version must match exactly: a capital R or a trailing space is enough to refuse a
    // module. std::nullopt leaves the message out, whereas QString() writes an empty one, and both
    // count as no name. Id 1049 occurs twice, and the nameless module does not keep the valid
    // Russian one from being offered.
    const Case cases[] = {
        {"Folioscope_de.qm", {QStringLiteral("1031"), kVersion, QStringLiteral("Deutsch")}},
        {"Folioscope_case.qm",
         {QStringLiteral("1036"), QStringLiteral("0.5.R"), QStringLiteral("Français")}},
        {"Folioscope_space.qm",
         {QStringLiteral("1040"), QStringLiteral("0.5.r "), QStringLiteral("Italiano")}},
        {"Folioscope_older.qm",
         {QStringLiteral("1045"), QStringLiteral("0.5.q"), QStringLiteral("Polski")}},
        {"Folioscope_noversion.qm",
         {QStringLiteral("1046"), std::nullopt, QStringLiteral("Português")}},
        {"Folioscope_noname.qm", {QStringLiteral("1049"), kVersion, std::nullopt}},
        {"Folioscope_blankname.qm", {QStringLiteral("1050"), kVersion, QString()}},
        {"Folioscope_noid.qm", {std::nullopt, kVersion, QStringLiteral("Svenska")}},
        {"Folioscope_badid.qm", {QStringLiteral("sv"), kVersion, QStringLiteral("Svenska")}},
        {"Folioscope_ru.qm", {QStringLiteral("1049"), kVersion, QStringLiteral("Русский")}},
        // Not named as a module.
        {"Other_ja.qm", {QStringLiteral("1041"), kVersion, QStringLiteral("日本語")}},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(MakeLanguageModule(folder.path(), QString::fromLatin1(c.file), c.info))
            << c.file;
    // A file that is no translation at all.
    QFile garbage(folder.filePath(QStringLiteral("Folioscope_zz.qm")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a module");
    garbage.close();

    const std::vector<LanguageEntry> entries = FindLanguageModuleFiles({folder.path()}, kVersion);
    // Of the twelve files two remain. The count is asserted because the lines below index both
    // entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(Names(entries),
              (std::vector<QString>{QStringLiteral("Deutsch"), QStringLiteral("Русский")}));
    EXPECT_EQ(entries[0].languageId, 1031);
    EXPECT_EQ(entries[0].file,
              QDir(folder.path()).absoluteFilePath(QStringLiteral("Folioscope_de.qm")));
    EXPECT_EQ(entries[0].module, nullptr) << "modules are loaded when first used";
    EXPECT_EQ(entries[1].languageId, 1049);
}

// Folders are searched in the order given, and the first file of a name wins. Both English modules
// have the same file name and id, so only their display names tell which was taken. The Russian
// one exists only in the last folder and is still found.
TEST(LanguageModules, AnEarlierFolderHidesAModuleOfTheSameName)
{
    QTemporaryDir program, installed;
    ASSERT_TRUE(program.isValid() && installed.isValid());
    ASSERT_TRUE(
        MakeLanguageModule(program.path(), QStringLiteral("Folioscope_en.qm"),
                           {QStringLiteral("1033"), kVersion, QStringLiteral("English (beside)")}));
    ASSERT_TRUE(MakeLanguageModule(
        installed.path(), QStringLiteral("Folioscope_en.qm"),
        {QStringLiteral("1033"), kVersion, QStringLiteral("English (installed)")}));
    ASSERT_TRUE(MakeLanguageModule(installed.path(), QStringLiteral("Folioscope_ru.qm"),
                                   {QStringLiteral("1049"), kVersion, QStringLiteral("Русский")}));
    // The folder that does not exist is passed over and does not end the search.
    const std::vector<LanguageEntry> entries = FindLanguageModuleFiles(
        {program.path(), QStringLiteral("/nonexistent"), installed.path()}, kVersion);
    EXPECT_EQ(Names(entries), (std::vector<QString>{QStringLiteral("English (beside)"),
                                                    QStringLiteral("Русский")}));
}

// A stored language that is installed wins over the desktop's. One that is not installed gives the
// built-in language and does not fall back on the desktop: stored 1049 with en_US yields 0,
// although English is at 1. With nothing stored, the desktop's language decides, then English,
// then the built-in entry.
TEST(LanguageModules, TheStartLanguageIsTheStoredOneOrSuitsTheDesktop)
{
    // The expected results are positions in this list, so reordering it changes the table below.
    // The built-in entry comes first, at 0.
    const std::vector<LanguageEntry> entries = {
        BuiltinLanguageEntry(),
        {1033, QStringLiteral("English"), QStringLiteral("/en.qm"), nullptr},
        {1031, QStringLiteral("Deutsch"), QStringLiteral("/de.qm"), nullptr},
        {3082, QStringLiteral("Español"), QStringLiteral("/es.qm"), nullptr},
    };
    // German moves to position 1 here, and the rows using this list all expect 0, the built-in
    // entry.
    const std::vector<LanguageEntry> withoutEnglish = {entries[0], entries[2]};
    struct Case
    {
        const char* what;
        const std::vector<LanguageEntry>* entries;
        std::optional<int> stored;
        const char* desktop;
        std::size_t expected;
    };
    // Only the language part of the desktop's locale counts, not the territory: de_AT finds German
    // at 2 and es_MX Spanish at 3. For the same reason zh_TW gets the built-in Simplified Chinese.
    const Case cases[] = {
        {"stored English", &entries, 1033, "de_DE", 1},
        {"stored built-in", &entries, 2052, "en_US", 0},
        {"stored but not installed", &entries, 1049, "en_US", 0},
        {"stored not installed, without English", &withoutEnglish, 1033, "de_DE", 0},
        {"desktop in Chinese", &entries, std::nullopt, "zh_CN", 0},
        {"desktop in Chinese of Taiwan", &entries, std::nullopt, "zh_TW", 0},
        {"desktop in German of Austria", &entries, std::nullopt, "de_AT", 2},
        {"desktop in Spanish of Mexico", &entries, std::nullopt, "es_MX", 3},
        {"desktop in British English", &entries, std::nullopt, "en_GB", 1},
        {"desktop in Russian: English", &entries, std::nullopt, "ru_RU", 1},
        {"desktop in the C locale: English", &entries, std::nullopt, "C", 1},
        {"desktop in Russian, no English", &withoutEnglish, std::nullopt, "ru_RU", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            ChooseStartLanguage(*c.entries, c.stored, QLocale(QString::fromLatin1(c.desktop))),
            c.expected)
            << c.what;
    }
}

TEST(LanguageModules, LanguageIdsNameTheirLocales)
{
    EXPECT_EQ(LocaleOfLanguageId(1033)->name(), QStringLiteral("en_US"));
    EXPECT_EQ(LocaleOfLanguageId(2052)->name(), QStringLiteral("zh_CN"));
    // Ids 2052 and 1028 share a language and differ only in territory, so the locale has to carry
    // both.
    EXPECT_EQ(LocaleOfLanguageId(1028)->name(), QStringLiteral("zh_TW"));
    EXPECT_EQ(LocaleOfLanguageId(1049)->name(), QStringLiteral("ru_RU"));
    // An id without a known locale gives an empty optional and not some default locale.
    EXPECT_FALSE(LocaleOfLanguageId(0).has_value());
    EXPECT_FALSE(LocaleOfLanguageId(99999).has_value());
    EXPECT_EQ(BuiltinLanguageEntry().languageId, kLanguageChineseSimplified);
}

// Looks up each kind of text with a module in use and again without one. A text is keyed by its
// number for strings and by two numbers joined with a slash for menus and dialogs, so
// DialogText(104, -1) finds "104/-1".
TEST(LanguageModules, AModuleSuppliesTheTextsItHasAndTheBuiltInOnesStay)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The empty braces take ModuleInfo's defaults, which the checks after loading show to be id
    // 1033, this version and the name English.
    ASSERT_TRUE(MakeLanguageModule(
        folder.path(), QStringLiteral("Folioscope_en.qm"), {},
        {
            {LanguageModule::kStringsContext, QStringLiteral("253"),
             QStringLiteral("Cannot open the document\n")},
            {LanguageModule::kStringsContext, QStringLiteral("270"), QStringLiteral("Black,Brown")},
            {LanguageModule::kMenusContext, QStringLiteral("129/-1"), QStringLiteral("&File")},
            {LanguageModule::kMenusContext, QStringLiteral("128/57601"),
             QStringLiteral("&Open...\tCtrl+O")},
            {LanguageModule::kDialogsContext, QStringLiteral("104/0"),
             QStringLiteral("Go to Page")},
            {LanguageModule::kDialogsContext, QStringLiteral("104/-1"),
             QStringLiteral("  &Page:  ")},
        }));
    std::shared_ptr<const LanguageModule> module =
        LanguageModule::Load(folder.filePath(QStringLiteral("Folioscope_en.qm")));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->GetLanguageId(), 1033);
    EXPECT_EQ(module->GetVersion(), kVersion);
    EXPECT_EQ(module->GetName(), QStringLiteral("English"));

    UseLanguageModule(module);
    EXPECT_EQ(LoadString(253), QStringLiteral("Cannot open the document\n"));
    EXPECT_EQ(LoadString(270), QStringLiteral("Black,Brown"));
    EXPECT_EQ(LoadString(256), BuiltinString(256)) << "a text the module lacks";
    EXPECT_EQ(MenuText(129, -1), QStringLiteral("&File"));
    EXPECT_EQ(MenuText(128, 57601), QStringLiteral("&Open...\tCtrl+O"));
    // The module has 57601 under menu 128 only, so the same command in menu 129 keeps its built-in
    // text.
    EXPECT_EQ(MenuText(129, 57601), BuiltinMenuText(129, 57601)) << "each menu has its own texts";
    EXPECT_EQ(DialogText(104, 0), QStringLiteral("Go to Page"));
    EXPECT_EQ(DialogText(104, -1), QStringLiteral("  &Page:  ")) << "spaces are kept";
    EXPECT_EQ(DialogText(104, 1), BuiltinDialogText(104, 1));

    // Back to the built-in texts, for the checks below and for the tests that run later in this
    // process.
    UseLanguageModule(nullptr);
    EXPECT_EQ(LoadString(253), BuiltinString(253));
    // String 270 exists only in the module, so without it there is no text at all, while 253 falls
    // back on a built-in one.
    EXPECT_FALSE(HasString(270));
    EXPECT_EQ(MenuText(129, -1), BuiltinMenuText(129, -1));
    EXPECT_EQ(DialogText(104, 0), BuiltinDialogText(104, 0));
}

// A file that is missing, a folder and an empty file all give a null pointer, which callers have
// to check before use.
TEST(LanguageModules, AFileThatIsNoModuleDoesNotLoad)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(LanguageModule::Load(folder.filePath(QStringLiteral("missing.qm"))), nullptr);
    EXPECT_EQ(LanguageModule::Load(folder.path()), nullptr) << "a folder";
    QFile empty(folder.filePath(QStringLiteral("empty.qm")));
    // Opening for writing creates the file, and closing it at once leaves it with zero bytes.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(LanguageModule::Load(empty.fileName()), nullptr);
}

} // namespace
