// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the language tests.
#include "LanguageTestSupport.h"

#include "LanguageModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QXmlStreamWriter>

namespace test {

namespace {

// Makes language modules for the tests by writing a Qt TS source and having lrelease compile it,
// and gives paths fixed at build time. Each message is written inside a context element that the
// caller has opened, with the lookup key in place of a source text.
void WriteMessage(QXmlStreamWriter& xml, const QString& key, const QString& translation)
{
    xml.writeStartElement(QStringLiteral("message"));
    xml.writeTextElement(QStringLiteral("source"), key);
    xml.writeTextElement(QStringLiteral("translation"), translation);
    xml.writeEndElement();
}

} // namespace

// The folder must exist already. The TS source stays there beside the module, under the same base
// name: Folioscope_de.qm comes from Folioscope_de.ts.
bool MakeLanguageModule(const QString& folder, const QString& fileName, const ModuleInfo& info,
                        const std::vector<ModuleMessage>& messages)
{
    const QString source =
        QDir(folder).filePath(QFileInfo(fileName).completeBaseName() + QStringLiteral(".ts"));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("TS"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    std::vector<ModuleMessage> all;
    const char* infoContext = LanguageModule::kInfoContext;
    // An absent value writes no message, while an empty string writes an empty one, so tests can
    // tell a missing field from a blank one.
    if (info.id)
        all.push_back({infoContext, QStringLiteral("id"), *info.id});
    if (info.version)
        all.push_back({infoContext, QStringLiteral("version"), *info.version});
    if (info.name)
        all.push_back({infoContext, QStringLiteral("name"), *info.name});
    all.insert(all.end(), messages.begin(), messages.end());
    for (const ModuleMessage& message : all) {
        xml.writeStartElement(QStringLiteral("context"));
        xml.writeTextElement(QStringLiteral("name"), QString::fromLatin1(message.context));
        WriteMessage(xml, message.key, message.translation);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // Closing flushes the text to disk; lrelease is another process and would otherwise read an
    // incomplete file.
    file.close();

    QProcess lrelease;
    lrelease.start(QStringLiteral(FOLIOSCOPE_LRELEASE),
                   {QStringLiteral("-silent"), source, QStringLiteral("-qm"),
                    QDir(folder).filePath(fileName)});
    // waitForFinished is false when lrelease cannot start or takes too long. The exit code means
    // something only after a normal exit, so that is checked first.
    return lrelease.waitForFinished() && lrelease.exitStatus() == QProcess::NormalExit &&
           lrelease.exitCode() == 0;
}

// The folder is the one holding the built executable.
QString BuiltLanguageModulesFolder()
{
    return QFileInfo(QStringLiteral(FOLIOSCOPE_EXECUTABLE)).absolutePath();
}

QString EnglishTranslationSource()
{
    // The macro has to be a string literal, as the compiler joins it with the path that follows.
    return QStringLiteral(FOLIOSCOPE_SOURCE_DIR "/translations/Folioscope_en.ts");
}

} // namespace test
