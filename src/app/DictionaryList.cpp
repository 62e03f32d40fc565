// SPDX-License-Identifier: GPL-3.0-or-later
// The installed dictionaries: folders, scan, groups and display names.
#include "DictionaryList.h"

#include "DjVuSource.h"
#include "FileOperations.h"
#include "PathIdentity.h"
#include "RefCount.h"
#include "SettingsStore.h"
#include "StringIds.h"
#include "StringTable.h"
#include "TextEncoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <set>

namespace {

// Gathers the dictionaries of several folders into one map keyed by lower-case file name, and
// derives from it the display names and the groups by language pair. Scan fills the map, using the
// settings store's record when the file time still matches and opening the file otherwise.
// UpdateNames must run after a change to the map or the language, since nothing else rebuilds the
// groups. CacheRecords supplies the freshly read entries for saving, and OnCacheSaved then
// releases their page indexes.
const QString kSubFolder = QStringLiteral("/Folioscope/Dictionaries");

QString Key(const QString& path)
{
    // The folder is dropped, so "/a/Dict.djvu" and "/b/dict.DJVU" share the key "dict.djvu" and
    // count as one dictionary.
    return QFileInfo(path).fileName().toLower();
}

/// The name shown for a dictionary without a title: its file name, without ".djvu" or ".djv".
QString FileTitle(const QString& fileName)
{
    for (const QLatin1String extension : {QLatin1String(".djvu"), QLatin1String(".djv")}) {
        if (fileName.endsWith(extension, Qt::CaseInsensitive))
            return fileName.left(fileName.size() - extension.size());
    }
    return fileName;
}

} // namespace

QString DictionaryList::StandardFolder(int choice)
{
    if (choice == 1) {
        // The first folder of the system's data search path is the one for all users.
        const QStringList system =
            qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
        // With XDG_DATA_DIRS set to "/opt/share:/usr/share" the base is "/opt/share"; when it is
        // unset or empty, "/usr/local/share" is used.
        const QString base = system.isEmpty() ? QStringLiteral("/usr/local/share") : system.first();
        return QDir::cleanPath(base + kSubFolder);
    }
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           kSubFolder);
}

QStringList DictionaryList::Folders(const QString& location)
{
    QStringList folders = {StandardFolder(1), StandardFolder(0),
                           QCoreApplication::applicationDirPath() +
                               QStringLiteral("/Dictionaries")};
    // A relative location is ignored, as its meaning would change with the working folder. The
    // user's folder goes last, so in Scan a file of the same name in an earlier folder wins over
    // it.
    if (!location.isEmpty() && QDir::isAbsolutePath(location))
        folders.append(QDir::cleanPath(location));
    return folders;
}

void DictionaryList::Clear()
{
    m_dictionaries.clear();
    m_groups.clear();
}

void DictionaryList::Scan(const QStringList& folders, SettingsStore& store)
{
    for (const QString& folder : folders) {
        // Regular files and links to them; FIFOs, sockets and devices are never opened.
        const QFileInfoList files = QDir(folder).entryInfoList(
            QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& file : files) {
            const QString key = file.fileName().toLower();
            // The first valid file of a name wins, and entries from an earlier scan stay as they
            // are unless Clear is called first. A file that fails Validate does not take the name,
            // so a later folder can still supply it.
            if (m_dictionaries.contains(key))
                continue;
            InstalledDictionary record;
            record.fileName = file.fileName();
            record.path = file.absoluteFilePath();
            if (Validate(record, store))
                m_dictionaries.emplace(key, std::move(record));
        }
    }
}

bool DictionaryList::Validate(InstalledDictionary& record, SettingsStore& store)
{
    const std::optional<std::uint64_t> time = GetFileWriteTime(record.path);
    if (!time)
        return false;
    // The store keeps the time as two 32-bit halves: 0x0000000500000007 gives low 7 and high 5.
    // Both must match for the record to be used.
    const auto low = static_cast<std::uint32_t>(*time & 0xFFFFFFFFU);
    const auto high = static_cast<std::uint32_t>(*time >> 32);

    DictionaryCacheRecord cache;
    cache.name = Key(record.path);
    // The page index stays in the store; a record without one counts as stale.
    if (store.LoadDictionaryCache(cache, false) && cache.modifiedLow == low &&
        cache.modifiedHigh == high && cache.pageIndexStored) {
        // On this path the file is not opened and the record gets no page index, by which
        // CacheRecords later knows that there is nothing new to save.
        record.fileTimeLow = low;
        record.fileTimeHigh = high;
        record.SetTitle(cache.title, false);
        record.SetSourceLanguage(cache.languageFrom, false);
        record.SetTargetLanguage(cache.languageTo, false);
        return true;
    }

    const RefPtr<DjVuSource> source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(record.path));
    // Files that do not open or are not dictionaries leave no record behind, so each scan that
    // meets them opens them again.
    if (!source || !source->GetDictionaryInfo()->IsDictionary())
        return false;
    InstalledDictionary read = *source->GetDictionaryInfo();
    read.fileName = record.fileName;
    read.path = record.path;
    // This time was read before the file was opened. If the file changes during the reading, the
    // older time is kept, and the next comparison finds a mismatch and reads the file again.
    read.fileTimeLow = low;
    read.fileTimeHigh = high;
    read.installedDictionary = false;
    // The character map is not cached; the document's own page index pane reads it.
    read.charMap.clear();
    record = std::move(read);
    return true;
}

