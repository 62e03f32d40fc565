// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsStore.h"

#include "AppSettings.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "IApplication.h"
#include "RefCount.h"
#include "SettingsFile.h"
#include "StoreFileTest.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

namespace {

// Tests pass this as the running version. A load into an empty store reports it back, and a save
// stores it whatever AppSettings::version holds.
const QString kVersion = QStringLiteral("0.5.r");
// Document keys have the form that DocumentKey builds: 32 upper-case hexadecimal digits. Each
// becomes a path element below Documents/ in the store. A second, different key lets the tests
// check that the record of one document is neither lost nor mixed up when another is saved.
const QString kKey = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
const QString kOtherKey = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");

// The environment variable that hands a child process the store of its parent.
constexpr char kChildStore[] = "FOLIOSCOPE_TEST_STORE";

/// Every test gets a store file of its own.
class SettingsStoreTest : public test::StoreFileTest
{
protected:
    // The store as another program would see it, for writing bad values and checking raw ones.
    std::unique_ptr<QSettings> Raw() const
    {
        // Each call makes a new object on the same path. QSettings writes its pending changes at
        // the latest when it is destroyed, so tests that write through it close its scope, or use
        // it as a temporary, before a SettingsStore reads the file.
        return std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    }

    // Gives the literal text of the file, for checks of the INI syntax that QSettings would hide
    // by decoding it. A file that cannot be opened gives a null string, in which no key is found.
    QString FileText() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// A record with a bookmark and a highlight whose texts need escaping.
void FillDocument(DocumentSettings& d)
{
    // Every value set here that ExpectFilledDocument compares must be changed there too. The zoom
    // of 175.5 has an exact binary form.
    d.startPage = 4;
    d.zoomType = 0;
    d.zoom = 175.5;
    d.layout = 3;
    Bookmark b;
    // The title brings together quotes, an ampersand, a line break and multi-byte UTF-8, each of
    // which could be damaged on the way through an XML attribute.
    b.title = "Chapter \"1\" & more\n\xE4\xB8\xAD\xE6\x96\x87";
    b.type = Bookmark::View;
    b.page = 2;
    b.offset = {5, 6};
    d.bookmarks.push_back(b);
    Annotation a;
    a.comment = "note ~ <tab>\t";
    a.rects = {{10, 20, 30, 40}};
    // The bounds are derived from the rectangles, so this call has to follow the assignment of
    // rects. With a single rectangle the bounds are that rectangle, which is what
    // ExpectFilledDocument compares.
    a.UpdateBounds();
    // The index creates the entry for page 1, and no other page gets one.
    d.pageSettings[1].annotations.push_back(a);
}

// The ASSERT lines guard the calls of front() and at() below them. A failed ASSERT leaves only
// this helper, and the calling test goes on. The rotation is not compared, so a test may change it
// and still use this check.
void ExpectFilledDocument(const DocumentSettings& d)
{
    EXPECT_EQ(d.startPage, 4);
    EXPECT_EQ(d.zoomType, 0);
    EXPECT_EQ(d.zoom, 175.5);
    EXPECT_EQ(d.layout, 3);
    ASSERT_EQ(d.bookmarks.size(), 1u);
    EXPECT_EQ(d.bookmarks.front().title, "Chapter \"1\" & more\n\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(d.bookmarks.front().offset, (Point{5, 6}));
    ASSERT_EQ(d.pageSettings.count(1), 1u);
    ASSERT_EQ(d.pageSettings.at(1).annotations.size(), 1u);
    EXPECT_EQ(d.pageSettings.at(1).annotations.front().comment, "note ~ <tab>\t");
    EXPECT_EQ(d.pageSettings.at(1).annotations.front().bounds, (Rect{10, 20, 30, 40}));
}

// Runs the disabled test SettingsChild.DISABLED_name of this executable in a second process
// that uses the same store file; returns whether it ran and passed.
::testing::AssertionResult RunChild(const char* name, const QString& storePath,
                                    std::vector<std::pair<QString, QString>> environment = {})
{
    // The list is taken by value, so the entry added here does not reach the caller.
    // SettingsChild::SetUp reads the variable in the child and points the settings file at that
    // path.
    environment.emplace_back(QString::fromLatin1(kChildStore), storePath);
    // The DISABLED_ prefix keeps these tests out of an ordinary googletest run, where they would
    // have no parent to prepare their store.
    return test::RunChildTest(QStringLiteral("SettingsChild.DISABLED_") + QString::fromLatin1(name),
                              environment);
}

TEST_F(SettingsStoreTest, FreshStoreGivesTheDefaults)
{
    // Nothing has been written to the store at this point, so every value below comes from the
    // defaults.
    AppSettings s;
    SettingsStore store;
    store.LoadSettings(s, kVersion);
    EXPECT_EQ(s.left, 50);
    EXPECT_EQ(s.top, 50);
    EXPECT_EQ(s.width, 700);
    EXPECT_EQ(s.height, 500);
    EXPECT_EQ(s.layout, 1);
    EXPECT_TRUE(s.firstPageAlone);
    EXPECT_EQ(s.zoomType, -3);
    EXPECT_EQ(s.zoom, 100.0);
    EXPECT_TRUE(s.toolbar);
    EXPECT_EQ(s.language, 1033);
    EXPECT_FALSE(s.languageStored); // the start language then follows the desktop
    EXPECT_EQ(s.version, kVersion); // a first run does not count as a new version
    EXPECT_EQ(s.annoTemplate.fillColor, 0x0000FFFFu);
    EXPECT_EQ(s.annoTemplate.transparency, 0.75);
    EXPECT_EQ(s.displaySettings.gamma, 1.0);
    EXPECT_TRUE(s.printSettings.center);
    EXPECT_TRUE(s.printSettings.shrinkOversized);
    EXPECT_TRUE(s.searchHistory.isEmpty());
    EXPECT_TRUE(s.findText.isEmpty());
    // The default unit depends on the measurement system of the machine, so it is compared with a
    // freshly built AppSettings and not with a fixed number.
    EXPECT_EQ(s.units, AppSettings().units);
}

TEST_F(SettingsStoreTest, UnitsDefaultFollowsTheMeasurementSystem)
{
    // The locale is taken from the environment of a process, so each case needs a process of its
    // own. The second variable carries the unit the child should find: 2 for en_US and 0 for
    // de_DE. The child only loads and never saves, so the second one still finds no stored unit.
    EXPECT_TRUE(RunChild("FreshUnits", m_path,
                         {{"LC_ALL", "en_US.UTF-8"}, {"FOLIOSCOPE_TEST_UNITS", "2"}}));
    EXPECT_TRUE(RunChild("FreshUnits", m_path,
                         {{"LC_ALL", "de_DE.UTF-8"}, {"FOLIOSCOPE_TEST_UNITS", "0"}}));
}

TEST_F(SettingsStoreTest, BadValuesAreCorrectedOrKeepTheirDefaults)
{
    // The table mixes numbers outside their range, texts without a leading number, and numbers
    // with something around them. An out-of-range value is replaced and not moved to the nearest
    // limit: a brightness of 150 gives 0, not 100. A readable start is enough for a number: " 800
    // " gives 800 and "12.5abc" gives 12.5.
    const struct
    {
        const char* key;
        const char* stored;
    } values[] = {
        {"Display/brightness", "150"},
        {"Display/contrast", "-101"},
        {"Display/gamma", "0"},
        {"Display/units", "3"},
        {"Annotations/fill-type", "5"},
        {"Annotations/border-type", "-1"},
        {"Display/x", "abc"},
        {"Display/width", " 800 "},
        {"Display/maximized", "2"},
        {"Display/child-maximized", "0"},
        {"Display/y", "99999999999"},
        {"Display/%", "12.5abc"},
        {"Print/m-left", "x1"},
        {"Print/m-top", "2.25"},
        {"Annotations/fill-color", "4294967295"},
        {"Annotations/border-color", "-1"},
        {"Settings/language", "English"},
    };
    {
        auto raw = Raw();
        for (const auto& v : values)
            raw->setValue(QString::fromLatin1(v.key), QString::fromLatin1(v.stored));
    }
    AppSettings s;
    SettingsStore store;
    store.LoadSettings(s, kVersion);
    EXPECT_EQ(s.displaySettings.brightness, 0);
    EXPECT_EQ(s.displaySettings.contrast, 0);
    EXPECT_EQ(s.displaySettings.gamma, 1.0);
    EXPECT_EQ(s.units, 0);
    EXPECT_EQ(s.annoTemplate.fillType, 1);
    EXPECT_EQ(s.annoTemplate.borderType, 0);
    EXPECT_EQ(s.left, 50);
    EXPECT_EQ(s.width, 800);
    // A flag is not limited to 0 and 1 when it is read: the stored 2 counts as true.
    EXPECT_TRUE(s.maximized);
    EXPECT_FALSE(s.childMaximized);
    // 99999999999 does not fit a 32-bit integer. It is treated like unreadable text and leaves the
    // default of 50, with no wrapped or cut-off number taking its place.
    EXPECT_EQ(s.top, 50);
    EXPECT_EQ(s.zoom, 12.5);
    EXPECT_EQ(s.printSettings.marginLeft, 0.0);
    EXPECT_EQ(s.printSettings.marginTop, 2.25);
    // An unreadable language counts as none stored: the desktop's language is chosen.
    EXPECT_EQ(s.language, 1033);
    EXPECT_FALSE(s.languageStored);
    // Colours are unsigned 32-bit values, so the stored 4294967295 is read in full. A stored -1
    // has the same 32 bits and gives the same colour.
    EXPECT_EQ(s.annoTemplate.fillColor, 0xFFFFFFFFu);
    EXPECT_EQ(s.annoTemplate.borderColor, 0xFFFFFFFFu);

    // Values inside the ranges are taken as they are.
    {
        // Only these five keys are replaced; the other bad values stay in the file. The numbers
        // -100 and 100 are the ends of the accepted range and belong to it.
        auto raw = Raw();
        raw->setValue(QStringLiteral("Display/brightness"), -100);
        raw->setValue(QStringLiteral("Display/contrast"), 100);
        raw->setValue(QStringLiteral("Display/gamma"), QStringLiteral("5"));
        raw->setValue(QStringLiteral("Display/units"), 1);
        raw->setValue(QStringLiteral("Annotations/fill-type"), 2);
    }
    AppSettings t;
    // A new store object makes the load start from the file and not from anything the first object
    // may remember.
    SettingsStore again;
    again.LoadSettings(t, kVersion);
    EXPECT_EQ(t.displaySettings.brightness, -100);
    EXPECT_EQ(t.displaySettings.contrast, 100);
    EXPECT_EQ(t.displaySettings.gamma, 5.0);
    EXPECT_EQ(t.units, 1);
    EXPECT_EQ(t.annoTemplate.fillType, 2);
}

TEST_F(SettingsStoreTest, SavesEveryKeyUnderItsName)
{
    {
        SettingsStore store;
        store.SaveSettings(AppSettings(), kVersion, {}, {});
    }
    // Both lists are sorted and compared whole, so a key too many fails the test just as a missing
    // one does. The saved options are plain defaults, which shows that an empty store receives
    // every key, even where the value equals its default.
    QStringList keys = Raw()->allKeys();
    keys.sort();
    QStringList expected;
    // These names are the file format, so they have to match the stored spelling letter for
    // letter, "toobar" and "%" included. Under any other name, values in existing stores would no
    // longer be found.
    for (const char* key : {"x",
                            "y",
                            "width",
                            "height",
                            "maximized",
                            "child-maximized",
                            "toobar",
                            "statusbar",
                            "dictbar",
                            "zoom",
                            "%",
                            "layout",
                            "first-page",
                            "mode",
                            "nav-hidden",
                            "nav-collapsed",
                            "nav-width",
                            "units",
                            "adjust",
                            "gamma",
                            "brightness",
                            "contrast",
                            "scale-method",
                            "invert"})
        expected << QStringLiteral("Display/") + QString::fromLatin1(key);
    for (const char* key :
         {"assocs", "gen-all-thumbs", "fullscreen-clicks", "fullscreen-hide-scroll",
          "warn-close-multiple", "invert-wheel-zoom", "close-on-esc", "wrap-long-bookmarks",
          "restore-view", "dblclk-copy", "splitter-view", "language", "version", "match-case",
          "cur-lang", "cur-dict", "dict-location", "dict-choice"})
        expected << QStringLiteral("Settings/") + QString::fromLatin1(key);
    for (const char* key : {"hide-inactive", "border-type", "border-color", "fill-type",
                            "fill-color", "transparency"})
        expected << QStringLiteral("Annotations/") + QString::fromLatin1(key);
    for (const char* key :
         {"m-left", "m-top", "m-right", "m-bottom", "left", "top", "center", "auto-rotate",
          "clip-content", "fit", "shrink", "no-margins", "adjust-printing"})
        expected << QStringLiteral("Print/") + QString::fromLatin1(key);
    // The default history is empty, yet all fifteen keys, string0 to string14, are written on the
    // first save.
    for (int i = 0; i < 15; ++i)
        expected << QStringLiteral("Search History/string%1").arg(i);
    expected.sort();
    EXPECT_EQ(keys, expected);

    auto raw = Raw();
    // The raw texts fix how values are encoded: flags as 1 and 0, a whole double without a decimal
    // point, and a colour as a decimal number, so that 0x0000FFFF is stored as 65535.
    EXPECT_EQ(raw->value(QStringLiteral("Display/toobar")).toString(), u"1");
    EXPECT_EQ(raw->value(QStringLiteral("Display/maximized")).toString(), u"0");
    EXPECT_EQ(raw->value(QStringLiteral("Display/%")).toString(), u"100");
    EXPECT_EQ(raw->value(QStringLiteral("Annotations/fill-color")).toString(), u"65535");
    EXPECT_EQ(raw->value(QStringLiteral("Annotations/transparency")).toString(), u"0.75");
    EXPECT_EQ(raw->value(QStringLiteral("Settings/version")).toString(), kVersion);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(m_path).constData(), &info), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also holds. Mode
    // 0600 lets the owner read and write and gives nobody else access, which matters because the
    // store holds search texts and document notes.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SettingsStoreTest, EveryOptionSurvivesSaveAndLoad)
{
    // Most of these values differ from the defaults checked in FreshStoreGivesTheDefaults, such as
    // a left edge of -10 against 50, so an option that is skipped on saving or loading shows up. A
    // new option needs a line here and a matching one after the load.
    AppSettings s;
    s.left = -10;
    s.top = 20;
    s.width = 1200;
    s.height = 900;
    s.maximized = true;
    s.childMaximized = false;
    s.toolbar = false;
    s.statusBar = false;
    s.dictionaryBar = false;
    s.zoomType = 0;
    s.zoom = 133.25;
    s.layout = 2;
    s.firstPageAlone = false;
    s.displayMode = 3;
    s.navHidden = true;
    s.navCollapsed = true;
    s.navWidth = 321;
    s.units = 1;
    s.assocs = true;
    s.genAllThumbs = false;
    s.fullscreenClicks = false;
    s.fullscreenHideScroll = false;
    s.warnCloseMultiple = true;
    s.invertWheelZoom = true;
    s.closeOnEsc = true;
    s.wrapLongBookmarks = false;
    s.restoreView = false;
    s.dblclkCopy = true;
    s.splitterView = true;
    s.language = 2052;
    s.matchCase = true;
    // This value must not reach the file: SaveSettings stores the version passed to it, as the
    // check after the load confirms.
    s.version = QStringLiteral("old");
    s.currentLanguageGroup = 3;
    s.currentDictionary = 4;
    // The comma is there because QSettings separates list items with commas in an INI file; a text
    // holding one must still come back as a single string. The second search text below tests the
    // same.
    s.dictionaryLocation = QStringLiteral("/home/u/dicts, \xE4\xB8\xAD");
    s.dictionaryChoice = 2;
    s.displaySettings = {true, 2.5, -40, 60, 1, true};
    s.printSettings.marginLeft = 1.5;
    s.printSettings.marginTop = 2;
    s.printSettings.marginRight = 3.25;
    s.printSettings.marginBottom = 4;
    s.printSettings.posLeft = 5.5;
    s.printSettings.posTop = 6;
    s.printSettings.center = false;
    s.printSettings.autoRotate = true;
    s.printSettings.clipContent = true;
    s.printSettings.scaleToFit = true;
    s.printSettings.shrinkOversized = false;
    s.printSettings.ignorePrinterMargins = true;
    s.printSettings.adjustPrinting = true;
    s.annoTemplate.hideInactive = true;
    s.annoTemplate.borderType = 2;
    s.annoTemplate.borderColor = 0x123456;
    s.annoTemplate.fillType = 0;
    s.annoTemplate.fillColor = 0xABCDEF;
    s.annoTemplate.transparency = 0.3;
    s.searchHistory = {QStringLiteral("one"), QStringLiteral("two, three")};
    {
        SettingsStore store;
        store.SaveSettings(s, kVersion, {}, {});
    }
    AppSettings t;
    SettingsStore store;
    // The version argument only stands in when the store holds none. A version was saved above, so
    // "unused" must not appear in the result.
    store.LoadSettings(t, QStringLiteral("unused"));
    EXPECT_EQ(t.left, -10);
    EXPECT_EQ(t.top, 20);
    EXPECT_EQ(t.width, 1200);
    EXPECT_EQ(t.height, 900);
    EXPECT_TRUE(t.maximized);
    EXPECT_FALSE(t.childMaximized);
    EXPECT_FALSE(t.toolbar);
    EXPECT_FALSE(t.statusBar);
    EXPECT_FALSE(t.dictionaryBar);
    EXPECT_EQ(t.zoomType, 0);
    EXPECT_EQ(t.zoom, 133.25);
    EXPECT_EQ(t.layout, 2);
    EXPECT_FALSE(t.firstPageAlone);
    EXPECT_EQ(t.displayMode, 3);
    EXPECT_TRUE(t.navHidden);
    EXPECT_TRUE(t.navCollapsed);
    EXPECT_EQ(t.navWidth, 321);
    EXPECT_EQ(t.units, 1);
    EXPECT_TRUE(t.assocs);
    EXPECT_FALSE(t.genAllThumbs);
    EXPECT_FALSE(t.fullscreenClicks);
    EXPECT_FALSE(t.fullscreenHideScroll);
    EXPECT_TRUE(t.warnCloseMultiple);
    EXPECT_TRUE(t.invertWheelZoom);
    EXPECT_TRUE(t.closeOnEsc);
    EXPECT_FALSE(t.wrapLongBookmarks);
    EXPECT_FALSE(t.restoreView);
    EXPECT_TRUE(t.dblclkCopy);
    EXPECT_TRUE(t.splitterView);
    EXPECT_EQ(t.language, 2052);
    EXPECT_TRUE(t.languageStored);
    EXPECT_TRUE(t.matchCase);
    EXPECT_EQ(t.version, kVersion); // saving writes the running version
    EXPECT_EQ(t.currentLanguageGroup, 3);
    EXPECT_EQ(t.currentDictionary, 4);
    EXPECT_EQ(t.dictionaryLocation, s.dictionaryLocation);
    EXPECT_EQ(t.dictionaryChoice, 2);
    EXPECT_TRUE(t.displaySettings.adjust);
    EXPECT_EQ(t.displaySettings.gamma, 2.5);
    EXPECT_EQ(t.displaySettings.brightness, -40);
    EXPECT_EQ(t.displaySettings.contrast, 60);
    EXPECT_EQ(t.displaySettings.scaleMethod, 1);
    EXPECT_TRUE(t.displaySettings.invert);
    EXPECT_EQ(t.printSettings.marginLeft, 1.5);
    EXPECT_EQ(t.printSettings.marginTop, 2.0);
    EXPECT_EQ(t.printSettings.marginRight, 3.25);
    EXPECT_EQ(t.printSettings.marginBottom, 4.0);
    EXPECT_EQ(t.printSettings.posLeft, 5.5);
    EXPECT_EQ(t.printSettings.posTop, 6.0);
    EXPECT_FALSE(t.printSettings.center);
    EXPECT_TRUE(t.printSettings.autoRotate);
    EXPECT_TRUE(t.printSettings.clipContent);
    EXPECT_TRUE(t.printSettings.scaleToFit);
    EXPECT_FALSE(t.printSettings.shrinkOversized);
    EXPECT_TRUE(t.printSettings.ignorePrinterMargins);
    EXPECT_TRUE(t.printSettings.adjustPrinting);
    EXPECT_TRUE(t.annoTemplate.hideInactive);
    EXPECT_EQ(t.annoTemplate.borderType, 2);
    EXPECT_EQ(t.annoTemplate.borderColor, 0x123456u);
    EXPECT_EQ(t.annoTemplate.fillType, 0);
    EXPECT_EQ(t.annoTemplate.fillColor, 0xABCDEFu);
    // 0.3 has no exact binary form, so this holds only if the stored text is read back to the very
    // same double.
    EXPECT_EQ(t.annoTemplate.transparency, 0.3);
    EXPECT_EQ(t.searchHistory, s.searchHistory);
    // The find text was never set on the saved options. Loading takes it from the first entry of
    // the search history.
    EXPECT_EQ(t.findText, u"one");
}

TEST_F(SettingsStoreTest, SearchHistorySkipsEmptyEntries)
{
    {
        // The gap at string1 tests that reading goes on after an empty entry. The entry string15
        // lies just past the last key in use, string14, and must be ignored.
        auto raw = Raw();
        raw->setValue(QStringLiteral("Search History/string0"), QStringLiteral("a"));
        raw->setValue(QStringLiteral("Search History/string1"), QString());
        raw->setValue(QStringLiteral("Search History/string2"), QStringLiteral("b"));
        raw->setValue(QStringLiteral("Search History/string15"), QStringLiteral("beyond"));
    }
    AppSettings s;
    SettingsStore store;
    store.LoadSettings(s, kVersion);
    EXPECT_EQ(s.searchHistory, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(s.findText, u"a");

    // Unchanged, the list is not written again.
    store.SaveSettings(s, kVersion, {}, {});
    // The loaded list is a, b, while the file still has b under string2. Had the save written the
    // list again, b would have moved to string1, so finding it here shows that nothing was
    // written.
    EXPECT_EQ(Raw()->value(QStringLiteral("Search History/string2")).toString(), u"b");
    // Changed, it is written whole: its entries under 0, 1, ... and empty strings up to 14.
    s.searchHistory.prepend(QStringLiteral("c"));
    store.SaveSettings(s, kVersion, {}, {});
    auto raw = Raw();
    EXPECT_EQ(raw->value(QStringLiteral("Search History/string0")).toString(), u"c");
    EXPECT_EQ(raw->value(QStringLiteral("Search History/string1")).toString(), u"a");
    EXPECT_EQ(raw->value(QStringLiteral("Search History/string2")).toString(), u"b");
    for (int i = 3; i < 15; ++i) {
        // A missing key would give an invalid QVariant, so this tells a stored empty string from
        // no entry at all. Without the empty strings, entries of a longer, older list would remain
        // behind the new one.
        const QVariant value = raw->value(QStringLiteral("Search History/string%1").arg(i));
        EXPECT_TRUE(value.isValid() && value.toString().isEmpty()) << i;
    }

    // Only fifteen entries have keys.
    for (int i = 0; i < 20; ++i)
        s.searchHistory << QStringLiteral("s%1").arg(i);
    store.SaveSettings(s, kVersion, {}, {});
    AppSettings t;
    SettingsStore again;
    again.LoadSettings(t, kVersion);
    ASSERT_EQ(t.searchHistory.size(), 15);
    // The list was c, a, b and then s0 to s19, 23 entries in all. The first fifteen are kept: the
    // three letters and twelve more, s0 to s11.
    EXPECT_EQ(t.searchHistory.back(), u"s11");
}

TEST_F(SettingsStoreTest, DoublesAreStoredInTheCConvention)
{
    // With this default, a number formatted through a default-constructed QLocale gets a decimal
    // comma. The save below has to be unaffected by it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    AppSettings s;
    s.displaySettings.gamma = 1.5;
    s.zoom = 2.0;
    s.printSettings.marginLeft = 12.125;
    {
        SettingsStore store;
        store.SaveSettings(s, kVersion, {}, {});
    }
    // The default locale belongs to the whole process, so it is set back before other tests run.
    // It does not change QLocale::system(), which is why the child process below covers that case.
    QLocale::setDefault(QLocale::c());
    const QString text = FileText();
    // The leading line break ties each match to the start of a line, so the whole key is compared.
    // In the next check %25 is the form in which QSettings writes the key "%", and the zoom of 2.0
    // appears as plain 2.
    EXPECT_TRUE(text.contains(QStringLiteral("\ngamma=1.5\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\n%25=2\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nm-left=12.125\n"))) << text.toStdString();

    // The same where the user's locale itself writes a decimal comma.
    EXPECT_TRUE(RunChild("CommaLocaleWritesPoint", m_path, {{"LC_ALL", "de_DE.UTF-8"}}));
    // The child has saved to the same file and ended by now, so its gamma of 2.75 stands in the
    // text read here.
    EXPECT_TRUE(FileText().contains(QStringLiteral("\ngamma=2.75\n")));
}

TEST_F(SettingsStoreTest, DoubleEncoding)
{
    // The store takes section names with backslashes, and each one becomes a level in the file:
    // this section is Test/Doubles when seen through QSettings.
    const QString section = QStringLiteral("Test\\Doubles");
    const struct
    {
        double value;
        // The expected text also serves as the key, so each case has an entry of its own. The
        // value 0.0000004 is stored as 0: digits that far behind the point are dropped.
        const char* text;
    } cases[] = {{1.0, "1"}, {0.75, "0.75"}, {100.0, "100"}, {-2.5, "-2.5"}, {0.0000004, "0"}};
    {
        SettingsStore store;
        for (const auto& c : cases)
            store.WriteDouble(section, QString::fromLatin1(c.text), c.value);
    }
    {
        auto raw = Raw();
        for (const auto& c : cases)
            EXPECT_EQ(raw->value(QStringLiteral("Test/Doubles/") + QString::fromLatin1(c.text))
                          .toString(),
                      QString::fromLatin1(c.text));
        // Reading takes the number at the start of a text, after any space, and ignores the rest.
        // That is why "1,5" gives 1.0 below: the comma ends the number. A text without a number,
        // as well as nan and -inf, gives the default passed in. The 9 used as default matches no
        // stored value, so the two cannot be confused.
        raw->setValue(QStringLiteral("Test/Doubles/prefix"), QStringLiteral(" 1.5abc"));
        raw->setValue(QStringLiteral("Test/Doubles/word"), QStringLiteral("abc"));
        raw->setValue(QStringLiteral("Test/Doubles/comma"), QStringLiteral("1,5"));
        raw->setValue(QStringLiteral("Test/Doubles/nan"), QStringLiteral("nan"));
        raw->setValue(QStringLiteral("Test/Doubles/inf"), QStringLiteral("-inf"));
    }
    SettingsStore store;
    EXPECT_EQ(store.ReadDouble(section, QStringLiteral("0.75"), 9), 0.75);
    EXPECT_EQ(store.ReadDouble(section, QStringLiteral("prefix"), 9), 1.5);
    EXPECT_EQ(store.ReadDouble(section, QStringLiteral("word"), 9), 9.0);
    EXPECT_EQ(store.ReadDouble(section, QStringLiteral("comma"), 9), 1.0);
    EXPECT_EQ(store.ReadDouble(section, QStringLiteral("missing"), 9), 9.0);
    EXPECT_EQ(store.ReadDouble(section, QStringLiteral("nan"), 9), 9.0);
    EXPECT_EQ(store.ReadDouble(section, QStringLiteral("inf"), 9), 9.0);
}

// What zlib makes of bytes, for checking what is stored.
std::string Inflate(const QByteArray& data)
{
    // The buffer holds 64 KiB. A longer text makes uncompress fail and gives the "<not zlib>"
    // mark, so the text of 100000 characters is checked through ReadCompressedText instead.
    std::string out(1 << 16, '\0');
    // The size goes in as the room available and comes back as the length of the text, to which
    // the string is then cut.
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(data.constData()),
                   static_cast<uLong>(data.size())) != Z_OK)
        return "<not zlib>";
    out.resize(size);
    return out;
}

TEST_F(SettingsStoreTest, CompressedTexts)
{
    const QString section = QStringLiteral("Test\\Texts");
    // The text shrinks to very little when compressed, so a reader cannot judge the room it needs
    // from the stored size.
    const std::string long_(100000, 'x');
    {
        SettingsStore store;
        store.WriteCompressedText(section, QStringLiteral("text"), "hello \xE4\xB8\xAD");
        store.WriteCompressedText(section, QStringLiteral("long"), long_);
        // The explicit length of 5 keeps the zero byte and what follows it in the string. Reading
        // ends at the zero byte, so "ab" is expected back.
        store.WriteCompressedText(section, QStringLiteral("nul"), std::string("ab\0cd", 5));
        store.WriteCompressedText(section, QStringLiteral("kept"), "old");
        // An empty text is not written: the entry keeps "old". Where nothing was stored before, as
        // with the next key, no entry appears. A caller that wants a text gone therefore has to
        // remove its entry in another way.
        store.WriteCompressedText(section, QStringLiteral("kept"), "");
        store.WriteCompressedText(section, QStringLiteral("never"), "");
    }
    {
        auto raw = Raw();
        const QVariant stored = raw->value(QStringLiteral("Test/Texts/text"));
        EXPECT_EQ(stored.typeId(), QMetaType::QByteArray);
        EXPECT_EQ(Inflate(stored.toByteArray()), "hello \xE4\xB8\xAD");
        EXPECT_FALSE(raw->contains(QStringLiteral("Test/Texts/never")));
        raw->setValue(QStringLiteral("Test/Texts/garbage"), QByteArray("\x78\x9c garbage"));
        QByteArray cut = raw->value(QStringLiteral("Test/Texts/long")).toByteArray();
        // A zlib stream ends with a checksum of four bytes. Without them the compressed data
        // itself is still complete, but the stream is not, and reading must refuse it.
        cut.chop(4);
        raw->setValue(QStringLiteral("Test/Texts/cut"), cut);
        raw->setValue(QStringLiteral("Test/Texts/string"), QStringLiteral("plain"));
    }
    SettingsStore store;
    const struct
    {
        const char* entry;
        bool reads;
        std::string text;
    } cases[] = {{"text", true, "hello \xE4\xB8\xAD"},
                 {"long", true, long_},
                 {"nul", true, "ab"},
                 {"kept", true, "old"},
                 {"never", false, ""},
                 {"garbage", false, ""},
                 {"cut", false, ""},
                 {"string", false, ""},
                 {"missing", false, ""}};
    for (const auto& c : cases) {
        // A text set beforehand shows that a failed read leaves the caller's string as it was and
        // does not empty it.
        std::string text = "unchanged";
        EXPECT_EQ(store.ReadCompressedText(section, QString::fromLatin1(c.entry), text), c.reads)
            << c.entry;
        EXPECT_EQ(text, c.reads ? c.text : std::string("unchanged")) << c.entry;
    }
}

TEST_F(SettingsStoreTest, DocumentRecordsAreStoredAndLoaded)
{
    DocumentSettings first;
    FillDocument(first);
    DocumentSettings second;
    second.rotate = 3;
    {
        SettingsStore store;
        store.SaveSettings(AppSettings(), kVersion, {{kKey, &first}, {kOtherKey, &second}}, {});
    }
    const std::string stored =
        Inflate(Raw()
                    ->value(QStringLiteral("Documents/") + kKey + QStringLiteral("/settings"))
                    .toByteArray());
    // The stored text is the XML declaration, a line break and the record's own XML, compressed
    // with zlib and without further framing.
    EXPECT_EQ(stored, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + first.GetXML());

    SettingsStore store;
    DocumentSettings loaded;
    EXPECT_TRUE(store.LoadDocumentSettings(kKey, &loaded));
    ExpectFilledDocument(loaded);
    DocumentSettings other;
    EXPECT_TRUE(store.LoadDocumentSettings(kOtherKey, &other));
    EXPECT_EQ(other.rotate, 3);
    DocumentSettings unknown;
    EXPECT_FALSE(
        store.LoadDocumentSettings(QStringLiteral("00000000000000000000000000000000"), &unknown));
    // Comparing the XML covers everything the record would store, so this shows that a failed load
    // changes none of it.
    EXPECT_EQ(unknown.GetXML(), DocumentSettings().GetXML());
}

TEST_F(SettingsStoreTest, BrokenDocumentRecordKeepsDefaultsAndLosesNothingElse)
{
    DocumentSettings good;
    FillDocument(good);
    AppSettings options;
    options.width = 1234;
    {
        SettingsStore store;
        store.SaveSettings(options, kVersion, {{kOtherKey, &good}}, {});
        // The compression is sound here, but the settings element is never closed. The store's own
        // writer produces the bytes, and they are copied below to the place of a document record.
        store.WriteCompressedText(
            QStringLiteral("Documents\\") + kKey, QStringLiteral("unparsable"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings start-page=\"7\" >\n");
    }
    // The three records break at different stages: bytes that do not decompress, text that
    // decompresses but is not complete XML, and a value that is a string and not a byte array.
    const QString brokenKeys[] = {QStringLiteral("11111111111111111111111111111111"),
                                  QStringLiteral("22222222222222222222222222222222"),
                                  QStringLiteral("33333333333333333333333333333333")};
    {
        auto raw = Raw();
        raw->setValue(QStringLiteral("Documents/") + brokenKeys[0] + QStringLiteral("/settings"),
                      QByteArray("\x78\x9c\x01\x02\x03 not deflate data"));
        raw->setValue(
            QStringLiteral("Documents/") + brokenKeys[1] + QStringLiteral("/settings"),
            raw->value(QStringLiteral("Documents/") + kKey + QStringLiteral("/unparsable")));
        raw->setValue(QStringLiteral("Documents/") + brokenKeys[2] + QStringLiteral("/settings"),
                      QStringLiteral("text"));
    }
    SettingsStore store;
    const std::string defaults = DocumentSettings().GetXML();
    for (const QString& key : brokenKeys) {
        DocumentSettings broken;
        // The result says that a value exists under the key, not that it could be read.
        // ReadCompressedText differs: it returns false for such data.
        EXPECT_TRUE(store.LoadDocumentSettings(key, &broken))
            << key.toStdString(); // a value was stored
        // The unclosed XML carried start-page 7. That must not be left in the record, so a parse
        // that fails halfway may not hand over what it had read.
        EXPECT_EQ(broken.GetXML(), defaults) << key.toStdString();
    }
    DocumentSettings loaded;
    EXPECT_TRUE(store.LoadDocumentSettings(kOtherKey, &loaded));
    ExpectFilledDocument(loaded);
    AppSettings loadedOptions;
    store.LoadSettings(loadedOptions, kVersion);
    EXPECT_EQ(loadedOptions.width, 1234);

    // A later save of this run's records leaves the records of other documents in place.
    DocumentSettings fresh;
    // Only one document is passed in. The record under kOtherKey is not in the list, and its
    // absence must not be taken as a wish to delete it.
    store.SaveSettings(loadedOptions, kVersion, {{brokenKeys[0], &fresh}}, {});
    SettingsStore again;
    DocumentSettings kept;
    EXPECT_TRUE(again.LoadDocumentSettings(kOtherKey, &kept));
    ExpectFilledDocument(kept);
    DocumentSettings rewritten;
    EXPECT_TRUE(again.LoadDocumentSettings(brokenKeys[0], &rewritten));
    EXPECT_EQ(rewritten.GetXML(), defaults);
}

TEST_F(SettingsStoreTest, DictionaryCacheRecords)
{
    DictionaryCacheRecord full;
    // The name becomes part of a settings key, so it holds the characters that act as separators
    // or escapes there, the slash, the backslash and the percent sign, besides a non-ASCII letter.
    full.name = QStringLiteral("big dict/\xC3\xA9 100%\\x.djvu");
    // 0xFEDCBA98 lies above the largest signed 32-bit integer, so it only survives if the value is
    // stored and read as unsigned.
    full.modifiedLow = 0xFEDCBA98u;
    full.modifiedHigh = 0x01D9ABCDu;
    full.pageIndex = "<index><entry first=\"a\" last=\"b\" url=\"#1\"/></index>";
    full.title = "<t><string localization=\"409\" value=\"Title\"/></t>";
    full.languageFrom = "<l code=\"en\"/>";
    full.languageTo = "<l code=\"ru\"/>";
    DictionaryCacheRecord sparse;
    sparse.name = QStringLiteral("sparse.djvu");
    sparse.pageIndex = "<index/>";
    {
        SettingsStore store;
        store.SaveSettings(AppSettings(), kVersion, {}, {full, sparse});
    }
    SettingsStore store;
    DictionaryCacheRecord back;
    // The name selects the record and has to be set before the call, which fills in the other
    // fields.
    back.name = full.name;
    ASSERT_TRUE(store.LoadDictionaryCache(back));
    EXPECT_EQ(back.modifiedLow, full.modifiedLow);
    EXPECT_EQ(back.modifiedHigh, full.modifiedHigh);
    EXPECT_EQ(back.pageIndex, full.pageIndex);
    EXPECT_EQ(back.title, full.title);
    EXPECT_EQ(back.languageFrom, full.languageFrom);
    EXPECT_EQ(back.languageTo, full.languageTo);

    DictionaryCacheRecord sparseBack;
    sparseBack.name = sparse.name;
    // A text that is not stored must come back empty. The old content of the field has to be
    // cleared, or a reused record would show the title of another dictionary.
    sparseBack.title = "stale";
    ASSERT_TRUE(store.LoadDictionaryCache(sparseBack));
    EXPECT_EQ(sparseBack.pageIndex, "<index/>");
    EXPECT_TRUE(sparseBack.title.empty());
    const QStringList keys = Raw()->allKeys().filter(QStringLiteral("sparse.djvu"));
    EXPECT_EQ(keys.size(), 3) << keys.join(u' ').toStdString(); // empty texts are not written

    DictionaryCacheRecord missing;
    missing.name = QStringLiteral("missing.djvu");
    EXPECT_FALSE(store.LoadDictionaryCache(missing));

    // Without its page index the record is read but for that text.
    DictionaryCacheRecord light;
    light.name = full.name;
    ASSERT_TRUE(store.LoadDictionaryCache(light, false));
    // The flag reports that a page index is stored although its text was left out, so an empty
    // pageIndex is not mistaken for a dictionary without one.
    EXPECT_TRUE(light.pageIndexStored);
    EXPECT_TRUE(light.pageIndex.empty());
    EXPECT_EQ(light.title, full.title);
}

TEST_F(SettingsStoreTest, ARewrittenDictionaryRecordKeepsNothingOfTheOldOne)
{
    DictionaryCacheRecord record;
    record.name = QStringLiteral("d.djvu");
    record.pageIndex = "<index/>";
    record.title = "<t><string localization=\"409\" value=\"Old\"/></t>";
    {
        SettingsStore store;
        store.SaveSettings(AppSettings(), kVersion, {}, {record});
        // Writing an empty compressed text leaves the old entry alone, as CompressedTexts shows.
        // The save of a record therefore has to remove the earlier entries first, or the title
        // "Old" would come back here.
        record.title.clear();
        store.SaveSettings(AppSettings(), kVersion, {}, {record});
    }
    DictionaryCacheRecord back;
    back.name = record.name;
    ASSERT_TRUE(SettingsStore().LoadDictionaryCache(back));
    EXPECT_TRUE(back.title.empty());
}

TEST_F(SettingsStoreTest, DocumentRecordSurvivesARestart)
{
    DocumentSettings d;
    FillDocument(d);
    AppSettings options;
    options.navWidth = 345;
    {
        SettingsStore store;
        store.SaveSettings(options, kVersion, {{kKey, &d}}, {});
    }
    // The store above has gone out of scope, so the child can rely on nothing but the file. It
    // checks the document and the navigation width of 345.
    EXPECT_TRUE(RunChild("ReadsBackAfterRestart", m_path));
}

TEST_F(SettingsStoreTest, TwoProgramsOnOneStoreKeepEachOthersChanges)
{
    DocumentSettings read;
    read.startPage = 2;
    DocumentSettings other;
    {
        SettingsStore store;
        store.SaveSettings(AppSettings(), kVersion, {{kKey, &read}, {kOtherKey, &other}}, {});
    }
    // This program starts first and reads everything.
    SettingsStore store;
    AppSettings options;
    // These loads give the store the state against which it later compares. What equals the values
    // read here counts as unchanged by this program.
    store.LoadSettings(options, kVersion);
    DocumentSettings mine;
    ASSERT_TRUE(store.LoadDocumentSettings(kKey, &mine));
    DocumentSettings mineOther;
    ASSERT_TRUE(store.LoadDocumentSettings(kOtherKey, &mineOther));

    // A second program adds a bookmark to the first document, changes options and finds a
    // text, and saves.
    ASSERT_TRUE(RunChild("AddsABookmark", m_path));

    // This one changes another option and the other document, and saves later.
    options.navWidth = 333;
    mineOther.rotate = 1;
    // Both options and mine are out of date by now: they lack the layout, search text and bookmark
    // saved by the child. Only the differences from what this store read may be written, here the
    // width of 333 and the rotation. Writing everything would undo the child's changes.
    store.SaveSettings(options, kVersion, {{kKey, &mine}, {kOtherKey, &mineOther}}, {});

    SettingsStore later;
    AppSettings after;
    later.LoadSettings(after, kVersion);
    EXPECT_EQ(after.navWidth, 333);
    EXPECT_EQ(after.layout, SinglePage);
    EXPECT_EQ(after.searchHistory, QStringList{QStringLiteral("found")});
    DocumentSettings first;
    ASSERT_TRUE(later.LoadDocumentSettings(kKey, &first));
    ASSERT_EQ(first.bookmarks.size(), 1u);
    EXPECT_EQ(first.bookmarks.front().title, "from the second program");
    // The start page was stored before either program ran and has to survive the child's rewriting
    // of the record.
    EXPECT_EQ(first.startPage, 2);
    DocumentSettings second;
    ASSERT_TRUE(later.LoadDocumentSettings(kOtherKey, &second));
    EXPECT_EQ(second.rotate, 1);

    // One record on its own: written only when it changed since it was saved.
    EXPECT_FALSE(store.SaveDocumentSettings(kOtherKey, mineOther));
    mineOther.offset = {4, 5};
    EXPECT_TRUE(store.SaveDocumentSettings(kOtherKey, mineOther));
    DocumentSettings third;
    ASSERT_TRUE(SettingsStore().LoadDocumentSettings(kOtherKey, &third));
    EXPECT_EQ(third.offset, (Point{4, 5}));
}

TEST_F(SettingsStoreTest, AStartLanguageEqualToTheDefaultIsWrittenWhenNoneWasStored)
{
    // A store holding other options but no language: the desktop chose one, say English,
    // which is the default value; it must be written, or the next start asks the desktop again.
    Raw()->setValue(QStringLiteral("Display/nav-width"), 250);
    SettingsStore store;
    AppSettings options;
    store.LoadSettings(options, kVersion);
    ASSERT_FALSE(options.languageStored);
    ASSERT_EQ(options.language, 1033);
    store.SaveSettings(options, kVersion, {}, {});
    EXPECT_EQ(Raw()->value(QStringLiteral("Settings/language")).toInt(), 1033);

    // Once written, it is written again only when it changes: another program's choice stays.
    Raw()->setValue(QStringLiteral("Settings/language"), 2052);
    store.SaveSettings(options, kVersion, {}, {});
    AppSettings after;
    SettingsStore().LoadSettings(after, kVersion);
    EXPECT_TRUE(after.languageStored);
    EXPECT_EQ(after.language, 2052);
}

TEST_F(SettingsStoreTest, WhatCouldNotBeWrittenIsWrittenAtTheNextSave)
{
    // Permission bits do not hold back the superuser, so the saves would succeed there. The checks
    // are therefore run as an ordinary user in the test below.
    EXPECT_TRUE(test::RunAsOrdinaryUser(QStringLiteral(
        "SettingsStoreTest.DISABLED_WhatCouldNotBeWrittenIsWrittenAtTheNextSaveChild")));
}

TEST_F(SettingsStoreTest, DISABLED_WhatCouldNotBeWrittenIsWrittenAtTheNextSaveChild)
{
    ASSERT_FALSE(test::IsSuperUser()); // who may write everywhere
    SettingsStore store;
    AppSettings options;
    store.LoadSettings(options, kVersion);
    DocumentSettings document;
    // The result is not checked because no record is stored under this key yet. The document keeps
    // its defaults.
    store.LoadDocumentSettings(kKey, &document);
    options.navWidth = 321;
    document.rotate = 2;

    // Neither the store's file nor its folder may be written to: saves fail and lose nothing.
    // (Each save makes the file the user's own again, 0600.)
    const QString folder = QFileInfo(m_path).absolutePath();
    // The folder is locked as well as the file, because a file can be replaced through a writable
    // folder even when it is read-only itself. The execute bit stays on so that the file can still
    // be reached. The lock is set again before the second save, since a save changes the
    // permissions of the file.
    const auto lock = [&] {
        return QFile::setPermissions(m_path, QFileDevice::ReadOwner) &&
               QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    };
    ASSERT_TRUE(lock());
    EXPECT_FALSE(store.SaveDocumentSettings(kKey, document));
    ASSERT_TRUE(lock());
    store.SaveSettings(options, kVersion, {{kKey, &document}}, {});
    // The folder gets its write permission back for the save below.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));
    EXPECT_FALSE(FileText().contains(QStringLiteral("nav-width")));
    EXPECT_FALSE(FileText().contains(kKey));

    // The next save writes what holds then: the record, and the width set back to what the
    // store holds.
    options.navWidth = AppSettings().navWidth;
    // The document has not changed since the failed saves, so it is written only if a failure is
    // not remembered as a save. The width of 321, in contrast, must not be carried over from the
    // failed attempt, since the options no longer hold it.
    store.SaveSettings(options, kVersion, {{kKey, &document}}, {});
    SettingsStore later;
    AppSettings after;
    later.LoadSettings(after, kVersion);
    EXPECT_EQ(after.navWidth, AppSettings().navWidth);
    DocumentSettings reread;
    ASSERT_TRUE(later.LoadDocumentSettings(kKey, &reread));
    EXPECT_EQ(reread.rotate, 2);
}

/// The application's side of the document model, answered from a store.
class StoreApplication : public IApplication
{
public:
    // Only a reference is kept, so the store has to outlive this object.
    explicit StoreApplication(SettingsStore& store) : m_store(store) {}
    bool LoadDocumentSettings(const QString& key, DocumentSettings* settings) override
    {
        // Each key asked for is recorded, found or not, so a test can check which documents were
        // looked up and how often.
        keys.push_back(key);
        return m_store.LoadDocumentSettings(key, settings);
    }
    const InstalledDictionary* FindInstalledDictionary(const QString&, bool) override
    {
        return nullptr;
    }
    void ReportFatalError() override {}

    std::vector<QString> keys;

private:
    SettingsStore& m_store;
};

// The document key: MD5 of the first 256 KiB, upper-case hexadecimal.
QString DocumentKey(const QString& path)
{
    // A file that cannot be opened gives an empty key, which the caller's check for 32 characters
    // catches. A file shorter than 262144 bytes is hashed whole, because read() returns what there
    // is.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(
        QCryptographicHash::hash(file.read(262144), QCryptographicHash::Md5).toHex().toUpper());
}

TEST_F(SettingsStoreTest, OpenedDocumentGetsItsStoredRecord)
{
    const QString path = test::FixturePath(QStringLiteral("book.djvu"));
    const QString key = DocumentKey(path);
    ASSERT_EQ(key.size(), 32);
    DocumentSettings stored;
    FillDocument(stored);
    {
        SettingsStore store;
        store.SaveSettings(AppSettings(), kVersion, {{key, &stored}}, {});
    }

    SettingsStore store;
    StoreApplication application(store);
    // The application has to be set before the document is opened, because opening is what asks it
    // for the stored record. It is taken out again at the end, before the local object it points
    // to is destroyed.
    SetApplication(&application);
    {
        const auto source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(path));
        ASSERT_TRUE(source);
        // Exactly one lookup is expected, under the key worked out separately by DocumentKey. This
        // ties the two ways of computing the key together.
        EXPECT_EQ(application.keys, std::vector<QString>{key});
        ExpectFilledDocument(*source->GetSettings());
        // This changes the record in memory only. The block then ends and lets go of the document,
        // and the change must still be found in the list fetched below.
        source->GetSettings()->rotate = 2;
    }
    SetApplication(nullptr);

