// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the installed-dictionary list: the scan of the folders with its cache, the display
// names and the groups.
#include "DictionaryList.h"

#include "AppSettings.h"
#include "SettingsFile.h"
#include "SettingsStore.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class DictionaryListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folders.isValid());
        QFile::remove(SettingsFilePath());
    }

    /// A folder of the test (made when needed).
    QString Folder(const QString& name) const
    {
        const QString path = m_folders.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    static void Copy(const QString& fixture, const QString& to)
    {
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(test::FixturePath(fixture), to)) << to.toStdString();
    }

    QTemporaryDir m_folders;
};

TEST_F(DictionaryListTest, TheFoldersAreScannedInOrderAndANameCountsOnce)
{
    const QString first = Folder("first");
    const QString second = Folder("second");
    Copy("dictionary.djvu", first + "/Dict.djvu");
    Copy("untitled.djvu", second + "/dict.DJVU");
    Copy("untitled.djvu", second + "/untitled.djvu");
    Copy("bilevel.djvu", second + "/plain.djvu");
    QDir(second).mkpath("folder.djvu");
    QFile(second + "/notes.txt").open(QIODevice::WriteOnly);
    // A FIFO in the folder is not opened (it would hold the scan for ever).
    ASSERT_EQ(::mkfifo(QFile::encodeName(second + "/pipe.djvu").constData(), 0600), 0);

    DictionaryList list;
    SettingsStore store;
    list.Scan({first, second, m_folders.filePath("missing")}, store);
    ASSERT_EQ(list.GetDictionaries().size(), 2u);
    const InstalledDictionary* dict = list.Find(second + "/DICT.djvu", false);
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->path, first + "/Dict.djvu");
    EXPECT_EQ(dict->fileName, "Dict.djvu");
    // With the whole path compared, only the file that is installed counts.
    EXPECT_EQ(list.Find(second + "/dict.DJVU", true), nullptr);
    EXPECT_EQ(list.Find(first + "/Dict.djvu", true), dict);
    EXPECT_EQ(list.Find(second + "/plain.djvu", false), nullptr);
    // The character map is not kept for installed dictionaries.
    EXPECT_TRUE(dict->charMap.empty());
    EXPECT_FALSE(dict->pageIndex.empty());
}

TEST_F(DictionaryListTest, TheCacheIsTakenWhileTheFileTimeMatchesAndStaleRecordsGo)
{
    const QString folder = Folder("cached");
    const QString path = folder + "/dictionary.djvu";
    Copy("dictionary.djvu", path);
    DictionaryList list;
    {
        SettingsStore store;
        list.Scan({folder}, store);
        ASSERT_EQ(list.GetDictionaries().size(), 1u);
        DictionaryCacheRecord gone;
        gone.name = "gone.djvu";
        gone.modifiedLow = 1;
        gone.pageIndex = "<i/>";
        std::vector<DictionaryCacheRecord> records = list.CacheRecords();
        records.push_back(gone);
        store.SaveSettings(AppSettings(), "0.5.r", {}, records);
    }

    // The file is no DjVu document any more but keeps its time: the scan opens nothing and
    // takes the cached texts.
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(name.constData(), &info), 0);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a document");
    }
    // The time to the nanosecond, as it is stored.
    const timespec times[2] = {info.st_atim, info.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
    {
        SettingsStore store;
        list.Clear();
        list.Scan({folder}, store);
        list.RemoveStaleRecords(store);
        ASSERT_EQ(list.GetDictionaries().size(), 1u);
        const InstalledDictionary& cached = list.GetDictionaries().begin()->second;
        EXPECT_EQ(cached.titles.size(), 2u);
        EXPECT_EQ(cached.sourceCode, "en");
        // Its page index stays in the store, and the record is not written again.
        EXPECT_TRUE(cached.pageIndex.empty());
        EXPECT_TRUE(list.CacheRecords().empty());
    }
    SettingsStore store;
    DictionaryCacheRecord record;
    record.name = "gone.djvu";
    EXPECT_FALSE(store.LoadDictionaryCache(record));
    record.name = "dictionary.djvu";
    EXPECT_TRUE(store.LoadDictionaryCache(record));
    EXPECT_TRUE(record.pageIndex.starts_with("<index>"));

    // Another time: the file is read again, and is no dictionary.
    const timespec later[2] = {info.st_atim, {info.st_mtim.tv_sec + 5, info.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), later, 0), 0);
    list.Clear();
    list.Scan({folder}, store);
    EXPECT_TRUE(list.GetDictionaries().empty());
}

InstalledDictionary Record(const QString& fileName, const std::string& source,
                           std::vector<LocalizedString> sourceNames,
                           std::vector<LocalizedString> titles = {})
{
    InstalledDictionary record;
    record.fileName = fileName;
    record.path = "/dictionaries/" + fileName;
    record.pageIndex = "<i/>";
    record.sourceCode = source;
    record.sourceNames = std::move(sourceNames);
    record.targetCode = "zh";
    record.titles = std::move(titles);
    return record;
}

TEST_F(DictionaryListTest, NamesAreChosenForTheInterfaceLanguage)
{
    DictionaryList list;
    list.Put(Record("b.djvu", "en", {{1033, "English"}}, {{1033, "Big"}, {2052, "大"}}));
    list.Put(Record("c.DJV", "en", {{2052, "英语"}}));
    list.Put(Record("a.dict", "", {}));
    list.Put(Record("d.djvu", "de", {{1031, "Deutsch"}}));

    list.UpdateNames(2052);
    const auto& all = list.GetDictionaries();
    EXPECT_EQ(all.at("b.djvu").displayTitle, "大");
    // Without a title, the file's name without ".djvu" or ".djv".
    EXPECT_EQ(all.at("c.djv").displayTitle, "c");
    EXPECT_EQ(all.at("a.dict").displayTitle, "a.dict");
    // A name in the interface language beats one in English, whoever gives it.
    EXPECT_EQ(all.at("b.djvu").sourceDisplayName, "英语");
    EXPECT_EQ(all.at("c.djv").sourceDisplayName, "英语");
    EXPECT_EQ(all.at("a.dict").sourceDisplayName, "未指定");
    EXPECT_EQ(all.at("d.djvu").sourceDisplayName, "Deutsch");

    // Groups by source and target code, dictionaries in key order.
    const std::vector<LanguageGroup>& groups = list.GetGroups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].sourceTitle, "未指定");
    EXPECT_EQ(groups[1].sourceTitle, "Deutsch");
    EXPECT_EQ(groups[2].sourceTitle, "英语");
    ASSERT_EQ(groups[2].dictionaries.size(), 2u);
    EXPECT_EQ(groups[2].dictionaries[0].title, "大");
    EXPECT_EQ(groups[2].dictionaries[1].path, "/dictionaries/c.DJV");

    list.UpdateNames(1033);
    EXPECT_EQ(all.at("b.djvu").displayTitle, "Big");
    EXPECT_EQ(all.at("c.djv").sourceDisplayName, "English");
}

TEST_F(DictionaryListTest, APutDictionaryCanBeTakenBackOrRestored)
{
    DictionaryList list;
    list.Put(Record("a.djvu", "en", {}, {{1033, "Old"}}));
    const std::optional<InstalledDictionary> replaced =
        list.Put(Record("A.djvu", "en", {}, {{1033, "New"}}));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->titles[0].text, "Old");
    list.Restore("A.djvu", replaced);
    EXPECT_EQ(list.GetDictionaries().at("a.djvu").titles[0].text, "Old");
    list.Restore("a.djvu", std::nullopt);
    EXPECT_TRUE(list.GetDictionaries().empty());
}

} // namespace
