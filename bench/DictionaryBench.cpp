// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the dictionaries on a dictionary of 20,000 head-word ranges (1,000 groups of 19
// sub-ranges; made with djvused set-ant on a copy of the test book, kept in the working folder
// as dictionary-20000.djvu, with a character map of 24 replacements): loading the page index
// pane (parsing, normalising, sorting, filling and laying out the tree), one keystroke in its
// look-up box (normalising, finding the range, selecting and scrolling to it), and the start-up
// scan of a folder of 20 such dictionaries whose texts are cached in the settings store (the
// write times compared, the titles and languages read and parsed, the names chosen; the page
// indexes stay in the store). Run from the build folder: bench/DictionaryBench.
//
// Aims: load ≤ 300 ms, one keystroke ≤ 1 ms, scan of 20 cached dictionaries ≤ 20 ms.
// Measured on the 15-core development machine, release build, Qt 6.4.2, under a load average of
// 30 to 65 from other builds (processor time; wall clock up to twice that under the heaviest
// load): load 64-74 ms, one keystroke 12-19 µs, scan 0.36-0.74 ms (the store's file parsed once
// per run by Qt, as the settings' loading at start-up has done already). While the scan still
// decompressed every cached page index (about 0.9 MB of XML each) it took 33 ms.
#include "AppSettings.h"
#include "BenchMain.h"
#include "CMyComboBox.h"
#include "CPageIndexWnd.h"
#include "DictionaryList.h"
#include "DjVuLibrary.h"
#include "DjVuSource.h"
#include "SettingsFile.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kGroups = 1000;
constexpr int kRangesPerGroup = 20; // the group's own range and 19 inside it
constexpr int kDictionaries = 20;
const QString kDocument = QStringLiteral("dictionary-20000.djvu");

/// The n-th head word in alphabetical order: five letters, some of them accented.
QString Word(int n)
{
    static const QString letters = QStringLiteral("aäbcdeéfghijklmnoöpqrsßtuüvwxyz");
    QString word;
    for (int i = 0; i < 5; ++i) {
        word.prepend(letters[n % letters.size()]);
        n /= static_cast<int>(letters.size());
    }
    return word;
}

QByteArray IndexXml()
{
    QString xml = QStringLiteral("<index>");
    int n = 0;
    for (int group = 0; group < kGroups; ++group) {
        const int first = n;
        QString children;
        for (int i = 1; i < kRangesPerGroup; ++i, ++n) {
            children += QStringLiteral("<entry first=\"%1\" last=\"%2\" url=\"#%3\"/>")
                            .arg(Word(n * 3), Word(n * 3 + 2))
                            .arg(n % 5 + 1);
        }
        xml += QStringLiteral("<entry first=\"%1\" last=\"%2\" url=\"#%3\">%4</entry>")
                   .arg(Word(first * 3), Word(n * 3 - 1))
                   .arg(group % 5 + 1)
                   .arg(children);
        ++n;
    }
    return (xml + QStringLiteral("</index>")).toUtf8();
}

QByteArray MapXml()
{
    const char* const pairs[][2] = {{"ä", "a"}, {"é", "e"},  {"ö", "o"}, {"ü", "u"}, {"ß", "ss"},
                                    {"à", "a"}, {"è", "e"},  {"ì", "i"}, {"ò", "o"}, {"ù", "u"},
                                    {"â", "a"}, {"ê", "e"},  {"î", "i"}, {"ô", "o"}, {"û", "u"},
                                    {"á", "a"}, {"í", "i"},  {"ó", "o"}, {"ú", "u"}, {"ñ", "n"},
                                    {"ç", "c"}, {"æ", "ae"}, {"ø", "o"}, {"å", "a"}};
    QByteArray xml = "<map>";
    for (const auto& pair : pairs)
        xml += QByteArray("<entry from=\"") + pair[0] + "\" to=\"" + pair[1] + "\"/>";
    return xml + "</map>";
}

