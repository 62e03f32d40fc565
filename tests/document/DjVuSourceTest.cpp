// SPDX-License-Identifier: GPL-3.0-or-later
// Opening documents through the registry, document keys and settings, page decoding and
// caching, component names, saving a copy and the application interface.
#include "DjVuSource.h"

#include "DecodedPage.h"
#include "DocumentSettings.h"
#include "IApplication.h"
#include "Outline.h"
#include "PageAnnotations.h"
#include "PageText.h"
#include "RefCount.h"
#include "TestSupport.h"
#include "ThreadPriority.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <latch>
#include <ostream>
#include <thread>
#include <unistd.h>

// Readable failure messages for QString comparisons.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using SourcePtr = RefPtr<DjVuSource>;

// Open returns a pointer that already carries one reference, and Adopt takes it over without
// adding another. A failed open gives an empty handle, which tests as false.
SourcePtr Open(const QString& path)
{
    return SourcePtr::Adopt(DjVuSource::Open(path));
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces any earlier content, and succeeds only if the whole array was accepted.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Upper-case hexadecimal, 32 characters, which is the form GetKey returns.
QString Md5(const QByteArray& bytes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

/// A test double of the application object.
class FakeApplication : public IApplication
{
public:
    // Registers itself for as long as it lives, so a test declares it before opening sources. Only
    // one can be in effect at a time, since the destructor clears the registration whoever made
    // it.
    FakeApplication() { SetApplication(this); }
    ~FakeApplication() override { SetApplication(nullptr); }

    // Records each request and leaves a start page of 3 as a mark by which tests recognise
    // settings that came through here.
    bool LoadDocumentSettings(const QString& key, DocumentSettings* settings) override
    {
        loadedKeys.push_back(key);
        settings->startPage = 3;
        return true;
    }
    // Matches the path as an exact string. The entry returned belongs to this object, so it must
    // not be used after the fake is gone.
    const InstalledDictionary* FindInstalledDictionary(const QString& path,
                                                       bool compareFullPath) override
    {
        EXPECT_TRUE(compareFullPath);
        return installed.contains(path) ? &entry : nullptr;
    }
    void ReportFatalError() override { ++fatalErrors; }

    QStringList loadedKeys;
    QStringList installed;
    InstalledDictionary entry;
    int fatalErrors = 0;
};

/// An observer that only counts what it hears.
class CountingObserver : public Observer
{
public:
    // Keeps the codes in order of arrival, so a test can check both which notifications came and
    // how many.
    void OnNotification(Observable*, const Message* message) override
    {
        codes.push_back(message->code);
    }
    std::vector<std::uint32_t> codes;
};

class DjVuSourceTest : public ::testing::Test
{
protected:
    // A failed assertion in SetUp keeps the test body from running, so tests can use the directory
    // without checking it.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Temp(const QString& name) const { return m_dir.filePath(name); }

    /// A copy of the bilevel page with bytes of its own appended, so that it has a document
    /// key no other test uses.
    QString UniqueDocument(const QString& name)
    {
        // The file is short enough for the key to cover all of it, so the appended identifier
        // changes the key. Settings stay registered after their source has gone, and a key seen
        // earlier in the process would not be loaded again.
        const QString path = Temp(name);
        EXPECT_TRUE(WriteFile(path, ReadFile(test::FixturePath(QStringLiteral("bilevel.djvu"))) +
                                        QUuid::createUuid().toByteArray()));
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(DjVuSourceTest, SamePathTwiceGivesTheSameSource)
{
    const QString path = test::FixturePath(QStringLiteral("book.djvu"));
    SourcePtr first = Open(path);
    ASSERT_TRUE(first);
    // Exactly one reference shows that Adopt did not add to the one Open gave.
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(first->GetPageCount(), 5);
    EXPECT_EQ(first->GetFileName(), path);

    // A relative path names the same file, so the same source.
    const QString cwd = QDir::currentPath();
    // The working directory belongs to the whole process, so it is put back right after the open,
    // before any check on the result.
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(path).absolutePath()));
    SourcePtr second = Open(QStringLiteral("book.djvu"));
    QDir::setCurrent(cwd);
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(first->GetRefCount(), 2);

    // Assigning an empty handle gives up the second reference while the first keeps the source
    // registered.
    second = SourcePtr();
    EXPECT_EQ(first->GetRefCount(), 1);
    // The plain pointer holds no reference. It is compared only while the first handle still keeps
    // the object alive.
    DjVuSource* old = first.get();
    SourcePtr third = Open(path);
    EXPECT_EQ(third.get(), old);
    third = SourcePtr();
    first = SourcePtr();
    // Once the last reference is gone the registry forgets the path.
    SourcePtr fresh = Open(path);
    // The new address is not compared with the old one, because the allocator may hand out the
    // same memory again. The count of one is what shows a new source.
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->GetRefCount(), 1);
}

TEST_F(DjVuSourceTest, PathsDifferingInCaseAreTwoSourcesWithOneKey)
{
    const QByteArray bytes = ReadFile(test::FixturePath(QStringLiteral("bilevel.djvu")));
    // The two names are different files only on a file system that distinguishes case; elsewhere
    // the second write would replace the first file.
    ASSERT_TRUE(WriteFile(Temp(QStringLiteral("Case.djvu")), bytes));
    ASSERT_TRUE(WriteFile(Temp(QStringLiteral("case.djvu")), bytes));
    SourcePtr upper = Open(Temp(QStringLiteral("Case.djvu")));
    SourcePtr lower = Open(Temp(QStringLiteral("case.djvu")));
    ASSERT_TRUE(upper);
    ASSERT_TRUE(lower);
    EXPECT_NE(upper.get(), lower.get());
    EXPECT_EQ(upper->GetRefCount(), 1);
    EXPECT_EQ(lower->GetRefCount(), 1);
    // Sources are told apart by path, but key and settings follow the content, which is identical
    // here.
    EXPECT_EQ(upper->GetKey(), lower->GetKey());
    EXPECT_EQ(upper->GetSettings(), lower->GetSettings());
}

TEST_F(DjVuSourceTest, WhatIsNotADocumentGivesNone)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.djvu"));
    const QString unreadable = Temp(QStringLiteral("unreadable.djvu"));
    QFile::copy(test::FixturePath(QStringLiteral("bilevel.djvu")), unreadable);
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    // The cases cover bad content, a valid container without pages, a missing file, a folder and
    // an empty path. Each must end in a null source.
    const QString cases[] = {
        test::FixturePath(QStringLiteral("empty.djvu")),
        test::FixturePath(QStringLiteral("not-djvu.djvu")),
        test::FixturePath(QStringLiteral("zero-pages.djvu")),
        test::FixturePath(QStringLiteral("no-such-file.djvu")),
        Temp(QStringLiteral("folder.djvu")),
        QString(),
    };
    for (const QString& path : cases)
        EXPECT_FALSE(SourcePtr::Adopt(DjVuSource::Open(path))) << qPrintable(path);
}

