// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings store: the application's options, every document's settings and the
// dictionary cache, with the encodings of their values.
#pragma once

#include "AppSettings.h"
#include "Geometry.h"
#include "SettingsWriter.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QSettings;
class DocumentSettings;

/// The cached metadata texts of one installed dictionary (raw UTF-8, as the document holds
/// them) and the last-write time of its file when they were read.
struct DictionaryCacheRecord
{
    QString name;                   // names the record's section: the dictionary's file name
    std::uint32_t modifiedLow = 0;  // file time, 100 ns units since 1601, low half
    std::uint32_t modifiedHigh = 0; // high half
    std::string pageIndex;
    std::string title;
    std::string languageFrom;
    std::string languageTo;
    /// Whether the store holds a page index for the record (also when it was not read).
    bool pageIndexStored = false;

    bool operator==(const DictionaryCacheRecord&) const = default;
};

/// The custom colours of the colour dialog, as a section of the store keeps them.
constexpr int kCustomColorCount = 16;
using CustomColors = std::array<ColorRef, kCustomColorCount>;

/// Every document key of the run with its settings, as the document source lists them.
using DocumentSettingsList = std::vector<std::pair<QString, DocumentSettings*>>;

/// Reads and writes the settings file (an INI file private to the user). Sections are groups;
/// a section name with a backslash names a sub-section. Integers and strings are stored as
/// text, booleans as 0 and 1, doubles as text in the C convention, compressed texts as raw
/// bytes. Unreadable values keep the field's current value. Main thread only.
///
/// Other programs may use the same file (a start without a document is a program of its own),
/// so the store remembers what it last read or wrote and saving writes only what differs from
/// that: each option, the search history as a whole, each document's record and each
/// dictionary's cache record. What another program wrote meanwhile to anything this one did not
/// change stays; a store that has read nothing yet writes everything. Reads see what other
/// programs have written up to then.
class SettingsStore
{
public:
    /// Opens the per-user store (see OpenSettingsFile).
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Reads every option into settings (all sections but documents and dictionaries), with the
    /// field's current value as default, and corrects values outside their ranges.
    /// currentVersion is the default of the stored "version".
    void LoadSettings(AppSettings& settings, const QString& currentVersion);

    /// Writes the options, the search history, the documents' settings and the dictionaries'
    /// cache records that differ from what the store holds; "version" becomes currentVersion.
    /// With recentFiles, the recent-file list too when it differs. Nothing is written when
    /// nothing differs. Writing errors are ignored, and what was not written is written again at
    /// the next save. Whether the file was written.
    bool SaveSettings(const AppSettings& settings, const QString& currentVersion,
                      const DocumentSettingsList& documents,
                      const std::vector<DictionaryCacheRecord>& dictionaries,
                      const QStringList* recentFiles = nullptr);
    /// SaveSettings without waiting for the file to be written. Returns whether a write was
    /// started: false when nothing differs, or when the last background save is still being
    /// written (then nothing is prepared: try again later).
    bool SaveSettingsInBackground(const AppSettings& settings, const QString& currentVersion,
                                  const DocumentSettingsList& documents,
                                  const QStringList* recentFiles = nullptr);
    /// Whether a background save is still being written.
    bool IsWritingInBackground();
    /// Writes the record of the document key at once if it differs from what the store holds;
    /// returns whether it was written.
    bool SaveDocumentSettings(const QString& key, const DocumentSettings& settings);

    /// Fills settings from the stored record of the document key; returns whether one was
    /// stored. A record that cannot be decompressed or parsed leaves settings as they are.
    bool LoadDocumentSettings(const QString& key, DocumentSettings* settings);

    /// The stored recent-file list, at most size paths, most recent first.
    QStringList LoadRecentFiles(int size);

    /// Reads the cache record of the dictionary record.name; false when there is none. Without
    /// withPageIndex the page index (the record's large text) is left in the store.
    bool LoadDictionaryCache(DictionaryCacheRecord& record, bool withPageIndex = true);
    /// Deletes every dictionary cache record whose name, lower-cased, is not one of keys.
    void RemoveDictionaryRecordsExcept(const std::set<QString>& keys);

    /// Stores text (UTF-8) compressed as raw bytes; an empty text is not written.
    void WriteCompressedText(const QString& section, const QString& entry, const std::string& text);
    /// The stored text up to its first NUL; false when there is none or it does not decompress.
    bool ReadCompressedText(const QString& section, const QString& entry, std::string& text);

    /// The colour dialog's custom colours kept in section, "color0" … "color15" stored like
    /// every colour of the store; a missing or unreadable one is white.
    CustomColors ReadCustomColors(const QString& section);
    /// Stores the custom colours in section and writes the file.
    void WriteCustomColors(const QString& section, const CustomColors& colours);

    /// Doubles in the C convention: 1.0 as "1", 0.75 as "0.75".
    void WriteDouble(const QString& section, const QString& entry, double value);
    /// The stored double, or defaultValue when it is missing or does not read as a number.
    double ReadDouble(const QString& section, const QString& entry, double defaultValue);

private:
    /// What a save writes, to be remembered once it is in the file.
    struct Written
    {
        SettingsBatch batch; // the values for the file
        std::optional<AppSettings> options;
        std::vector<QString> optionPaths; // of the options and search-history entries set
        std::map<QString, std::string> documents;
        std::vector<DictionaryCacheRecord> dictionaries;
        std::optional<QStringList> recentFiles;
    };

    void WriteOptions(const AppSettings& settings, const QString& currentVersion, Written& written);
    void WriteDocument(const QString& key, const DocumentSettings& settings, Written& written);
    void WriteDictionary(const DictionaryCacheRecord& record, Written& written);
    void WriteRecentFiles(const QStringList& files, Written& written);
    /// Adds text compressed as a raw-bytes value to the batch; an empty text is not written.
    static void StageCompressedText(const QString& section, const QString& entry,
                                    const std::string& text, Written& written);
    /// Has the file written and waits for it; false when nothing was to be written or writing
    /// failed.
    bool Commit(Written written);
    /// When the file was written, what was written is what the store holds; otherwise it
    /// counts as changed.
    void Remember(Written& written, bool fileWritten);
    /// Takes in the result of the background save when it has been written, waiting for it
    /// when wait; returns whether none is left being written.
    bool CollectBackgroundSave(bool wait);
    /// Takes in what other programs have written since the file was last read.
    void Refresh();

    std::unique_ptr<QSettings> m_settings;
    // What the file holds as far as this store knows: as last read or written.
    std::optional<AppSettings> m_storedOptions;       // none until the options were read
    std::map<QString, std::string> m_storedDocuments; // document key -> its record's XML
    std::map<QString, DictionaryCacheRecord> m_storedDictionaries; // by name
    std::set<QString> m_unsaved;                    // paths of options a failed save did not write
    std::optional<QStringList> m_storedRecentFiles; // none until read
    // The background save being written: the writer's batch number and what it writes.
    std::optional<std::pair<unsigned, Written>> m_inFlight;
    SettingsWriter m_writer; // last: its thread ends before the rest goes
};
