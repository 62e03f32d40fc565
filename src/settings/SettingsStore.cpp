// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings store: every key with its field and range correction, and the
// encodings of the stored values.
#include "SettingsStore.h"

#include "AppSettings.h"
#include "DocumentSettings.h"
#include "FormatNumber.h"
#include "SettingsFile.h"
#include "XMLParser.h"

#include <QLoggingCategory>
#include <QSettings>
#include <QStringList>
#include <QUrl>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <zlib.h>

namespace {

// Moves the application's options, search history, document records, dictionary records, recent
// files and custom colours between their structures and a QSettings store. One table of options
// serves both directions: a loader fills the fields from the store, an encoder turns them into
// values by path. A save compares the present state with snapshots of what the store is known to
// hold, stages the differences in a Written and hands its batch to the writer. Once the outcome is
// known, Remember updates the snapshots or marks the values as unsaved. The loads and saves
// therefore collect a running background save before they touch the snapshots.
Q_LOGGING_CATEGORY(lcSettings, "folioscope.settings", QtInfoMsg)

// Sections and entries outside the option table below.
constexpr char kSearchHistory[] = "Search History";
constexpr char kSearchHistoryEntry[] = "string"; // followed by 0 .. 14
constexpr int kSearchHistorySize = 15;
constexpr char kDocuments[] = "Documents";
constexpr char kDocumentEntry[] = "settings";
constexpr char kCustomColorEntry[] = "color"; // followed by 0 .. 15
constexpr ColorRef kCustomColorDefault = MakeColor(255, 255, 255);
constexpr char kDictionaries[] = "Dictionaries";
// A 64-bit file time is kept as two 32-bit entries. A record lacking either half is treated as not
// stored.
constexpr char kDictionaryTimeLow[] = "modified-l";
constexpr char kDictionaryTimeHigh[] = "modified-h";
constexpr char kDictionaryPageIndex[] = "page-index";
constexpr char kDictionaryTitle[] = "title";
constexpr char kDictionaryLanguageFrom[] = "lang-from";
constexpr char kDictionaryLanguageTo[] = "lang-to";
constexpr char kRecentFiles[] = "Recent File List";
constexpr char kRecentFileEntry[] = "File"; // followed by 1, 2, ...

/// A value outside low .. high is replaced by fallback.
template <class T> struct Range
{
    T low;
    T high;
    // Need not be the nearer limit: a gamma of 7.0 with the range 0.1 .. 5.0 becomes 1.0, not 5.0.
    T fallback;
};

// Without a range the value stays as it is.
template <class T> void Correct(T& value, const std::optional<Range<T>>& range)
{
    // The in-range test is negated rather than written as two out-of-range tests, so that a NaN,
    // for which both comparisons are false, is replaced too.
    if (range && !(value >= range->low && value <= range->high))
        value = range->fallback;
}

// Every option of the application with its section and key, in the order they are read.
// Settings is AppSettings (loading) or const AppSettings (saving).
template <class Settings, class Visitor> void VisitOptions(Settings& s, Visitor& v)
{
    constexpr char display[] = "Display";
    constexpr char options[] = "Settings";
    constexpr char annotations[] = "Annotations";
    constexpr char print[] = "Print";

    // The section and key strings are the stored format: under a renamed key the old value is no
    // longer found and the field keeps its default. Loading and saving share these calls, so an
    // option added here is both read and written.
    v.Int(display, "x", s.left);
    v.Int(display, "y", s.top);
    v.Int(display, "width", s.width);
    v.Int(display, "height", s.height);
    v.Bool(display, "maximized", s.maximized);
    v.Bool(display, "child-maximized", s.childMaximized);
    v.Bool(display, "toobar", s.toolbar);
    v.Bool(display, "statusbar", s.statusBar);
    v.Bool(display, "dictbar", s.dictionaryBar);
    v.Int(display, "zoom", s.zoomType);
    v.Double(display, "%", s.zoom);
    v.Int(display, "layout", s.layout);
    v.Bool(display, "first-page", s.firstPageAlone);
    v.Int(display, "mode", s.displayMode);
    v.Bool(display, "nav-hidden", s.navHidden);
    v.Bool(display, "nav-collapsed", s.navCollapsed);
    v.Int(display, "nav-width", s.navWidth);

    v.Bool(options, "assocs", s.assocs);
    v.Bool(options, "gen-all-thumbs", s.genAllThumbs);
    v.Bool(options, "fullscreen-clicks", s.fullscreenClicks);
    v.Bool(options, "fullscreen-hide-scroll", s.fullscreenHideScroll);
    v.Bool(options, "warn-close-multiple", s.warnCloseMultiple);
    v.Bool(options, "invert-wheel-zoom", s.invertWheelZoom);
    v.Bool(options, "close-on-esc", s.closeOnEsc);
    v.Bool(options, "wrap-long-bookmarks", s.wrapLongBookmarks);
    v.Bool(options, "restore-view", s.restoreView);
    v.Bool(options, "dblclk-copy", s.dblclkCopy);
    v.Bool(options, "splitter-view", s.splitterView);
    // The flag tells a stored language from a default one. Loading sets it; saving reads it to
    // leave the entry out of the known stored values, which forces a write.
    v.Int(options, "language", s.language, {}, &s.languageStored);
    v.Bool(options, "match-case", s.matchCase);
    // Has a visitor method of its own because neither direction treats it as plain text: loading
    // falls back to the running version instead of the field's value, and saving writes the
    // version handed to the encoder.
    v.Version(options, "version", s.version);
    v.Int(options, "cur-lang", s.currentLanguageGroup);
    v.Int(options, "cur-dict", s.currentDictionary);
    v.String(options, "dict-location", s.dictionaryLocation);
    v.Int(options, "dict-choice", s.dictionaryChoice);

    v.Bool(annotations, "hide-inactive", s.annoTemplate.hideInactive);
    v.Int(annotations, "border-type", s.annoTemplate.borderType, Range<int>{0, 2, 0});
    v.Color(annotations, "border-color", s.annoTemplate.borderColor);
    // Falls back to 1 although 0 is within the range, unlike the border type above: a stored 3 is
    // read as 1.
    v.Int(annotations, "fill-type", s.annoTemplate.fillType, Range<int>{0, 2, 1});
    v.Color(annotations, "fill-color", s.annoTemplate.fillColor);
    v.Double(annotations, "transparency", s.annoTemplate.transparency);

    // Sections may be taken up again, since each call names its own; the order of the calls is not
    // the grouping in the file.
    v.Int(display, "scale-method", s.displaySettings.scaleMethod);
    v.Bool(display, "invert", s.displaySettings.invert);
    v.Bool(display, "adjust", s.displaySettings.adjust);
    v.Double(display, "gamma", s.displaySettings.gamma, Range<double>{0.1, 5.0, 1.0});
    v.Int(display, "brightness", s.displaySettings.brightness, Range<int>{-100, 100, 0});
    v.Int(display, "contrast", s.displaySettings.contrast, Range<int>{-100, 100, 0});

    v.Int(display, "units", s.units, Range<int>{0, 2, 0});

    v.Double(print, "m-left", s.printSettings.marginLeft);
    v.Double(print, "m-top", s.printSettings.marginTop);
    v.Double(print, "m-right", s.printSettings.marginRight);
    v.Double(print, "m-bottom", s.printSettings.marginBottom);
    v.Double(print, "left", s.printSettings.posLeft);
    v.Double(print, "top", s.printSettings.posTop);
    v.Bool(print, "center", s.printSettings.center);
    v.Bool(print, "auto-rotate", s.printSettings.autoRotate);
    v.Bool(print, "clip-content", s.printSettings.clipContent);
    v.Bool(print, "fit", s.printSettings.scaleToFit);
    v.Bool(print, "shrink", s.printSettings.shrinkOversized);
    v.Bool(print, "no-margins", s.printSettings.ignorePrinterMargins);
    v.Bool(print, "adjust-printing", s.printSettings.adjustPrinting);
}

// The store's path of an entry: sections are groups, a backslash in a section names a
// sub-section.
QString SectionPath(const QString& section)
{
    QString path = section;
    return path.replace(u'\\', u'/');
}

// The section is converted but the entry is taken literally: section "Documents\k" with entry
// "settings" gives "Documents/k/settings".
QString KeyPath(const QString& section, const QString& entry)
{
    return SectionPath(section) + u'/' + entry;
}

// Unlike a dictionary's name the key goes in unescaped, so a slash or backslash in it starts a
// further sub-group.
QString DocumentSection(const QString& key)
{
    return QString::fromLatin1(kDocuments) + u'\\' + key;
}

// Dictionary sections are named by file names, which may hold any character but "/".
QString DictionarySection(const QString& name)
{
    // "a/b" becomes "a%2Fb", one group instead of two. The encoded form is plain ASCII, so the
    // Latin-1 conversion loses nothing, and RemoveDictionaryRecordsExcept decodes it to get the
    // name back.
    return QString::fromLatin1(kDictionaries) + u'\\' +
           QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// A stored value as text, or none when it is missing. The INI form reads an unquoted value
// holding commas as a list; it is joined back.
std::optional<QString> ReadText(const QSettings& store, const QString& path)
{
    const QVariant value = store.value(path);
    // An entry that exists but is empty passes this test and yields an empty text, which callers
    // can tell from a missing one.
    if (!value.isValid())
        return std::nullopt;
    // A list of several items converts to an empty string with toString(), so without this branch
    // "a,b" would be lost.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

// Goes through the text so that a number is read alike whether the store returns it as a number or
// as a string. Surrounding blanks are ignored; "12.5" or "0x10" gives none, just as a missing
// entry does.
std::optional<qint64> ReadInteger(const QSettings& store, const QString& path)
{
    const auto text = ReadText(store, path);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// A number too large for an int is reported as none rather than cut down, so the caller keeps its
// default instead of an unrelated value.
std::optional<int> ReadInt32(const QSettings& store, const QString& path)
{
    const auto value = ReadInteger(store, path);
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

// 32-bit values such as colours and file-time halves, written signed, also read unsigned.
std::optional<std::uint32_t> ReadUInt32(const QSettings& store, const QString& path)
{
    // The bounds span both notations: -1 and 4294967295 are both accepted and give the same 32
    // bits, while 4294967296 is refused.
    const auto value = ReadInteger(store, path);
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

// The counterpart of ReadUInt32: keeps the low 32 bits and stores them as a signed number.
// 4278190080 is written as -16777216 and read back as 4278190080.
QVariant Int32Value(std::int64_t value)
{
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

// The index counts from 0 but the stored names from 1: index 0 is "Recent File List/File1".
QString RecentFilePath(int index)
{
    return KeyPath(QString::fromLatin1(kRecentFiles),
                   QString::fromLatin1(kRecentFileEntry) + QString::number(index + 1));
}

/// Reads every option into the fields, each with the field's value as default.
class OptionLoader
{
public:
    OptionLoader(SettingsStore& store, const QSettings& settings, const QString& currentVersion)
        : m_store(store), m_settings(settings), m_currentVersion(currentVersion)
    {
    }

    /// found, when given, tells whether a readable value was stored.
    void Int(const char* section, const char* key, int& field, std::optional<Range<int>> range = {},
             bool* found = nullptr)
    {
        const std::optional<int> value = ReadInt32(m_settings, Path(section, key));
        // Set before the default is merged in, since afterwards the two cases look alike. Text
        // that is no number, or a number beyond an int, counts as not found; a number that is
        // merely outside the option's range counts as found.
        if (found)
            *found = value.has_value();
        // The correction runs on the merged value, so a default outside the range is replaced as
        // well.
        field = value.value_or(field);
        Correct(field, range);
    }
    void Bool(const char* section, const char* key, bool& field)
    {
        // Any number but 0 means true. Text such as "true" is no number and leaves the default.
        if (const auto value = ReadInt32(m_settings, Path(section, key)))
            field = *value != 0;
    }
    void Color(const char* section, const char* key, ColorRef& field)
    {
        field = ReadUInt32(m_settings, Path(section, key)).value_or(field);
    }
    void Double(const char* section, const char* key, double& field,
                std::optional<Range<double>> range = {})
    {
        // Read through the store's own method, so that options and other callers share one number
        // format and one fallback.
        field = m_store.ReadDouble(QString::fromLatin1(section), QString::fromLatin1(key), field);
        Correct(field, range);
    }
    void String(const char* section, const char* key, QString& field)
    {
        field = ReadText(m_settings, Path(section, key)).value_or(field);
    }
    // A first run with an empty store does not count as a new version.
    void Version(const char* section, const char* key, QString& field)
    {
        field = ReadText(m_settings, Path(section, key)).value_or(m_currentVersion);
    }

private:
    static QString Path(const char* section, const char* key)
    {
        return KeyPath(QString::fromLatin1(section), QString::fromLatin1(key));
    }

    // The three references are not owned; the store, its settings object and the version string
    // must outlive the loader, which LoadSettings keeps as a local.
    SettingsStore& m_store;
    const QSettings& m_settings;
    const QString& m_currentVersion;
};

/// Every option's path with the value the store writes for it.
class OptionEncoder
{
public:
    /// version is what "version" is written as.
    explicit OptionEncoder(const QString& version) : m_version(version) {}

    /// An option whose found flag is false was not stored: it has no stored value.
    void Int(const char* section, const char* key, int field, std::optional<Range<int>> = {},
             const bool* found = nullptr)
    {
        // The range plays no part in writing: a field outside it is stored unchanged and corrected
        // when it is next loaded.
        const QString path = Path(section, key);
        values[path] = field;
        if (found && !*found)
            unstored.insert(path);
    }
    void Bool(const char* section, const char* key, bool field)
    {
        // Written as a number because the loader accepts nothing else for a flag.
        values[Path(section, key)] = field ? 1 : 0;
    }
    void Color(const char* section, const char* key, ColorRef field)
    {
        values[Path(section, key)] = Int32Value(field);
    }
    void Double(const char* section, const char* key, double field,
                std::optional<Range<double>> = {})
    {
        // Kept as text, so WriteOptions compares the texts: two numbers that format alike count as
        // unchanged.
        values[Path(section, key)] = QString::fromStdString(FormatStoredNumber(field));
    }
    void String(const char* section, const char* key, const QString& field)
    {
        values[Path(section, key)] = field;
    }
    // Ignores the field, so a new program version makes this entry differ from the stored one even
    // when no option was changed.
    void Version(const char* section, const char* key, const QString&)
    {
        values[Path(section, key)] = m_version;
    }

    // Keyed by path so that the present values can be looked up one by one among the stored ones.
    std::map<QString, QVariant> values;
    // Kept beside the values instead of being left out of them, because the values to be written
    // must include these options; just the picture of what is stored must not.
    std::set<QString> unstored;

private:
    static QString Path(const char* section, const char* key)
    {
        return KeyPath(QString::fromLatin1(section), QString::fromLatin1(key));
    }

    // A reference to the caller's string, which must outlive the encoder.
    const QString& m_version;
};

/// What the store writes for options: the stored path and value of every option, "version"
/// as version. With stored, the options the settings were read without a value of are left out.
std::map<QString, QVariant> EncodeOptions(const AppSettings& settings, const QString& version,
                                          bool stored = false)
{
    OptionEncoder encoder(version);
    VisitOptions(settings, encoder);
    if (stored) {
        for (const QString& path : encoder.unstored)
            encoder.values.erase(path);
    }
    // A member is not moved implicitly on return; without the move the whole map would be copied.
    return std::move(encoder.values);
}

// Numbers start at 0 here, whereas the recent files start at 1.
QString SearchHistoryPath(int index)
{
    return KeyPath(QString::fromLatin1(kSearchHistory),
                   QString::fromLatin1(kSearchHistoryEntry) + QString::number(index));
}

QString CustomColorPath(const QString& section, int index)
{
    return KeyPath(section, QString::fromLatin1(kCustomColorEntry) + QString::number(index));
}

/// The values of the search history's keys: the non-empty entries in order, the rest empty.
QStringList EncodeSearchHistory(const QStringList& history)
{
    // The result has exactly 15 entries, so writing it also blanks leftovers of a longer list.
    // "a", "", "b" becomes "a", "b" and thirteen empty values.
    QStringList values;
    for (const QString& text : history) {
        // Tested before appending, so the entries beyond the fifteenth are dropped.
        if (values.size() == kSearchHistorySize)
            break;
        if (!text.isEmpty())
            values.append(text);
    }
    while (values.size() < kSearchHistorySize)
        values.append(QString());
    return values;
}

// Gives an empty array on failure. A successful result is never empty, since even empty input
// yields a zlib header and checksum, so callers can take empty to mean failed.
QByteArray Compress(const std::string& text)
{
    // The upper bound for this input length, so the output cannot outgrow the buffer. compress2
    // then replaces size with the length it really used, and the array is cut to that.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// The whole decompressed stream, 1024 bytes at a time; none when it is damaged or cut short.
std::optional<std::string> Decompress(const QByteArray& data)
{
    // Zeroing leaves the allocator pointers null, which makes zlib use its own allocation
    // functions.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    // The cast is there for zlib's pointer type; inflate reads the input and does not change it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::string text;
    int status = Z_OK;
    // Input that stops short does not loop for ever: once inflate can make no more progress it
    // returns Z_BUF_ERROR, which ends the loop without Z_STREAM_END.
    while (status == Z_OK) {
        char chunk[1024];
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        // The unused rest of the chunk is left out: a text of 2500 bytes arrives as 1024, 1024 and
        // 452.
        text.append(chunk, sizeof chunk - stream.avail_out);
    }
    // Reached on success and on failure alike, so zlib's state is released before the status is
    // judged.
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return text;
}

} // namespace

// Two routes to the same file: values are looked up in m_settings, while saves are queued at
// m_writer.
SettingsStore::SettingsStore() : m_settings(OpenSettingsFile()), m_writer(SettingsFilePath()) {}

SettingsStore::~SettingsStore()
{
    // A background save still being written ends with the writer.
    CollectBackgroundSave(true);
}

// The values in settings on entry serve as the defaults, so the caller must pass an initialised
// structure.
void SettingsStore::LoadSettings(AppSettings& settings, const QString& currentVersion)
{
    // Comes before the refresh, so that the file already holds what a running save was writing
    // when it is read again.
    CollectBackgroundSave(true);
    Refresh();
    OptionLoader loader(*this, *m_settings, currentVersion);
    VisitOptions(settings, loader);

    settings.searchHistory.clear();
    for (int i = 0; i < kSearchHistorySize; ++i) {
        const QString text = ReadText(*m_settings, SearchHistoryPath(i)).value_or(QString());
        if (!text.isEmpty())
            settings.searchHistory.append(text);
    }
    // The first entry becomes the text to find; with an empty history the field keeps what it had.
    if (!settings.searchHistory.isEmpty())
        settings.findText = settings.searchHistory.front();
    // Taken after defaults, corrections and history are in place, because later saves compare
    // against the fields as they were handed to the caller.
    m_storedOptions = settings;
}

// True means the file was written. False stands both for a failure and for nothing having changed.
bool SettingsStore::SaveSettings(const AppSettings& settings, const QString& currentVersion,
                                 const DocumentSettingsList& documents,
                                 const std::vector<DictionaryCacheRecord>& dictionaries,
                                 const QStringList* recentFiles)
{
    CollectBackgroundSave(true);
    Written written;
    WriteOptions(settings, currentVersion, written);
    for (const auto& [key, document] : documents) {
        if (document)
            WriteDocument(key, *document, written);
    }
    for (const DictionaryCacheRecord& record : dictionaries)
        WriteDictionary(record, written);
    // A null pointer leaves the stored list alone, which differs from an empty list, which clears
    // it.
    if (recentFiles)
        WriteRecentFiles(*recentFiles, written);
    return Commit(std::move(written));
}

bool SettingsStore::SaveSettingsInBackground(const AppSettings& settings,
                                             const QString& currentVersion,
                                             const DocumentSettingsList& documents,
                                             const QStringList* recentFiles)
{
    // While an earlier save is still running nothing is queued and the call returns at once; the
    // changes stay pending because the snapshots are untouched. So at most one save is in flight.
    if (!CollectBackgroundSave(false))
        return false;
    Written written;
    WriteOptions(settings, currentVersion, written);
    for (const auto& [key, document] : documents) {
        if (document)
            WriteDocument(key, *document, written);
    }
    if (recentFiles)
        WriteRecentFiles(*recentFiles, written);
    // With nothing to write the present state equals the stored one, so it may be remembered as
    // written.
    if (written.batch.IsEmpty()) {
        Remember(written, true);
        return false;
    }
    const unsigned number = m_writer.Queue(written.batch);
    // The snapshots are left as they were until the outcome is known; this copy of what was staged
    // waits for CollectBackgroundSave. The true returned below means queued, not written.
    m_inFlight.emplace(number, std::move(written));
    return true;
}

// More than a query: when the save has just ended, its result is taken into the snapshots here.
bool SettingsStore::IsWritingInBackground()
{
    return !CollectBackgroundSave(false);
}

bool SettingsStore::SaveDocumentSettings(const QString& key, const DocumentSettings& settings)
{
    CollectBackgroundSave(true);
    Written written;
    WriteDocument(key, settings, written);
    return Commit(std::move(written));
}

void SettingsStore::WriteOptions(const AppSettings& settings, const QString& currentVersion,
                                 Written& written)
{
    const std::map<QString, QVariant> values = EncodeOptions(settings, currentVersion);
    // An option the store held no value of is written even when it equals its default, so that
    // a choice that happens to be the default (English as the start language) lasts.
    const std::map<QString, QVariant> stored =
        m_storedOptions ? EncodeOptions(*m_storedOptions, m_storedOptions->version, true)
                        : std::map<QString, QVariant>();
    // Values a failed save left waiting in the file's object are written again with what
    // holds now, which may be the stored value again.
    const auto write = [&](const QString& path, const QVariant& value) {
        // The path is noted a second time so that Remember can mark these options as unsaved if
        // the file cannot be written.
        written.batch.values.emplace_back(path, value);
        written.optionPaths.push_back(path);
    };
    // Three cases lead to a write: no known stored value, a different one, or one that an earlier
    // save failed to write. With no snapshot at all every option is written.
    for (const auto& [path, value] : values) {
        const auto it = stored.find(path);
        if (it == stored.end() || it->second != value || m_unsaved.count(path) != 0)
            write(path, value);
    }
    // The history is one list: entries of two programs' lists are never mixed.
    const QStringList history = EncodeSearchHistory(settings.searchHistory);
    // The encoded lists are compared, so empty texts or entries past the fifteenth cause no write.
    // Testing the path of entry 0 is enough, because the fifteen are staged together and so are
    // marked unsaved together.
    if (!m_storedOptions || history != EncodeSearchHistory(m_storedOptions->searchHistory) ||
        m_unsaved.count(SearchHistoryPath(0)) != 0) {
        for (int i = 0; i < kSearchHistorySize; ++i)
            write(SearchHistoryPath(i), history[i]);
    }
    // The whole structure is remembered even if few options differ, since the others are known to
    // match. The version is replaced by the one that the encoder wrote.
    written.options = settings;
    written.options->version = currentVersion;
    written.options->languageStored = true; // once written, the store holds every option
}

void SettingsStore::WriteDocument(const QString& key, const DocumentSettings& settings,
                                  Written& written)
{
    // The comparison and the snapshot use the XML without its header, which is added for the
    // stored text alone.
    std::string xml = settings.GetXML();
    if (const auto it = m_storedDocuments.find(key);
        it != m_storedDocuments.end() && it->second == xml)
        return;
    StageCompressedText(DocumentSection(key), QString::fromLatin1(kDocumentEntry),
                        std::string(kXmlHeader) + xml, written);
    // Moved last, after the line above has built its own string from it.
    written.documents[key] = std::move(xml);
}

void SettingsStore::WriteDictionary(const DictionaryCacheRecord& record, Written& written)
{
    if (const auto it = m_storedDictionaries.find(record.name);
        it != m_storedDictionaries.end() && it->second == record)
        return;
    const QString section = DictionarySection(record.name);
    // A text the dictionary no longer has must not stay from its file's earlier state.
    written.batch.removedGroups.push_back(SectionPath(section));
    // Both halves are staged unconditionally, zero included, because LoadDictionaryCache rejects a
    // record without them.
    written.batch.values.emplace_back(KeyPath(section, QString::fromLatin1(kDictionaryTimeLow)),
                                      Int32Value(record.modifiedLow));
    written.batch.values.emplace_back(KeyPath(section, QString::fromLatin1(kDictionaryTimeHigh)),
                                      Int32Value(record.modifiedHigh));
    StageCompressedText(section, QString::fromLatin1(kDictionaryPageIndex), record.pageIndex,
                        written);
    StageCompressedText(section, QString::fromLatin1(kDictionaryTitle), record.title, written);
    StageCompressedText(section, QString::fromLatin1(kDictionaryLanguageFrom), record.languageFrom,
                        written);
    StageCompressedText(section, QString::fromLatin1(kDictionaryLanguageTo), record.languageTo,
                        written);
    written.dictionaries.push_back(record);
}

void SettingsStore::WriteRecentFiles(const QStringList& files, Written& written)
{
    // An unknown stored list equals no list, not even an empty one, so after a failed save the
    // next one writes again.
    if (m_storedRecentFiles == files)
        return;
    // The list replaces the stored one whole, so no entry of a longer list is left behind.
    written.batch.removedGroups.push_back(QString::fromLatin1(kRecentFiles));
    for (qsizetype i = 0; i < files.size(); ++i)
        written.batch.values.emplace_back(RecentFilePath(static_cast<int>(i)), files[i]);
    written.recentFiles = files;
}

void SettingsStore::StageCompressedText(const QString& section, const QString& entry,
                                        const std::string& text, Written& written)
{
    // An empty text gets no entry. Reading it later reports false, and the reader has to start
    // from a cleared string.
    if (text.empty())
        return;
    const QByteArray data = Compress(text);
    if (!data.isEmpty())
        written.batch.values.emplace_back(KeyPath(section, entry), data);
}

bool SettingsStore::Commit(Written written)
{
    // Avoids waking the writer for nothing, yet still records the state as known to be stored.
    if (written.batch.IsEmpty()) {
        Remember(written, true);
        return false;
    }
    // The file is read again under its lock and only the values set here replace its own,
    // so what other programs wrote to everything else stays.
    const bool fileWritten = m_writer.Wait(m_writer.Queue(written.batch));
    Remember(written, fileWritten);
    return fileWritten;
}

void SettingsStore::Remember(Written& written, bool fileWritten)
{
    // After a failure the old option snapshot stays and the paths are marked instead. If
    // brightness 10 is stored and saving 20 fails, going back to 10 matches the snapshot, but the
    // mark still gets 10 written.
    if (!fileWritten) {
        qCDebug(lcSettings) << "writing the settings file failed:" << m_settings->fileName();
        // What was not written counts as changed, so that the next save writes it as it is
        // then.
        m_unsaved.insert(written.optionPaths.begin(), written.optionPaths.end());
        // Without a snapshot the next comparison finds no match, so these records are staged
        // again.
        for (const auto& [key, xml] : written.documents)
            m_storedDocuments.erase(key);
        for (const DictionaryCacheRecord& record : written.dictionaries)
            m_storedDictionaries.erase(record.name);
        if (written.recentFiles)
            m_storedRecentFiles.reset();
        return;
    }
    // A save that includes options has restaged each path marked as unsaved, so its success
    // settles them all. A save of a document, a dictionary or colours carries no option paths and
    // must leave the marks.
    if (!written.optionPaths.empty())
        m_unsaved.clear();
    if (written.options)
        m_storedOptions = std::move(written.options);
    for (auto& [key, xml] : written.documents)
        m_storedDocuments[key] = std::move(xml);
    for (DictionaryCacheRecord& record : written.dictionaries) {
        // The page index is large and needed by nothing here: the record is known by the rest.
        record.pageIndexStored = !record.pageIndex.empty();
        // Emptied after its presence has been noted in the line above; the other order would lose
        // that fact.
        record.pageIndex = std::string();
        // The name is still intact when it serves as the key: std::move is a mere cast, and the
        // contents move in the assignment that follows.
        m_storedDictionaries[record.name] = std::move(record);
    }
    if (written.recentFiles)
        m_storedRecentFiles = std::move(written.recentFiles);
}

// True means that no save is in flight any longer, not that it succeeded; a failure shows up in
// the snapshots alone. Without wait the call does not block and returns false while the writer is
// busy.
bool SettingsStore::CollectBackgroundSave(bool wait)
{
    if (!m_inFlight)
        return true;
    bool fileWritten = false;
    if (wait)
        fileWritten = m_writer.Wait(m_inFlight->first);
    else if (!m_writer.IsDone(m_inFlight->first, fileWritten))
        return false;
    // Must precede the reset, because it moves the contents out of the entry in flight.
    Remember(m_inFlight->second, fileWritten);
    m_inFlight.reset();
    return true;
}

void SettingsStore::Refresh()
{
    // Nothing of ours is waiting to be written here, so this only reads the file again when
    // it has changed.
    m_settings->sync();
}

CustomColors SettingsStore::ReadCustomColors(const QString& section)
{
    CollectBackgroundSave(true);
    CustomColors colours;
    // A missing or unreadable colour becomes white on its own, without affecting the others.
    for (int i = 0; i < kCustomColorCount; ++i)
        colours[static_cast<std::size_t>(i)] =
            ReadUInt32(*m_settings, CustomColorPath(section, i)).value_or(kCustomColorDefault);
    return colours;
}

// No snapshot of the colours is kept, so each call stages the full set, changed or not.
void SettingsStore::WriteCustomColors(const QString& section, const CustomColors& colours)
{
    CollectBackgroundSave(true);
    Written written;
    for (int i = 0; i < kCustomColorCount; ++i)
        written.batch.values.emplace_back(CustomColorPath(section, i),
                                          Int32Value(colours[static_cast<std::size_t>(i)]));
    Commit(std::move(written));
}

// Returns whether an entry exists, even if it turns out to be unreadable. settings may be null,
// which leaves the snapshots alone; otherwise its values on entry are the defaults.
bool SettingsStore::LoadDocumentSettings(const QString& key, DocumentSettings* settings)
{
    CollectBackgroundSave(true);
    Refresh();
    const QString section = DocumentSection(key);
    const QString entry = QString::fromLatin1(kDocumentEntry);
    if (!m_settings->contains(KeyPath(section, entry))) {
        // The defaults: the record is not worth writing until it changes.
        if (settings)
            m_storedDocuments[key] = settings->GetXML();
        return false;
    }
    std::string text;
    XMLParser parser;
    // Decompressing, parsing and loading form one chain: the first step that fails is logged and
    // leaves settings as it was.
    if (!ReadCompressedText(section, entry, text)) {
        qCDebug(lcSettings) << "stored settings of" << key << "do not decompress";
    } else if (!parser.Parse(QByteArray(text.data(), static_cast<qsizetype>(text.size())))) {
        qCDebug(lcSettings) << "stored settings of" << key << "are not well-formed";
    } else if (settings) {
        settings->Load(*parser.GetRoot());
    }
    // The snapshot is generated from the loaded settings, not taken from the stored text, because
    // WriteDocument compares against GetXML. A stored text that is merely laid out differently
    // thus causes no write.
    if (settings)
        m_storedDocuments[key] = settings->GetXML();
    return true;
}

// Tries File1 up to the given size. A gap is skipped, not taken as the end: with File1 and File3
// stored and size 4 the result has two paths.
QStringList SettingsStore::LoadRecentFiles(int size)
{
    CollectBackgroundSave(true);
    Refresh();
    QStringList files;
    for (int i = 0; i < size; ++i) {
        const QString path = ReadText(*m_settings, RecentFilePath(i)).value_or(QString());
        if (!path.isEmpty())
            files.append(path);
    }
    m_storedRecentFiles = files;
    return files;
}

// The record's name is the input and selects the group; the remaining fields are the output.
bool SettingsStore::LoadDictionaryCache(DictionaryCacheRecord& record, bool withPageIndex)
{
    CollectBackgroundSave(true);
    Refresh();
    const QString section = DictionarySection(record.name);
    const auto low =
        ReadUInt32(*m_settings, KeyPath(section, QString::fromLatin1(kDictionaryTimeLow)));
    const auto high =
        ReadUInt32(*m_settings, KeyPath(section, QString::fromLatin1(kDictionaryTimeHigh)));
    // Leaves before any field is changed, so a caller's record survives a miss intact.
    if (!low || !high)
        return false;
    record.modifiedLow = *low;
    record.modifiedHigh = *high;
    // Cleared first because ReadCompressedText leaves its target untouched when an entry is
    // missing or damaged, which would keep the caller's old text.
    record.pageIndex.clear();
    record.title.clear();
    record.languageFrom.clear();
    record.languageTo.clear();
    const QString pageIndex = QString::fromLatin1(kDictionaryPageIndex);
    // Tells that an index exists even when the caller did not ask for the text itself, which
    // spares decompressing it.
    record.pageIndexStored = m_settings->contains(KeyPath(section, pageIndex));
    if (withPageIndex)
        ReadCompressedText(section, pageIndex, record.pageIndex);
    ReadCompressedText(section, QString::fromLatin1(kDictionaryTitle), record.title);
    ReadCompressedText(section, QString::fromLatin1(kDictionaryLanguageFrom), record.languageFrom);
    ReadCompressedText(section, QString::fromLatin1(kDictionaryLanguageTo), record.languageTo);
    m_storedDictionaries[record.name] = record;
    return true;
}

// The names to keep must be given in lower case, since the stored names are lowered before the
// lookup.
void SettingsStore::RemoveDictionaryRecordsExcept(const std::set<QString>& keys)
{
    CollectBackgroundSave(true);
    Refresh();
    Written written;
    m_settings->beginGroup(QString::fromLatin1(kDictionaries));
    const QStringList records = m_settings->childGroups();
    // Closes the group before any other access; while it is open, every path given to m_settings
    // would be taken relative to it.
    m_settings->endGroup();
    for (const QString& record : records) {
        const QString name = QUrl::fromPercentEncoding(record.toLatin1());
        if (!keys.contains(name.toLower())) {
            // The group is removed by its encoded name as stored, while the snapshot below goes by
            // the decoded one. Dropping the snapshot makes a later save of that dictionary write
            // it anew.
            written.batch.removedGroups.push_back(QString::fromLatin1(kDictionaries) + u'/' +
                                                  record);
            m_storedDictionaries.erase(name);
        }
    }
    Commit(std::move(written));
}

// Sets the value in m_settings itself instead of staging it in a batch, so it bypasses the writer
// and the snapshots.
void SettingsStore::WriteCompressedText(const QString& section, const QString& entry,
                                        const std::string& text)
{
    if (text.empty())
        return;
    const QByteArray data = Compress(text);
    if (!data.isEmpty())
        m_settings->setValue(KeyPath(section, entry), data);
}

bool SettingsStore::ReadCompressedText(const QString& section, const QString& entry,
                                       std::string& text)
{
    const QVariant value = m_settings->value(KeyPath(section, entry));
    // An entry that is missing or was stored as plain text has another type and is refused before
    // zlib sees it.
    if (value.typeId() != QMetaType::QByteArray)
        return false;
    auto decompressed = Decompress(value.toByteArray());
    if (!decompressed)
        return false;
    // Cuts the text at its first NUL: "abc", NUL, "x" gives "abc". A text without one is kept
    // whole, as c_str() supplies the terminator that strlen stops at.
    text = decompressed->substr(0, std::strlen(decompressed->c_str()));
    return true;
}

void SettingsStore::WriteDouble(const QString& section, const QString& entry, double value)
{
    m_settings->setValue(KeyPath(section, entry),
                         QString::fromStdString(FormatStoredNumber(value)));
}

// Missing and unparsable entries both give the default. No range is checked here; OptionLoader
// does that for the options that have one.
double SettingsStore::ReadDouble(const QString& section, const QString& entry, double defaultValue)
{
    const auto text = ReadText(*m_settings, KeyPath(section, entry));
    if (!text)
        return defaultValue;
    // Named rather than passed as a temporary, because the string_view below points into its
    // bytes.
    const QByteArray bytes = text->toUtf8();
    return ParseStoredNumber(
               std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
        .value_or(defaultValue);
}
