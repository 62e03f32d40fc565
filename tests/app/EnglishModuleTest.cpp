// SPDX-License-Identifier: GPL-3.0-or-later
// The English module's coverage: every built-in string, menu text and dialog text has its
// translation, made from the built-in text as it is now, with the same place holders.
#include "DialogTexts.h"
#include "LanguageModule.h"
#include "LanguageTestSupport.h"
#include "MenuTexts.h"
#include "StringTable.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

/// A built-in text and where a module keeps its translation.
struct BuiltinText
{
    // One of the LanguageModule context constants; TranslatesEveryBuiltinText compares these
    // pointers, not the characters.
    const char* context;
    // The decimal id for a string, or the PairKey of two ids for a menu or dialog text.
    QByteArray key;
    QString text;
};

// The texts come context by context: strings, menus, dialogs. The report of missing texts relies
// on this to write each context's heading once. Each key comes from the table that is then asked
// for its text, so the look-ups are dereferenced unchecked.
std::vector<BuiltinText> AllBuiltinTexts()
{
    std::vector<BuiltinText> texts;
    for (int id : BuiltinStringIds())
        texts.push_back(
            {LanguageModule::kStringsContext, QByteArray::number(id), *BuiltinString(id)});
    for (const auto& [menu, item] : BuiltinMenuTextKeys())
        texts.push_back({LanguageModule::kMenusContext, LanguageModule::PairKey(menu, item),
                         *BuiltinMenuText(menu, item)});
    for (const auto& [dialog, control] : BuiltinDialogTextKeys())
        texts.push_back({LanguageModule::kDialogsContext, LanguageModule::PairKey(dialog, control),
                         *BuiltinDialogText(dialog, control)});
    return texts;
}