    // The run's records, whether or not their documents are still open, are saved again.
    const auto documents = DjVuSource::GetAllSettings();
    // The list covers the whole run, so this count also relies on no other document having been
    // opened in the same process.
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents.front().first, key);
    store.SaveSettings(AppSettings(), kVersion, documents, {});
    SettingsStore again;
    DocumentSettings reread;
    EXPECT_TRUE(again.LoadDocumentSettings(key, &reread));
    EXPECT_EQ(reread.rotate, 2);
    // The new rotation is checked on its own above; the other fields must have come through the
    // second save unchanged.
    ExpectFilledDocument(reread);
}

/// Runs only as a second process of the tests above, with the parent's store.
class SettingsChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the variable the test is skipped, for example when somebody runs the disabled
        // tests by hand. The body then does not run, but googletest still calls TearDown.
        const QString path = qEnvironmentVariable(kChildStore);
        if (path.isEmpty())
            GTEST_SKIP() << "runs only as a child process";
        // SettingsStore takes no path in its constructor, so the path has to be set before a test
        // body creates one.
        SetSettingsFilePath(path);
    }
    void TearDown() override { SetSettingsFilePath(QString()); }
};

TEST_F(SettingsChild, DISABLED_FreshUnits)
{
    AppSettings s;
    SettingsStore store;
    store.LoadSettings(s, kVersion);
    // The parent passes the expected unit in the environment, so one test body serves every
    // locale.
    EXPECT_EQ(s.units, qEnvironmentVariableIntValue("FOLIOSCOPE_TEST_UNITS"));
}

