// SPDX-License-Identifier: GPL-3.0-or-later
// Running djvused and reading what it prints.
#include "DjvusedReference.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace test {

namespace {

// Runs the djvused command-line tool and turns what it prints into a DjvusedDocument. One run asks
// for the size and dump of all pages, and its lines are matched to pages by their order; three
// more runs fetch text, annotations and outline. Text and annotations are then cut into blocks,
// parsed as S-expressions and stored by page number. A failed run, a wrong number of size lines or
// an unreadable block gives no document at all, not a partly filled one.
std::optional<QByteArray> RunDjvused(const QString& path, const QString& script)
{
    QProcess process;
    process.start(QStringLiteral("djvused"), {path, QStringLiteral("-e"), script});
    // The wait, of at most 60 seconds, also fails when the program could not be started, so a
    // missing djvused gives none just as a timeout, a crash or a non-zero exit code does.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// The blocks of output-txt and output-ant: "select ... # page N", "set-xxx", lines, ".".
// Calls block(page or 0 for a file that is not a page, expressions).
template <class F> bool ReadBlocks(const QByteArray& output, F block)
{
    const QList<QByteArray> lines = output.split('\n');
    static const QRegularExpression pageMarker(QStringLiteral("# page (\\d+)$"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith("select \""))
            continue;
        const QRegularExpressionMatch m = pageMarker.match(QString::fromUtf8(lines[i]));
        const int page = m.hasMatch() ? m.captured(1).toInt() : 0;
        QByteArray body;
        for (i += 2; i < lines.size() && lines[i] != "."; ++i)
            body += lines[i] + '\n';
        std::optional<std::vector<SExpr>> expressions = ReadSExprs(body.toStdString());
        if (!expressions)
            return false;
        block(page, std::move(*expressions));
    }
    return true;
}

} // namespace

std::optional<DjvusedDocument> ReadWithDjvused(const QString& path, int pageCount)
{
    DjvusedDocument document;
    document.pages.resize(static_cast<std::size_t>(pageCount));

    QString script;
    // One script for all pages means one process instead of one for each page.
    for (int page = 1; page <= pageCount; ++page)
        script += QStringLiteral("select %1; size; dump; ").arg(page);
    const std::optional<QByteArray> sizes = RunDjvused(path, script);
    if (!sizes)
        return std::nullopt;
    static const QRegularExpression sizeLine(
        QStringLiteral("^width=(\\d+) height=(\\d+)(?: rotation=(\\d+))?"));
    static const QRegularExpression infoLine(QStringLiteral("INFO \\[\\d+\\].*, (\\d+) dpi"));
    // Stands before the first page. A size line moves to the next page, and an INFO line after it
    // belongs to that page.
    int page = -1;
    for (const QByteArray& line : sizes->split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (const QRegularExpressionMatch m = sizeLine.match(text); m.hasMatch()) {
            if (++page >= pageCount)
                return std::nullopt;
            DjvusedPage& p = document.pages[static_cast<std::size_t>(page)];
            p.width = m.captured(1).toInt();
            p.height = m.captured(2).toInt();
            p.rotation = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        } else if (const QRegularExpressionMatch i = infoLine.match(text);
                   i.hasMatch() && page >= 0) {
            document.pages[static_cast<std::size_t>(page)].dpi = i.captured(1).toInt();
        }
    }
    if (page != pageCount - 1)
        return std::nullopt;

    const std::optional<QByteArray> texts = RunDjvused(path, QStringLiteral("output-txt"));
    const std::optional<QByteArray> annotations = RunDjvused(path, QStringLiteral("output-ant"));
    const std::optional<QByteArray> outline = RunDjvused(path, QStringLiteral("print-outline"));
    if (!texts || !annotations || !outline)
        return std::nullopt;
    const bool ok = ReadBlocks(*texts,
                               [&](int p, std::vector<SExpr> e) {
                                   // Block numbers count from 1 and the vector from 0. An empty
                                   // block leaves the page without text.
                                   if (p >= 1 && p <= pageCount && !e.empty())
                                       document.pages[static_cast<std::size_t>(p - 1)].text =
                                           std::move(e.front());
                               }) &&
                    ReadBlocks(*annotations, [&](int p, std::vector<SExpr> e) {
                        if (p == 0)
                            document.sharedAnnotations = std::move(e);
                        else if (p <= pageCount)
                            document.pages[static_cast<std::size_t>(p - 1)].annotations =
                                std::move(e);
                    });
    if (!ok)
        return std::nullopt;
    // An outline that does not parse is left as none and does not fail the whole read.
    if (std::optional<SExpr> e = ReadSExpr(outline->toStdString()))
        document.outline = std::move(*e);
    return document;
}

} // namespace test