TEST_F(DjVuSourceTest, WhatAnOrdinaryUserMayNotReadOrWriteFails)
{
    // Permission checks mean nothing to the superuser, so the real checks are in the next test,
    // which is run by name as another user. Its DISABLED_ prefix keeps it out of normal runs.
    EXPECT_TRUE(test::RunAsOrdinaryUser(
        QStringLiteral("DjVuSourceTest.DISABLED_WhatAnOrdinaryUserMayNotReadOrWriteFailsChild")));
}

TEST_F(DjVuSourceTest, DISABLED_WhatAnOrdinaryUserMayNotReadOrWriteFailsChild)
{
    ASSERT_FALSE(test::IsSuperUser()); // who may read and write everything
    const QString unreadable = Temp(QStringLiteral("unreadable.djvu"));
    ASSERT_TRUE(QFile::copy(test::FixturePath(QStringLiteral("bilevel.djvu")), unreadable));
    // With only the write permission left, the file exists and can be found but not opened for
    // reading.
    ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::WriteOwner));
    EXPECT_FALSE(Open(unreadable));

    // A copy into a folder the user may not write to fails and leaves nothing there.
    SourcePtr book = Open(test::FixturePath(QStringLiteral("book.djvu")));
    ASSERT_TRUE(book);
    const QString folder = Temp(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Read and execute permission let the folder be listed and entered, while no entry can be
    // created in it.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(book->SaveCopy(folder + QStringLiteral("/copy.djvu")));
    // Hidden entries are included, so a leftover temporary file with a leading dot would be
    // noticed too.
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // Write permission is given back so that anything left inside can be removed with the
    // temporary directory.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(DjVuSourceTest, DocumentKeyCoversTheFirst256KiB)
{
    // A short file: the MD5 of all of it.
    const QString shortPath = test::FixturePath(QStringLiteral("bilevel.djvu"));
    SourcePtr shortSource = Open(shortPath);
    ASSERT_TRUE(shortSource);
    EXPECT_EQ(shortSource->GetKey(), Md5(ReadFile(shortPath)));
    EXPECT_EQ(shortSource->GetKey().size(), 32);

    // A long one: only the first 262144 bytes count, so a change after them keeps the key and
    // the settings, and a change before them does not.
    const QByteArray padded = ReadFile(test::FixturePath(QStringLiteral("padded.djvu")));
    // Keeps the offsets changed below inside the array; the later one is 262152.
    ASSERT_GT(padded.size(), 262144 + 16);
    QByteArray late = padded;
    // Offsets count from zero, so 262144 is already the first byte outside the key and this one
    // lies eight further on.
    late[262144 + 8] = 'x';
    QByteArray early = padded;
    // The last byte the key covers. Together with the change above it pins the boundary from both
    // sides.
    early[262143] = 'x';
    ASSERT_TRUE(WriteFile(Temp(QStringLiteral("padded.djvu")), padded));
    ASSERT_TRUE(WriteFile(Temp(QStringLiteral("late.djvu")), late));
    ASSERT_TRUE(WriteFile(Temp(QStringLiteral("early.djvu")), early));
    SourcePtr a = Open(Temp(QStringLiteral("padded.djvu")));
    SourcePtr b = Open(Temp(QStringLiteral("late.djvu")));
    SourcePtr c = Open(Temp(QStringLiteral("early.djvu")));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->GetKey(), Md5(padded.left(262144)));
    // The zero bytes after the page do not disturb reading it.
    EXPECT_TRUE(a->GetPageInfo(0, false, false).hasText);
    // The padded file must give as many top-level text zones as the short one.
    EXPECT_EQ(a->GetPageInfo(0, true, true).text->page.children.size(),
              shortSource->GetPageInfo(0, true, false).text->page.children.size());
    // The late change leaves key and settings shared between two different files; the early one
    // separates them.
    EXPECT_EQ(b->GetKey(), a->GetKey());
    EXPECT_EQ(b->GetSettings(), a->GetSettings());
    EXPECT_NE(c->GetKey(), a->GetKey());
    EXPECT_NE(c->GetSettings(), a->GetSettings());
}