TEST_F(SettingsChild, DISABLED_CommaLocaleWritesPoint)
{
    // This is the precondition of the test. If the German locale were not in effect, a decimal
    // point in the file would prove nothing.
    ASSERT_EQ(QLocale::system().decimalPoint(), u",");
    AppSettings s;
    s.displaySettings.gamma = 2.75;
    SettingsStore store;
    store.SaveSettings(s, kVersion, {}, {});
    AppSettings t;
    store.LoadSettings(t, kVersion);
    // The value is read back under the same comma locale, so the text with the point must be
    // understood there too.
    EXPECT_EQ(t.displaySettings.gamma, 2.75);
}

TEST_F(SettingsChild, DISABLED_ReadsBackAfterRestart)
{
    SettingsStore store;
    DocumentSettings d;
    ASSERT_TRUE(store.LoadDocumentSettings(kKey, &d));
    ExpectFilledDocument(d);
    AppSettings options;
    store.LoadSettings(options, kVersion);
    EXPECT_EQ(options.navWidth, 345);
}

TEST_F(SettingsChild, DISABLED_AddsABookmark)
{
    SettingsStore store;
    AppSettings options;
    // Loading first leaves only the bookmark, the layout and the search text as this program's
    // changes when it saves.
    store.LoadSettings(options, kVersion);
    DocumentSettings d;
    ASSERT_TRUE(store.LoadDocumentSettings(kKey, &d));
    Bookmark b;
    b.title = "from the second program";
    b.type = Bookmark::Page;
    b.page = 1;
    d.bookmarks.push_back(b);
    options.layout = SinglePage;
    options.searchHistory = {QStringLiteral("found")};
    // The parent still has its own store open at this moment and saves only after this process has
    // ended.
    store.SaveSettings(options, kVersion, {{kKey, &d}}, {});
}

} // namespace
