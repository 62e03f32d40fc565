// SPDX-License-Identifier: GPL-3.0-or-later
// The installed dictionaries: the folders they are found in, the scan with its metadata cache,
// their grouping by language pair and the names shown for them.
#pragma once

#include "DictionaryMetadata.h"
#include "IFrameHost.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

class SettingsStore;
struct DictionaryCacheRecord;

/// The application's installed dictionaries by the lower-cased name of their files (two files of
/// one name, in any letter case, are one dictionary: the first found counts), their language
/// groups ordered by source and then target language code, and the display names chosen for the
/// interface language. A dictionary holds its page index (large, and read by nothing but the
/// cache) only until its cache record is in the store: one taken from the cache leaves it there,
/// one read from its document keeps it until the records are saved. Main thread.
class DictionaryList
{
public:
    /// The folders dictionaries are installed in, in scan order: all users' (the first folder
    /// of XDG_DATA_DIRS), the user's own (~/.local/share), the program's folder, and location
    /// when it is an absolute path.
    static QStringList Folders(const QString& location);
    /// The folder of choice 0 (the user's own) or 1 (all users).
    static QString StandardFolder(int choice);

    /// Forgets every dictionary.
    void Clear();
    /// Adds the dictionaries of folders, in order: every file (not folder) of each, unless one of
    /// its name is known. A file whose cached record in store matches its write time is taken
    /// from the cache; any other is opened as a document and kept when it has a page index.
    void Scan(const QStringList& folders, SettingsStore& store);
    /// Deletes the cache records of store that belong to no dictionary of the list.
    void RemoveStaleRecords(SettingsStore& store) const;
    /// Reads what record (with its fileName and path set) needs: the file's write time, then
    /// the cached texts (all but the page index) when the cache holds that time, else the
    /// document's own. false when the file cannot be read or is no dictionary.
    static bool Validate(InstalledDictionary& record, SettingsStore& store);

    /// The dictionary of path's file name; with compareFullPath only when installed from path
    /// itself. None when there is none.
    const InstalledDictionary* Find(const QString& path, bool compareFullPath) const;
    /// Puts record under its file name and returns the one it replaces, if any.
    std::optional<InstalledDictionary> Put(const InstalledDictionary& record);
    /// Takes the dictionary of fileName out of the list, or puts replaced back in its place.
    void Restore(const QString& fileName, const std::optional<InstalledDictionary>& replaced);

    /// Chooses the display names for the interface language and rebuilds the groups.
    void UpdateNames(int language);
    /// The language groups as the dictionary toolbar lists them.
    const std::vector<LanguageGroup>& GetGroups() const { return m_groups; }
    /// Every dictionary in key order.
    const std::map<QString, InstalledDictionary>& GetDictionaries() const { return m_dictionaries; }
    /// The cache records the store lacks: those of the dictionaries read from their documents
    /// since the records were last saved.
    std::vector<DictionaryCacheRecord> CacheRecords() const;
    /// The cache records are in the store now: the dictionaries let go of their page indexes.
    void OnCacheSaved();

private:
    std::map<QString, InstalledDictionary> m_dictionaries;
    std::vector<LanguageGroup> m_groups;
};