QString XmlEscaped(const QString& text)
{
    QString escaped = text;
    // The ampersand goes first. Replaced last, it would also hit the entities just made, and "<"
    // would end as "&amp;lt;".
    return escaped.replace(u'&', QLatin1String("&amp;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'>', QLatin1String("&gt;"));
}

/// The message to paste into the translation source for text, to be translated there.
QString MessageToAdd(const BuiltinText& text)
{
    // The built-in text goes in twice, as the record of the original and as the text to overwrite
    // with English. Passing both values to one arg() call matters: a text that itself contains
    // "%1" is inserted as it is, while chained calls would fill that place holder too.
    return QStringLiteral(
               "    <message>\n        <source>%1</source>\n        <extracomment>%2"
               "</extracomment>\n        <translation>%2</translation>\n    </message>\n")
        .arg(QString::fromLatin1(text.key), XmlEscaped(text.text));
}

// The result is null when the module cannot be loaded, so each test checks it first.
std::unique_ptr<LanguageModule> LoadEnglish()
{
    return LanguageModule::Load(
        QDir(test::BuiltLanguageModulesFolder()).filePath(QStringLiteral("Folioscope_en.qm")));
}

/// The original text each message of the translation source was made from (its developer
/// comment), by context and key.
QHash<QString, QString> SourceOriginals()
{
    QHash<QString, QString> originals;
    QFile file(test::EnglishTranslationSource());
    // An unreadable source gives an empty table, which the test using it reports as a failure of
    // its own.
    if (!file.open(QIODevice::ReadOnly))
        return originals;
    QXmlStreamReader xml(&file);
    QString context, key;
    // The elements are walked without regard to nesting. readNextStartElement also returns false
    // at a closing tag, so only atEnd may end the loop. A context's name and a message's source
    // come before the extracomment, so both variables are current when an entry is stored.
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            key = xml.readElementText();
        else if (xml.name() == QLatin1String("extracomment"))
            originals.insert(context + u'/' + key, xml.readElementText());
    }
    return originals;
}

/// The printf and numbered place holders of text in order ("%d", "%+d", "%1.1f", "%s", "%1").
std::string PlaceHolders(const QString& text)
{
    // The "%%" alternative stands first so that "%%d" is taken as an escaped percent sign and not
    // as "%d". A number with a letter behind it, as in "%1.1f", is a printf format; a bare "%1"
    // falls to the last alternative.
    static const QRegularExpression placeHolder(
        QStringLiteral("%(?:%|[-+ #0]*[0-9]*(?:\\.[0-9]+)?[hlLqjzt]*[A-Za-z]|[0-9]+)"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeHolder.globalMatch(text))
        found.append(match.captured());
    // The order counts: "%1 of %2" gives "%1 %2", and a translation that swaps them gives "%2 %1"
    // and differs.
    return found.join(u' ').toStdString();
}

TEST(EnglishModule, DeclaresItselfForThisVersion)
{
    const std::unique_ptr<LanguageModule> english = LoadEnglish();
    ASSERT_NE(english, nullptr) << "the build makes Folioscope_en.qm beside the program";
    EXPECT_EQ(english->GetLanguageId(), 1033);
    // A module made for another version would carry a different text here than the program's
    // built-in string 262.
    EXPECT_EQ(english->GetVersion(), BuiltinString(262));
    EXPECT_EQ(english->GetName(), QStringLiteral("English"));
}

TEST(EnglishModule, TranslatesEveryBuiltinText)
{
    const std::unique_ptr<LanguageModule> english = LoadEnglish();
    ASSERT_NE(english, nullptr);
    // All gaps are gathered first and reported in one failure, with the messages ready to paste.
    QString keys, messages;
    int count = 0;
    // Null matches no context, so the first missing text writes a heading.
    const char* context = nullptr;
    for (const BuiltinText& text : AllBuiltinTexts()) {
        if (english->Find(text.context, text.key))
            continue;
        if (context != text.context) {
            context = text.context;
            keys += QStringLiteral("\n  %1:").arg(QString::fromLatin1(context));
            messages +=
                QStringLiteral("  in <context> \"%1\":\n").arg(QString::fromLatin1(context));
        }
        keys += u' ' + QString::fromLatin1(text.key);
        messages += MessageToAdd(text);
        ++count;
    }
    EXPECT_EQ(count, 0) << "translations/Folioscope_en.ts lacks " << count
                        << " texts:" << keys.toStdString()
                        << "\nPaste each message below into the context named, next to the "
                           "messages of neighbouring numbers, and put the English text in its "
                           "<translation> (the <extracomment> keeps the built-in text):\n"
                        << messages.toStdString();
}

TEST(EnglishModule, IsMadeFromTheBuiltinTextsAsTheyAreNow)
{
    const QHash<QString, QString> originals = SourceOriginals();
    ASSERT_FALSE(originals.isEmpty()) << test::EnglishTranslationSource().toStdString();
    QString changed;
    // Starts as all messages of the source; each built-in text strikes out its own, and what is
    // left belongs to no text.
    QHash<QString, QString> unused = originals;
    for (const BuiltinText& text : AllBuiltinTexts()) {
        const QString where =
            QString::fromLatin1(text.context) + u'/' + QString::fromLatin1(text.key);
        const auto original = originals.constFind(where);
        // Done before the checks below, so that a message whose text has changed is not reported
        // as unused as well.
        unused.remove(where);
        // A text without a message is passed over here, as the coverage test reports it; this also
        // keeps the end iterator from being read.
        if (original == originals.constEnd() || *original == text.text)
            continue;
        changed += QStringLiteral("  %1: was \"%2\", is \"%3\"\n").arg(where, *original, text.text);
    }
    EXPECT_TRUE(changed.isEmpty())
        << "built-in texts changed since translations/Folioscope_en.ts was made from them; "
           "translate each again and put the new built-in text in its <extracomment>:\n"
        << changed.toStdString();
    EXPECT_TRUE(unused.isEmpty()) << "translations/Folioscope_en.ts has messages of texts the "
                                     "program no longer has; remove them: "
                                  << QStringList(unused.keys()).join(u' ').toStdString();
}

TEST(EnglishModule, KeepsPlaceHoldersShortcutsAndTheDocumentExtensions)
{
    const std::unique_ptr<LanguageModule> english = LoadEnglish();
    ASSERT_NE(english, nullptr);
    for (const BuiltinText& text : AllBuiltinTexts()) {
        const std::optional<QString> translation = english->Find(text.context, text.key);
        // A missing translation is the coverage test's failure, not a second one here.
        if (!translation)
            continue;
        const std::string where = std::string(text.context) + "/" + text.key.toStdString();
        EXPECT_EQ(PlaceHolders(*translation), PlaceHolders(text.text)) << where;
        // A menu item's shortcut, after the tab, names the key that works whatever the language.
        EXPECT_EQ(translation->section(u'\t', 1), text.text.section(u'\t', 1)) << where;
    }
    // The document type's extensions decide which files are DjVu documents.
    const QString english129 = english->String(129).value_or(QString());
    // Fields count from 0, so this is the fifth of the parts separated by line breaks.
    EXPECT_EQ(english129.section(u'\n', 4, 4), BuiltinString(129)->section(u'\n', 4, 4));
    // The same number of line breaks means the same number of fields, so none was lost or added in
    // translating.
    EXPECT_EQ(english129.count(u'\n'), BuiltinString(129)->count(u'\n'));
}

} // namespace
