// SPDX-License-Identifier: GPL-3.0-or-later
// Saves that write only what changed, in one write of the store, with or without waiting.
#include "SettingsStore.h"

#include "AppSettings.h"
#include "DocumentSettings.h"
#include "FileWriteCounter.h"
#include "StoreFileTest.h"
#include "TestSupport.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

const QString kVersion = QStringLiteral("0.5.r");
constexpr int kStoredRecords = 2000;

QString Key(int index)
{
    return QStringLiteral("%1").arg(index, 32, 16, QLatin1Char('0')).toUpper();
}

class BackgroundSaveTest : public test::StoreFileTest
{
protected:
    /// The store as earlier runs left it: the records of many documents, record i on page i.
    void StoreRecords(int count)
    {
        std::vector<std::unique_ptr<DocumentSettings>> records;
        DocumentSettingsList list;
        for (int i = 0; i < count; ++i) {
            records.push_back(std::make_unique<DocumentSettings>());
            records.back()->startPage = i;
            list.emplace_back(Key(i), records.back().get());
        }
        SettingsStore().SaveSettings(AppSettings(), kVersion, list, {});
    }

    /// The stored page of record i, as a later program reads it.
    static int StoredPage(int index)
    {
        DocumentSettings record;
        SettingsStore().LoadDocumentSettings(Key(index), &record);
        return record.startPage;
    }
};

} // namespace

TEST_F(BackgroundSaveTest, OneChangedRecordAmongThousandsIsWrittenAlone)
{
    StoreRecords(kStoredRecords);
    // This run has three of the documents open.
    SettingsStore store;
    AppSettings options;
    store.LoadSettings(options, kVersion);
    DocumentSettings open[3];
    DocumentSettingsList list;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(store.LoadDocumentSettings(Key(i), &open[i]));
        list.emplace_back(Key(i), &open[i]);
    }
    // Meanwhile another program changes two of them and an option.
    {
        SettingsStore other;
        AppSettings otherOptions;
        other.LoadSettings(otherOptions, kVersion);
        otherOptions.navWidth = 777;
        DocumentSettings first, second;
        other.LoadDocumentSettings(Key(1), &first);
        other.LoadDocumentSettings(Key(2), &second);
        first.startPage = 5001;
        second.startPage = 5002;
        other.SaveSettings(otherOptions, kVersion, {{Key(1), &first}, {Key(2), &second}}, {});
    }

    test::FileWriteCounter writes(m_path);
    open[0].startPage = 4242;
    ASSERT_TRUE(store.SaveSettingsInBackground(options, kVersion, list));
    ASSERT_TRUE(test::WaitUntil([&] { return !store.IsWritingInBackground(); }));
    EXPECT_EQ(writes.Count(), 1);

    EXPECT_EQ(StoredPage(0), 4242);
    EXPECT_EQ(StoredPage(1), 5001); // not written back over the other program's
    EXPECT_EQ(StoredPage(2), 5002);
    EXPECT_EQ(StoredPage(kStoredRecords - 1), kStoredRecords - 1);
    AppSettings after;
    SettingsStore().LoadSettings(after, kVersion);
    EXPECT_EQ(after.navWidth, 777);

    // What was written is remembered: the same values again write nothing, waiting or not.
    EXPECT_FALSE(store.SaveSettingsInBackground(options, kVersion, list));
    store.SaveSettings(options, kVersion, list, {});
    EXPECT_FALSE(store.SaveDocumentSettings(Key(0), open[0]));
    EXPECT_EQ(writes.Count(), 1);
}

TEST_F(BackgroundSaveTest, NothingChangedLeavesTheFileAlone)
{
    StoreRecords(3);
    SettingsStore store;
    AppSettings options;
    store.LoadSettings(options, kVersion);
    DocumentSettings record;
    ASSERT_TRUE(store.LoadDocumentSettings(Key(1), &record));
    const QStringList recent = store.LoadRecentFiles(10);

    test::FileWriteCounter writes(m_path);
    const std::int64_t before = test::ModificationTime(m_path);
    EXPECT_FALSE(store.SaveSettingsInBackground(options, kVersion, {{Key(1), &record}}, &recent));
    EXPECT_FALSE(store.IsWritingInBackground());
    store.SaveSettings(options, kVersion, {{Key(1), &record}}, {}, &recent);
    EXPECT_FALSE(store.SaveDocumentSettings(Key(1), record));
    EXPECT_EQ(writes.Count(), 0);
    EXPECT_EQ(test::ModificationTime(m_path), before);
}

TEST_F(BackgroundSaveTest, TheRecentFilesGoIntoTheSameWriteAsTheSettings)
{
    SettingsStore store;
    AppSettings options;
    store.LoadSettings(options, kVersion);
    ASSERT_TRUE(store.LoadRecentFiles(10).isEmpty());
    const QStringList three{QStringLiteral("/a, b.djvu"), QStringLiteral("/c.djvu"),
                            QStringLiteral("/d.djvu")};

    test::FileWriteCounter writes(m_path);
    options.zoomType = ZoomFitWidth;
    store.SaveSettings(options, kVersion, {}, {}, &three);
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_EQ(SettingsStore().LoadRecentFiles(10), three);

    // A shorter list replaces the longer one whole, in the background too.
    const QStringList one{QStringLiteral("/c.djvu")};
    ASSERT_TRUE(store.SaveSettingsInBackground(options, kVersion, {}, &one));
    ASSERT_TRUE(test::WaitUntil([&] { return !store.IsWritingInBackground(); }));
    EXPECT_EQ(writes.Count(), 2);
    EXPECT_EQ(SettingsStore().LoadRecentFiles(10), one);
    // At most size entries are read.
    store.SaveSettings(options, kVersion, {}, {}, &three);
    EXPECT_EQ(SettingsStore().LoadRecentFiles(2), three.mid(0, 2));
}

TEST_F(BackgroundSaveTest, ASaveWaitsForTheBackgroundSaveBeforeIt)
{
    StoreRecords(kStoredRecords);
    SettingsStore store;
    AppSettings options;
    store.LoadSettings(options, kVersion);
    DocumentSettings record;
    ASSERT_TRUE(store.LoadDocumentSettings(Key(7), &record));

    // The later save is not overtaken by the earlier one: the last values are in the file.
    record.startPage = 1;
    ASSERT_TRUE(store.SaveSettingsInBackground(options, kVersion, {{Key(7), &record}}));
    record.startPage = 2;
    options.navWidth = 250;
    store.SaveSettings(options, kVersion, {{Key(7), &record}}, {});
    EXPECT_FALSE(store.IsWritingInBackground());
    EXPECT_EQ(StoredPage(7), 2);
    AppSettings after;
    SettingsStore().LoadSettings(after, kVersion);
    EXPECT_EQ(after.navWidth, 250);
}