TEST_F(DjVuSourceTest, SettingsAreLoadedOncePerKeyAndListedInKeyOrder)
{
    // Has to exist before the first open, since settings are requested when a source is opened.
    FakeApplication app;
    const QString original = UniqueDocument(QStringLiteral("original.djvu"));
    const QString copy = Temp(QStringLiteral("copy.djvu"));
    ASSERT_TRUE(QFile::copy(original, copy));

    SourcePtr first = Open(original);
    ASSERT_TRUE(first);
    // One load, made with the key the source itself reports.
    ASSERT_EQ(app.loadedKeys, QStringList{first->GetKey()});
    EXPECT_EQ(first->GetSettings()->startPage, 3);
    first = SourcePtr();
    // The settings outlive the source and are shared by the copy.
    SourcePtr second = Open(copy);
    ASSERT_TRUE(second);
    // The first source is already gone, so a second load would mean that settings were tied to the
    // source and not to the key.
    EXPECT_EQ(app.loadedKeys.size(), 1);
    EXPECT_EQ(second->GetSettings()->startPage, 3);

    // Settings from tests run earlier in the same process may be listed too, so only the order and
    // the presence of this key are checked, not the size.
    const auto all = DjVuSource::GetAllSettings();
    ASSERT_FALSE(all.empty());
    // The strict comparison rules out duplicate keys as well as a wrong order.
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1].first, all[i].first);
    const auto it = std::find_if(
        all.begin(), all.end(), [&](const auto& entry) { return entry.first == second->GetKey(); });
    ASSERT_NE(it, all.end());
    EXPECT_EQ(it->second, second->GetSettings());
}

TEST_F(DjVuSourceTest, DictionaryTextsAndInstalledFlag)
{
    FakeApplication app;
    const QString path = test::FixturePath(QStringLiteral("shared.djvu"));
    // Set before the open because the installed flag is first worked out then.
    app.installed = {path};
    SourcePtr source = Open(path);
    ASSERT_TRUE(source);
    // The pointer is kept across the refreshes below, which update this same object in place.
    const DictionaryMetadata* info = source->GetDictionaryInfo();
    EXPECT_TRUE(info->installedDictionary);
    // The five texts decoded: none of them lists anything.
    EXPECT_EQ(info->pageIndex, "<index/>");
    EXPECT_EQ(info->charMap, "<chars/>");
    EXPECT_EQ(info->titleText, "<title/>");
    EXPECT_EQ(info->sourceText, "<from/>");
    EXPECT_EQ(info->targetText, "<to/>");
    // Having these texts is what sets this document apart from the plain one at the end, which is
    // no dictionary.
    EXPECT_TRUE(info->IsDictionary());

    // Changing the list alone has no effect on an open source; the static refresh asks the
    // application again.
    app.installed.clear();
    DjVuSource::RefreshInstalledFlags();
    EXPECT_FALSE(info->installedDictionary);
    app.installed = {path};
    DjVuSource::RefreshInstalledFlags();
    EXPECT_TRUE(info->installedDictionary);

    SourcePtr plain = Open(test::FixturePath(QStringLiteral("bilevel.djvu")));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->GetDictionaryInfo()->installedDictionary);
    EXPECT_FALSE(plain->GetDictionaryInfo()->IsDictionary());
}

