// SPDX-License-Identifier: GPL-3.0-or-later
// Registering the program as the desktop's program for DjVu documents.
#include "FileAssociations.h"

#include "AppLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The DjVu types: the registered one first, the one the desktop detects a multi-page document
// as (a kind of the first, which a default set by the system for it alone would still beat),
// and the older name many programs still use.
const QStringList kDjVuTypes = {QStringLiteral("image/vnd.djvu"),
                                QStringLiteral("image/vnd.djvu+multipage"),
                                QStringLiteral("image/x-djvu")};

constexpr char kIconName[] = "folioscope.svg";
constexpr char kMimePackageName[] = "folioscope.xml";
constexpr char kDefaultGroup[] = "[Default Applications]";
constexpr char kRemovedGroup[] = "[Removed Associations]";

// The caches take a moment; a tool that hangs must not hold the program up for longer.
constexpr int kToolTimeoutMs = 30000;

/// A string value of a desktop entry: backslashes, line breaks, tabs and carriage returns
/// escaped, a leading space as "\s".
QString EscapeKeyFileString(const QString& text)
{
    QString escaped;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u' ' && i == 0)
            escaped += QStringLiteral("\\s");
        else
            escaped += c;
    }
    return escaped;
}

/// The desktop entry that is installed with the program, starting this very program.
QByteArray DesktopEntryFor(const QString& program)
{
    QFile installed(QStringLiteral(":/folioscope.desktop"));
    if (!installed.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(installed.readAll()).split(u'\n');
    for (QString& line : lines) {
        if (line.startsWith(QLatin1String("Exec=")))
            line = QStringLiteral("Exec=") + EscapeKeyFileString(DesktopEntryExec(program));
        else if (line.startsWith(QLatin1String("TryExec=")))
            line = QStringLiteral("TryExec=") + EscapeKeyFileString(program);
    }
    return lines.join(u'\n').toUtf8();
}

QByteArray ResourceFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class WriteResult
{
    Unchanged,
    Written,
    Failed,
};

/// Writes content to path through an atomic save, making its folder; nothing when the file
/// already holds exactly content.
WriteResult WriteIfChanged(const QString& path, const QByteArray& content)
{
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == content)
        return WriteResult::Unchanged;
    current.close();
    if (content.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return WriteResult::Failed;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        qCWarning(lcApp) << "cannot write" << path << file.errorString();
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

/// The extensions of extensions that the MIME database does not take for a DjVu document.
QStringList UnknownExtensions(const QStringList& extensions)
{
    const QMimeDatabase database;
    const QMimeType djvu = database.mimeTypeForName(kDjVuTypes.front());
    QStringList unknown;
    for (const QString& extension : extensions) {
        const QList<QMimeType> types =
            database.mimeTypesForFileName(QStringLiteral("document") + extension);
        if (!djvu.isValid() || !types.contains(djvu))
            unknown.append(extension);
    }
    return unknown;
}

QByteArray MimePackage(const QStringList& extensions)
{
    QString package =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"%1\">\n")
            .arg(kDjVuTypes.front());
    for (const QString& extension : extensions) {
        QString pattern = QLatin1Char('*') + extension;
        pattern.replace(u'&', QLatin1String("&amp;")).replace(u'"', QLatin1String("&quot;"));
        pattern.replace(u'<', QLatin1String("&lt;"));
        package += QStringLiteral("    <glob pattern=\"%1\"/>\n").arg(pattern);
    }
    package += QStringLiteral("  </mime-type>\n</mime-info>\n");
    return package.toUtf8();
}

/// Updates the user's default-program list path; a list that does not exist is made only when
/// addMissing. false when it could not be read or written.
bool UpdateMimeAppsFile(const QString& path, bool addMissing)
{
    QFile file(path);
    if (!file.exists() && !addMissing)
        return true;
    QString text;
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        text = QString::fromUtf8(file.readAll());
    }
    const QString updated =
        UpdatedMimeAppsList(text, QString::fromLatin1(kDesktopEntryName), kDjVuTypes, addMissing);
    if (updated == text && file.exists())
        return true;
    return WriteIfChanged(path, updated.toUtf8()) != WriteResult::Failed;
}

void RunCacheTool(const QString& tool, const QString& folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    // What the tools say is nothing the user could act on.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, {folder});
    if (!process.waitForFinished(kToolTimeoutMs)) {
        qCWarning(lcApp) << tool << "did not finish";
        process.kill();
        process.waitForFinished();
    }
}

/// The key of a "key=value" line, trimmed; empty for anything else.
QString LineKey(const QString& line, QString* value = nullptr)
{
    const QString trimmed = line.trimmed();
    const qsizetype equals = trimmed.indexOf(u'=');
    if (trimmed.startsWith(u'#') || equals <= 0)
        return {};
    if (value)
        *value = trimmed.mid(equals + 1).trimmed();
    return trimmed.left(equals).trimmed();
}