void DictionaryList::RemoveStaleRecords(SettingsStore& store) const
{
    // These keys have the same form as the names of the cache records. The map must be filled
    // before this runs, because an empty one names no record to keep.
    std::set<QString> keys;
    for (const auto& [key, dictionary] : m_dictionaries)
        keys.insert(key);
    store.RemoveDictionaryRecordsExcept(keys);
}

const InstalledDictionary* DictionaryList::Find(const QString& path, bool compareFullPath) const
{
    const auto it = m_dictionaries.find(Key(path));
    if (it == m_dictionaries.end())
        return nullptr;
    // The key ignores the folder, so a hit may be a file of the same name elsewhere;
    // compareFullPath rules that out. The returned pointer holds only while the entry stays in the
    // map.
    if (compareFullPath && !IsSameFile(it->second.path, path))
        return nullptr;
    return &it->second;
}

std::optional<InstalledDictionary> DictionaryList::Put(const InstalledDictionary& record)
{
    const QString key = Key(record.path);
    std::optional<InstalledDictionary> replaced;
    // The old record is moved out before its slot is overwritten, so that the caller can pass it
    // to Restore to undo the change.
    if (const auto it = m_dictionaries.find(key); it != m_dictionaries.end())
        replaced = std::move(it->second);
    m_dictionaries[key] = record;
    return replaced;
}

void DictionaryList::Restore(const QString& fileName,
                             const std::optional<InstalledDictionary>& replaced)
{
    const QString key = fileName.toLower();
    // No replaced record means that Put added a new name, so undoing it removes the entry. Unlike
    // Put, this takes a bare file name and strips no folder.
    if (replaced)
        m_dictionaries[key] = *replaced;
    else
        m_dictionaries.erase(key);
}

void DictionaryList::UpdateNames(int language)
{
    // Each language code is named by the best name any dictionary gives it; the missing code
    // is "unspecified".
    struct Name
    {
        QString text;
        int quality = 3;
    };
    std::map<std::string, Name> names;
    // A lower quality number is better, and an offer must be strictly lower to replace a name, so
    // on a tie the first dictionary in key order keeps it. Starting at 0 guards this entry against
    // offers of 0 or more.
    names[std::string()] = {LoadString(IDS_LANGUAGE_UNSPECIFIED), 0};
    const auto offer = [&names, language](const std::string& code,
                                          const std::vector<LocalizedString>& strings) {
        const LocalizedChoice choice = ChooseLocalizedText(strings, language);
        const auto it = names.find(code);
        if (it == names.end() || choice.quality < it->second.quality)
            names[code] = {UTF8ToWide(choice.text), choice.quality};
    };
    for (auto& [key, dictionary] : m_dictionaries) {
        const QString title = UTF8ToWide(ChooseLocalizedText(dictionary.titles, language).text);
        dictionary.displayTitle = title.isEmpty() ? FileTitle(dictionary.fileName) : title;
        offer(dictionary.sourceCode, dictionary.sourceNames);
        offer(dictionary.targetCode, dictionary.targetNames);
    }

    std::map<std::pair<std::string, std::string>, LanguageGroup> groups;
    // This needs a second pass: a later dictionary may give a better name for a code that an
    // earlier one also uses, so names are final only after the first loop.
    for (auto& [key, dictionary] : m_dictionaries) {
        dictionary.sourceDisplayName = names[dictionary.sourceCode].text;
        dictionary.targetDisplayName = names[dictionary.targetCode].text;
        // The pair is ordered, so "en" to "fr" and "fr" to "en" make two groups. Groups come out
        // sorted by code, not by displayed title.
        LanguageGroup& group = groups[{dictionary.sourceCode, dictionary.targetCode}];
        if (group.dictionaries.empty()) {
            group.sourceTitle = dictionary.sourceDisplayName;
            group.targetTitle = dictionary.targetDisplayName;
        }
        group.dictionaries.push_back({dictionary.path, dictionary.displayTitle});
    }
    m_groups.clear();
    for (auto& [codes, group] : groups)
        m_groups.push_back(std::move(group));
}

std::vector<DictionaryCacheRecord> DictionaryList::CacheRecords() const
{
    std::vector<DictionaryCacheRecord> records;
    for (const auto& [key, dictionary] : m_dictionaries) {
        // An empty page index marks an entry taken from the store or already saved; writing it
        // again would replace the stored index with nothing.
        if (dictionary.pageIndex.empty())
            continue;
        records.push_back({.name = key,
                           .modifiedLow = dictionary.fileTimeLow,
                           .modifiedHigh = dictionary.fileTimeHigh,
                           .pageIndex = dictionary.pageIndex,
                           .title = dictionary.titleText,
                           .languageFrom = dictionary.sourceText,
                           .languageTo = dictionary.targetText});
    }
    return records;
}

void DictionaryList::OnCacheSaved()
{
    for (auto& [key, dictionary] : m_dictionaries) {
        // Call this only once the records are stored, since CacheRecords skips these entries from
        // now on. clear() alone would keep the memory allocated, hence the request to shrink.
        dictionary.pageIndex.clear();
        dictionary.pageIndex.shrink_to_fit();
    }
}