TEST_F(DjVuSourceTest, RefreshWithoutApplicationChangesNothing)
{
    SourcePtr source = Open(test::FixturePath(QStringLiteral("shared.djvu")));
    ASSERT_TRUE(source);
    // Set by hand, as no application exists here to do it. A refresh that took a missing
    // application for "not installed" would clear the flag.
    source->GetDictionaryInfo()->installedDictionary = true;
    DjVuSource::RefreshInstalledFlags();
    EXPECT_TRUE(source->GetDictionaryInfo()->installedDictionary);
}

TEST_F(DjVuSourceTest, LastReleaseNotifiesSourceGone)
{
    CountingObserver observer;
    // A plain pointer is used so that the test controls each reference: Open gives one, AddRef
    // makes two, the first Release leaves one and the second ends the source.
    DjVuSource* source = DjVuSource::Open(UniqueDocument(QStringLiteral("gone.djvu")));
    ASSERT_TRUE(source);
    source->AddObserver(&observer);
    source->AddRef();
    source->Release();
    EXPECT_TRUE(observer.codes.empty());
    source->Release();
    // Exactly one notification, sent during the final Release. The source must not be touched
    // after it.
    EXPECT_EQ(observer.codes, std::vector<std::uint32_t>{NOTE_SOURCE_GONE});
}