bool IsGroupHeader(const QString& line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(u'[') && trimmed.endsWith(u']');
}

} // namespace

AssociationRequest CurrentUserAssociationRequest(const QStringList& extensions,
                                                 const QString& fileTypeId)
{
    return {
        .programPath = QCoreApplication::applicationFilePath(),
        .extensions = extensions,
        .fileTypeId = fileTypeId,
        .dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        .configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
        .desktops =
            QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP")).split(u':', Qt::SkipEmptyParts),
    };
}

QString DesktopEntryExec(const QString& program)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    quoted.replace(u'%', QLatin1String("%%"));
    return quoted + QStringLiteral(" %f");
}

QString UpdatedMimeAppsList(const QString& text, const QString& desktopId, const QStringList& types,
                            bool addMissing)
{
    QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    // A text that ends with a line break splits into a last empty line: kept as the ending.
    const bool endsWithBreak = !lines.isEmpty() && lines.back().isEmpty();
    if (endsWithBreak)
        lines.removeLast();

    const QString defaultValue = desktopId + u';';
    QStringList seen;
    QString group;
    qsizetype defaultGroupEnd = -1; // after the last entry of the first default group
    bool inFirstDefaultGroup = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (IsGroupHeader(lines[i])) {
            group = lines[i].trimmed();
            inFirstDefaultGroup = group == QLatin1String(kDefaultGroup) && defaultGroupEnd < 0;
            if (inFirstDefaultGroup)
                defaultGroupEnd = i + 1;
            continue;
        }
        QString value;
        const QString key = LineKey(lines[i], &value);
        if (!key.isEmpty() && inFirstDefaultGroup)
            defaultGroupEnd = i + 1;
        if (key.isEmpty() || !types.contains(key))
            continue;
        QStringList programs = value.split(u';', Qt::SkipEmptyParts);
        if (group == QLatin1String(kDefaultGroup)) {
            seen.append(key);
            if (programs.value(0).trimmed() != desktopId)
                lines[i] = key + u'=' + defaultValue;
        } else if (group == QLatin1String(kRemovedGroup)) {
            const qsizetype before = programs.size();
            programs.removeIf([&](const QString& p) { return p.trimmed() == desktopId; });
            if (programs.size() == before)
                continue;
            if (programs.isEmpty()) {
                lines.removeAt(i--);
                if (defaultGroupEnd > i + 1)
                    --defaultGroupEnd;
            } else {
                lines[i] = key + u'=' + programs.join(u';') + u';';
            }
        }
    }

    if (addMissing) {
        QStringList added;
        for (const QString& type : types) {
            if (!seen.contains(type))
                added.append(type + u'=' + defaultValue);
        }
        if (!added.isEmpty() && defaultGroupEnd >= 0) {
            for (qsizetype i = 0; i < added.size(); ++i)
                lines.insert(defaultGroupEnd + i, added[i]);
        } else if (!added.isEmpty()) {
            if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
                lines.append(QString());
            lines.append(QLatin1String(kDefaultGroup));
            lines.append(added);
        }
    }
    if (lines.isEmpty())
        return {};
    return lines.join(u'\n') + u'\n';
}

bool RegisterFileAssociations(const AssociationRequest& request)
{
    if (request.fileTypeId.isEmpty())
        return true;
    const QString applications = request.dataHome + QStringLiteral("/applications");
    const WriteResult entry = WriteIfChanged(applications + u'/' + QLatin1String(kDesktopEntryName),
                                             DesktopEntryFor(request.programPath));
    if (entry == WriteResult::Failed)
        return false;
    if (WriteIfChanged(request.dataHome + QStringLiteral("/icons/hicolor/scalable/apps/") +
                           QLatin1String(kIconName),
                       ResourceFile(QStringLiteral(":/folioscope.svg"))) == WriteResult::Failed)
        return false;

    bool success = true;
    const QString mime = request.dataHome + QStringLiteral("/mime");
    const QStringList unknown = UnknownExtensions(request.extensions);
    WriteResult package = WriteResult::Unchanged;
    if (!unknown.isEmpty()) {
        package =
            WriteIfChanged(mime + QStringLiteral("/packages/") + QLatin1String(kMimePackageName),
                           MimePackage(unknown));
        success = package != WriteResult::Failed;
    }

    // A desktop's own list comes before the common one: a choice made there is replaced too.
    for (const QString& desktop : request.desktops) {
        const QString path =
            request.configHome + u'/' + desktop.toLower() + QStringLiteral("-mimeapps.list");
        success = UpdateMimeAppsFile(path, false) && success;
    }
    success =
        UpdateMimeAppsFile(request.configHome + QStringLiteral("/mimeapps.list"), true) && success;

    if (entry == WriteResult::Written)
        RunCacheTool(QStringLiteral("update-desktop-database"), applications);
    if (package == WriteResult::Written)
        RunCacheTool(QStringLiteral("update-mime-database"), mime);
    return success;
}