bool MakeDictionary()
{
    if (QFileInfo::exists(kDocument))
        return true;
    const QString book = QStringLiteral(FOLIOSCOPE_FIXTURE_DIR) + QStringLiteral("/book.djvu");
    if (!QFile::copy(book, kDocument))
        return false;
    QFile script(kDocument + QStringLiteral(".dsed"));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    const QByteArray title = "<title><string localization=\"409\" value=\"Bench dictionary\"/>"
                             "<string localization=\"804\" value=\"测试词典\"/></title>";
    const QByteArray from = "<language code=\"de\"><string localization=\"409\" "
                            "value=\"German\"/></language>";
    const QByteArray to = "<language code=\"en\"><string localization=\"409\" "
                          "value=\"English\"/></language>";
    script.write("select 1\nset-ant\n(metadata (page-index \"" + IndexXml().toBase64() +
                 "\") (char-map \"" + MapXml().toBase64() + "\") (title-localized \"" +
                 title.toBase64() + "\") (language-from \"" + from.toBase64() +
                 "\") (language-to \"" + to.toBase64() + "\"))\n.\n");
    script.close();
    std::fprintf(stderr, "making %s ...\n", qPrintable(kDocument));
    return QProcess::execute(QStringLiteral("djvused"), {QStringLiteral("-f"), script.fileName(),
                                                         QStringLiteral("-s"), kDocument}) == 0;
}

RefPtr<DjVuSource> OpenDictionary()
{
    return RefPtr<DjVuSource>::Adopt(DjVuSource::Open(QFileInfo(kDocument).absoluteFilePath()));
}

void BM_LoadIndex(benchmark::State& state)
{
    const RefPtr<DjVuSource> source = OpenDictionary();
    if (!source || !source->GetDictionaryInfo()->IsDictionary()) {
        state.SkipWithError("cannot open the dictionary");
        return;
    }
    for (auto _ : state) {
        auto pane = std::make_unique<CPageIndexWnd>();
        pane->resize(250, 900);
        pane->show();
        benchmark::DoNotOptimize(pane->LoadIndex(source.get()));
        state.PauseTiming();
        pane.reset();
        state.ResumeTiming();
    }
}

void BM_OneKeystroke(benchmark::State& state)
{
    const RefPtr<DjVuSource> source = OpenDictionary();
    auto pane = std::make_unique<CPageIndexWnd>();
    pane->resize(250, 900);
    pane->show();
    if (!source || !pane->LoadIndex(source.get())) {
        state.SkipWithError("cannot load the dictionary");
        return;
    }
    QLineEdit* edit = pane->GetLookupBox()->lineEdit();
    int n = 0;
    for (auto _ : state) {
        // A word typed but for its last letter, anywhere in the dictionary; the last letter is
        // the keystroke measured.
        state.PauseTiming();
        n = (n + 7919) % (kGroups * kRangesPerGroup * 3);
        const QString word = Word(n);
        edit->setText(word.left(4));
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, word.right(1));
        QCoreApplication::sendEvent(edit, &press);
        benchmark::DoNotOptimize(pane->GetTree()->GetSelectedItem());
    }
}

void BM_ScanCachedDictionaries(benchmark::State& state)
{
    QTemporaryDir folder;
    for (int i = 0; i < kDictionaries; ++i) {
        if (!QFile::copy(kDocument, folder.filePath(QStringLiteral("dict-%1.djvu").arg(i)))) {
            state.SkipWithError("cannot copy the dictionary");
            return;
        }
    }
    DictionaryList list;
    {
        // The first scan reads the documents and fills the cache, as the run before did.
        SettingsStore store;
        list.Scan({folder.path()}, store);
        store.SaveSettings(AppSettings(), QStringLiteral("0.5.r"), {}, list.CacheRecords());
    }
    for (auto _ : state) {
        SettingsStore store;
        list.Clear();
        list.Scan({folder.path()}, store);
        list.UpdateNames(1033);
        benchmark::DoNotOptimize(list.GetGroups().size());
    }
    if (list.GetDictionaries().size() != kDictionaries)
        state.SkipWithError("the scan missed dictionaries");
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessAsked();
    DjVuLibrary::Initialize();
    QApplication app(argc, argv);
    QTemporaryDir settings;
    SetSettingsFilePath(settings.filePath(QStringLiteral("Folioscope.conf")));
    if (!MakeDictionary()) {
        std::fprintf(stderr, "cannot make the dictionary\n");
        return 1;
    }
    benchmark::RegisterBenchmark("Dictionary/LoadIndex/20000_ranges", BM_LoadIndex)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Dictionary/OneKeystroke/20000_ranges", BM_OneKeystroke)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Dictionary/ScanCached/20_dictionaries", BM_ScanCachedDictionaries)
        ->Unit(benchmark::kMillisecond);
    return bench::RunBenchmarks(argc, argv);
}