TEST_F(DjVuSourceTest, AnObserverOfTheLastReleaseMayUseTheRegistry)
{
    // Each case ends the process: a deadlock is ended by the alarm.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString path = UniqueDocument(QStringLiteral("reentered.djvu"));
    // The child exits with 0 when the observer got its answers, 2 when it did not and 3 when the
    // document could not be opened. An alarm ends it by a signal, which does not count as exit
    // code 0 either.
    EXPECT_EXIT(
        {
            ::alarm(30);
            FakeApplication application;
            struct ReenteringObserver : Observer
            {
                QString path;
                bool answered = false;
                void OnNotification(Observable*, const Message* message) override
                {
                    if (message->code != NOTE_SOURCE_GONE)
                        return;
                    // The list cannot be empty, since the settings of the departing source stay
                    // registered under their key.
                    const bool listed = !DjVuSource::GetAllSettings().empty();
                    DjVuSource::RefreshInstalledFlags();
                    // The reopened source is a temporary released at the end of this statement.
                    // The observer was never added to it, so its end does not call this handler
                    // again.
                    const bool reopened = static_cast<bool>(Open(path));
                    answered = listed && reopened;
                }
            } observer;
            observer.path = path;
            DjVuSource* source = DjVuSource::Open(path);
            if (!source)
                std::_Exit(3);
            source->AddObserver(&observer);
            source->Release();
            std::_Exit(observer.answered ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DjVuSourceTest, TextIsKeptOnceReadAndMissingTextIsReadAgain)
{
    SourcePtr bilevel = Open(test::FixturePath(QStringLiteral("bilevel.djvu")));
    ASSERT_TRUE(bilevel);
    EXPECT_TRUE(bilevel->HasText()); // known from page 0 at opening
    // With both flags false only the basic page facts are read. The local copy is a snapshot that
    // later reads do not change.
    const PageRecord infoOnly = bilevel->GetPageInfo(0, false, false);
    EXPECT_TRUE(infoOnly.infoLoaded);
    EXPECT_TRUE(infoOnly.hasText);
    EXPECT_FALSE(infoOnly.textLoaded);
    // The text alone is read without its zones, and leaves the record as it was.
    const std::string stored = bilevel->GetPageString(0);
    // Had the string query filled the record, this flag would now be true.
    EXPECT_FALSE(bilevel->GetPageInfo(0, false, false).textLoaded);
    const PageRecord withText = bilevel->GetPageInfo(0, true, false);
    ASSERT_TRUE(withText.textLoaded && withText.text);
    EXPECT_EQ(withText.text->text, stored);
    EXPECT_EQ(bilevel->GetPageString(0), stored);
    // A later query shares the text read before.
    EXPECT_EQ(bilevel->GetPageInfo(0, true, false).text, withText.text);

    SourcePtr photo = Open(test::FixturePath(QStringLiteral("photo.djvu")));
    ASSERT_TRUE(photo);
    EXPECT_FALSE(photo->HasText());
    // Missing text is never marked as loaded, so the second pass reads again and must come to the
    // same answer.
    for (int i = 0; i < 2; ++i) {
        const PageRecord none = photo->GetPageInfo(0, true, true);
        EXPECT_TRUE(none.infoLoaded);
        EXPECT_FALSE(none.hasText);
        EXPECT_FALSE(none.textLoaded);
        EXPECT_FALSE(none.annotationsLoaded);
        EXPECT_EQ(none.width, 400);
        EXPECT_EQ(none.height, 300);
    }
    EXPECT_EQ(photo->GetPageString(0), "");
}

TEST_F(DjVuSourceTest, PageThatIsNotADjVuFormIs100By100At100Dpi)
{
    SourcePtr source = Open(test::FixturePath(QStringLiteral("bad-component/index.djvu")));
    ASSERT_TRUE(source);
    ASSERT_EQ(source->GetPageCount(), 5);
    // Pages count from zero, so this is the third page. Its record still counts as loaded and
    // carries the fallback values.
    const PageRecord bad = source->GetPageInfo(2, true, true);
    EXPECT_TRUE(bad.infoLoaded);
    EXPECT_EQ(bad.width, 100);
    EXPECT_EQ(bad.height, 100);
    EXPECT_EQ(bad.dpi, 100);
    EXPECT_EQ(bad.orientation, 0);
    EXPECT_FALSE(bad.hasText);
    // Reading the record gives defaults for a bad page, but decoding it gives null, so callers
    // have to check the result.
    EXPECT_FALSE(source->GetPage(2, nullptr));
    // The other pages are unharmed.
    EXPECT_EQ(source->GetPageInfo(3, false, false).width, 500);
    EXPECT_TRUE(source->GetPage(3, nullptr));
    // So is a page cut off in a truncated bundle.
    SourcePtr truncated = Open(test::FixturePath(QStringLiteral("truncated.djvu")));
    ASSERT_TRUE(truncated);
    EXPECT_TRUE(truncated->GetPage(0, nullptr));
    EXPECT_FALSE(truncated->GetPage(4, nullptr));
    // A width of 100 is the fallback size again, here for a page whose data is cut off.
    EXPECT_EQ(truncated->GetPageInfo(4, true, true).width, 100);
}

TEST_F(DjVuSourceTest, IncludeLoopIsFollowedOnce)
{
    // The loop is tried inside one bundled file and across separate component files.
    for (const char* name : {"incl-loop.djvu", "incl-loop-indirect/index.djvu"}) {
        SCOPED_TRACE(name);
        SourcePtr source = Open(test::FixturePath(QString::fromLatin1(name)));
        ASSERT_TRUE(source);
        for (int page = 0; page < source->GetPageCount(); ++page) {
            const PageRecord info = source->GetPageInfo(page, true, true);
            ASSERT_TRUE(info.annotations) << page;
            EXPECT_EQ(info.annotations->Metadata("loop"), "followed once");
            // Finding the value above does not show whether it was read twice, so the entries are
            // counted. An expression such as (metadata (loop "followed once")) matches: its second
            // item is a list that begins with the symbol loop.
            const auto loops =
                std::count_if(info.annotations->expressions.begin(),
                              info.annotations->expressions.end(), [](const SExpr& e) {
                                  return e.Head() == "metadata" && e.At(1)->At(0)->IsSymbol("loop");
                              });
            EXPECT_EQ(loops, 1);
            EXPECT_TRUE(source->GetPage(page, nullptr));
        }
    }
}

// The library gets the rest of a bundle only after it has read the directory: the pages past the
// first megabyte come in afterwards and decode, with their text and annotations answered.
TEST_F(DjVuSourceTest, PagesPastTheFirstMegabyteOfABundleArriveAfterItsDirectory)
{
    const QString path = test::FixturePath(QStringLiteral("big-bundle.djvu"));
    // The last page starts past the first megabyte.
    ASSERT_GT(QFileInfo(path).size(), (qint64(1) << 20) + 400000);

    SourcePtr source = Open(path);
    ASSERT_TRUE(source);
    ASSERT_EQ(source->GetPageCount(), 5);
    // The last page is requested before the first, so nothing decoded earlier can have brought its
    // data in.
    const std::shared_ptr<DecodedPage> last = source->GetPage(4, nullptr);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Width(), 4000);
    const PageRecord record = source->GetPageInfo(4, true, true);
    // A width of 4000 also shows that the record is not the 100 by 100 fallback.
    EXPECT_EQ(record.width, 4000);
    EXPECT_FALSE(record.hasText);
    EXPECT_TRUE(source->GetPage(0, nullptr));
}

TEST_F(DjVuSourceTest, DecodedPageFacts)
{
    struct Case
    {
        const char* name;
        int width, height, dpi, orientation;
        DecodedPage::Type type;
    };
    // The sizes are those of the decoded image before rotation, one row for each page type and one
    // for a turned page.
    const Case cases[] = {
        {"bilevel.djvu", 850, 1100, 100, 0, DecodedPage::Type::Bitonal},
        {"photo.djvu", 400, 300, 100, 0, DecodedPage::Type::Photo},
        {"compound.djvu", 600, 800, 150, 0, DecodedPage::Type::Compound},
        // Unrotated size; the record has the size after the page's own orientation.
        {"rotated.djvu", 600, 400, 100, 1, DecodedPage::Type::Bitonal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SourcePtr source = Open(test::FixturePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(source);
        const std::shared_ptr<DecodedPage> page = source->GetPage(0, nullptr);
        ASSERT_TRUE(page);
        EXPECT_NE(page->Handle(), nullptr);
        EXPECT_EQ(page->Width(), c.width);
        EXPECT_EQ(page->Height(), c.height);
        EXPECT_EQ(page->Resolution(), c.dpi);
        EXPECT_EQ(page->Orientation(), c.orientation);
        EXPECT_EQ(page->GetType(), c.type);
        EXPECT_NEAR(page->Gamma(), 2.2, 1e-9);
        const PageRecord info = source->GetPageInfo(0, false, false);
        // An odd orientation is a quarter turn one way or the other and swaps the sides: the
        // rotated page decodes as 600 by 400, and its record says 400 by 600.
        const bool odd = c.orientation % 2 != 0;
        EXPECT_EQ(info.width, odd ? c.height : c.width);
        EXPECT_EQ(info.height, odd ? c.width : c.height);
    }
}

TEST_F(DjVuSourceTest, DecodingFillsTheRecordLikeReadingIt)
{
    // A fresh source whose first look at page 0 is a decode, against one that reads it.
    const QString decoded = Temp(QStringLiteral("decoded.djvu"));
    // The copy has a path of its own. Opening one path twice would return the same source, and the
    // record would be compared with itself.
    ASSERT_TRUE(QFile::copy(test::FixturePath(QStringLiteral("rotated.djvu")), decoded));
    SourcePtr a = Open(decoded);
    SourcePtr b = Open(test::FixturePath(QStringLiteral("rotated.djvu")));
    ASSERT_TRUE(a && b);
    // The decode comes first so that the page facts compared below can come from the image.
    ASSERT_TRUE(a->GetPage(0, nullptr));
    const PageRecord fromImage = a->GetPageInfo(0, false, true);
    const PageRecord fromFile = b->GetPageInfo(0, false, true);
    EXPECT_EQ(fromImage.width, fromFile.width);
    EXPECT_EQ(fromImage.height, fromFile.height);
    EXPECT_EQ(fromImage.orientation, fromFile.orientation);
    EXPECT_EQ(fromImage.dpi, fromFile.dpi);
    EXPECT_EQ(fromImage.hasText, fromFile.hasText);
    // Stops the test before the first link is indexed if there is none.
    ASSERT_EQ(fromImage.links.size(), 1u);
    EXPECT_EQ(fromImage.links[0].bounds, fromFile.links[0].bounds);
}

TEST_F(DjVuSourceTest, LinkOfARotatedPageCoversTheTextUnderIt)
{
    // Links and text zones are both in the coordinates of the unrotated page.
    SourcePtr source = Open(test::FixturePath(QStringLiteral("rotated.djvu")));
    ASSERT_TRUE(source);
    const PageRecord info = source->GetPageInfo(0, true, true);
    // Without a rotation the two coordinate systems would be the same and the comparison below
    // would prove nothing.
    ASSERT_EQ(info.orientation, 1);
    ASSERT_TRUE(info.text);
    ASSERT_EQ(info.links.size(), 1u);
    // The first zone directly under the page is the title that the link was placed on.
    const TextZone& title = info.text->page.children.at(0);
    EXPECT_EQ(info.links[0].bounds, title.rect);
    // The link area is a single rectangle, equal to its bounds.
    EXPECT_EQ(info.links[0].rects, std::vector<Rect>{title.rect});
}

TEST_F(DjVuSourceTest, CacheOwnersKeepTheImage)
{
    SourcePtr source = Open(test::FixturePath(QStringLiteral("book.djvu")));
    ASSERT_TRUE(source);
    CountingObserver owner;
    CountingObserver other;

    // Without an owner nothing is kept: each request decodes anew.
    const std::shared_ptr<DecodedPage> loose = source->GetPage(1, nullptr);
    ASSERT_TRUE(loose);
    // The first image is still held here, so a different address really means a second image and
    // not reused memory.
    EXPECT_NE(source->GetPage(1, nullptr), loose);

    // The owner is registered by the request that decodes the page, since nothing is cached at
    // this point.
    const std::shared_ptr<DecodedPage> kept = source->GetPage(1, &owner);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(source->HoldsDecodedPage(1, &owner));
    // A request answered from the cache does not become an owner.
    EXPECT_EQ(source->GetPage(1, &other), kept);
    // Any caller gets the cached image while someone holds it, with or without an owner of its
    // own.
    EXPECT_EQ(source->GetPage(1, nullptr), kept);
    EXPECT_FALSE(source->HoldsDecodedPage(1, &other));
    EXPECT_FALSE(source->HoldsDecodedPage(2, &owner));

    // Only the registered owner can end the hold, so an observer that was merely served from the
    // cache cannot take the image from others.
    source->DropPageHold(1, &other); // not an owner: no effect
    EXPECT_TRUE(source->HoldsDecodedPage(1, &owner));
    source->DropPageHold(1, &owner);
    EXPECT_FALSE(source->HoldsDecodedPage(1, &owner));
    // The local handle still keeps the old image alive, but the source no longer does and decodes
    // a new one.
    EXPECT_NE(source->GetPage(1, nullptr), kept);
}

TEST_F(DjVuSourceTest, TwoThreadsAskingAtOnceShareOneDecode)
{
    // Decoding this page takes long enough that the second request finds the first one busy.
    SourcePtr source = Open(test::FixturePath(QStringLiteral("large.djvu")));
    ASSERT_TRUE(source);
    // Each thread writes only its own slot and the slots are read after the join, so they need no
    // lock.
    std::shared_ptr<DecodedPage> results[2];
    std::latch start(2);
    std::thread threads[2];
    for (int i = 0; i < 2; ++i) {
        threads[i] = std::thread([&, i] {
            // The two requests come from threads of different priority, and the single decode has
            // to serve both whichever of them starts it.
            if (i == 0)
                SetCurrentThreadPriority(ThreadPriority::BelowNormal());
            start.arrive_and_wait();
            results[i] = source->GetPage(0, nullptr);
        });
    }
    for (std::thread& t : threads)
        t.join();
    ASSERT_TRUE(results[0]);
    // Equal pointers prove that one image was shared, as two decodes would give two objects.
    EXPECT_EQ(results[0], results[1]);
    // Nobody declared an interest, so nothing stays cached.
    EXPECT_NE(source->GetPage(0, nullptr), results[0]);
}

TEST_F(DjVuSourceTest, ComponentNames)
{
    // The bundled and the indirect form have the same component names and must give the same
    // answers.
    for (const char* name : {"book.djvu", "book-indirect/index.djvu"}) {
        SCOPED_TRACE(name);
        SourcePtr source = Open(test::FixturePath(QString::fromLatin1(name)));
        ASSERT_TRUE(source);
        // Names lead to page indexes from zero: book-p3.djvu is index 2. Anything that names no
        // page gives -1.
        EXPECT_EQ(source->PageFromId("book-p3.djvu"), 2);
        EXPECT_EQ(source->PageFromId("book-p1.djvu"), 0);
        EXPECT_EQ(source->PageFromId("book-p9.djvu"), -1);
        EXPECT_EQ(source->PageFromId("3"), -1); // a bare number is not a name
        EXPECT_EQ(source->PageFromId(""), -1);
        EXPECT_EQ(source->PageFileName(4), QStringLiteral("book-p5.djvu"));
    }
    SourcePtr shared = Open(test::FixturePath(QStringLiteral("shared.djvu")));
    ASSERT_TRUE(shared);
    // Being listed in the directory is not enough; only components that are pages have an index.
    EXPECT_EQ(shared->PageFromId("shared_anno.iff"), -1); // a component, but not a page

    SourcePtr single = Open(test::FixturePath(QStringLiteral("bilevel.djvu")));
    ASSERT_TRUE(single);
    // A single-page file has no component directory to search, yet asking for its page name falls
    // back to the name of the file.
    EXPECT_EQ(single->PageFromId("bilevel.djvu"), -1);
    EXPECT_EQ(single->PageFileName(0), QStringLiteral("bilevel.djvu"));

    const QString ru = test::RealDocumentPath(QStringLiteral("djvulibre-book-ru.djvu"));
    // This book is optional. Without it the checks above still count, so the test is not reported
    // as skipped.
    if (!ru.isEmpty()) {
        SourcePtr book = Open(ru);
        ASSERT_TRUE(book);
        EXPECT_EQ(book->PageFromId("nb0005.djvu"), 4);
        EXPECT_EQ(book->PageFromId("pdf page 0007"), 6); // by title
        // Index 47 has a name with an unrelated number, so names have to come from the directory
        // and cannot be built from the index.
        EXPECT_EQ(book->PageFileName(47), QStringLiteral("nb20032.djvu"));
    }
}

TEST_F(DjVuSourceTest, Outline)
{
    SourcePtr book = Open(test::FixturePath(QStringLiteral("book.djvu")));
    ASSERT_TRUE(book);
    const auto outline = book->GetOutline();
    ASSERT_EQ(outline->size(), 2u);
    EXPECT_EQ((*outline)[0].title, "Part one");
    EXPECT_EQ((*outline)[0].children.at(1).url, "#book-p3.djvu");
    // Counts all levels: two top items and three below them.
    EXPECT_EQ(CountOutlineItems(*outline), 5);
    EXPECT_EQ(book->GetOutline(), outline); // read once
    SourcePtr single = Open(test::FixturePath(QStringLiteral("bilevel.djvu")));
    ASSERT_TRUE(single);
    // A document without an outline gives an empty list and not a null pointer, so callers can
    // dereference the result.
    EXPECT_TRUE(single->GetOutline()->empty());
}

TEST_F(DjVuSourceTest, SaveCopyWritesOneBundledFile)
{
    // A bundled document is written as it is.
    const QString bundle = test::FixturePath(QStringLiteral("book.djvu"));
    SourcePtr book = Open(bundle);
    ASSERT_TRUE(book);
    ASSERT_TRUE(book->SaveCopy(Temp(QStringLiteral("book-copy.djvu"))));
    // The comparison is byte for byte, so the copy may not be rebuilt or reordered.
    EXPECT_EQ(ReadFile(Temp(QStringLiteral("book-copy.djvu"))), ReadFile(bundle));

    // An indirect one and a single page become bundles.
    const std::pair<const char*, int> others[] = {{"book-indirect/index.djvu", 5},
                                                  {"bilevel.djvu", 1}};
    // The number beside each name is the page count the saved bundle must have.
    for (const auto& [name, pages] : others) {
        SCOPED_TRACE(name);
        SourcePtr source = Open(test::FixturePath(QString::fromLatin1(name)));
        ASSERT_TRUE(source);
        // The targets become index-saved.djvu and bilevel-saved.djvu, as baseName drops both
        // folder and extension.
        const QString target =
            Temp(QFileInfo(QString::fromLatin1(name)).baseName() + QStringLiteral("-saved.djvu"));
        ASSERT_TRUE(source->SaveCopy(target));
        // A DjVu file starts with a four-byte magic, the FORM tag and a four-byte length, so the
        // form type is at offset 12. DJVM marks a multi-page container, which even the single page
        // has become.
        EXPECT_EQ(ReadFile(target).mid(12, 4), QByteArray("DJVM"));
        SourcePtr saved = Open(target);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->GetPageCount(), pages);
        // The last page is compared because it would be the first to suffer from a bundle cut
        // short or given wrong offsets.
        EXPECT_EQ(saved->GetPageInfo(pages - 1, true, false).text->text,
                  source->GetPageInfo(pages - 1, true, false).text->text);
    }

    // Its own file, a missing component and an unwritable place fail and leave files as they were.
    const QString own = Temp(QStringLiteral("own.djvu"));
    // The source is pointed at a temporary copy, so a failure of this check could not damage the
    // shared test file.
    ASSERT_TRUE(QFile::copy(bundle, own));
    SourcePtr ownSource = Open(own);
    ASSERT_TRUE(ownSource);
    EXPECT_FALSE(ownSource->SaveCopy(own));
    // The refusal has to come before the target is opened for writing, or the document would
    // already be truncated.
    EXPECT_EQ(ReadFile(own), ReadFile(bundle));
    SourcePtr broken = Open(test::FixturePath(QStringLiteral("bad-component/index.djvu")));
    ASSERT_TRUE(broken);
    // The document opens despite its bad component, and the fault shows only when all the
    // components have to be gathered for the copy.
    EXPECT_FALSE(broken->SaveCopy(Temp(QStringLiteral("broken.djvu"))));
    EXPECT_FALSE(QFile::exists(Temp(QStringLiteral("broken.djvu"))));
    EXPECT_FALSE(book->SaveCopy(Temp(QStringLiteral("no-such-folder/copy.djvu"))));
    // Looks for any listed file with this word in its name, so a partial copy under a longer name
    // would be found as well.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).filter(QStringLiteral("broken")).size(), 0);
}

} // namespace
