// SPDX-License-Identifier: GPL-3.0-or-later
// The synthetic 1000-page book the view benchmarks run on (made by make-book.sh beside this
// file on first use, kept in the working folder as book-1000.djvu), and the event pump they
// wait with.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <functional>

namespace bench {

constexpr int kBookPages = 1000;
inline const QString kBook = QStringLiteral("book-1000.djvu");

/// Whether the book's first page has a hidden-text layer (books made before the script wrote
/// one are made again).
inline bool BookHasText()
{
    QProcess djvused;
    djvused.start(QStringLiteral("djvused"),
                  {kBook, QStringLiteral("-e"), QStringLiteral("select 1; print-pure-txt")});
    return djvused.waitForFinished(60000) && !djvused.readAllStandardOutput().trimmed().isEmpty();
}

/// Makes the book unless it is there with its text.
inline bool MakeBook()
{
    if (QFileInfo::exists(kBook) && BookHasText())
        return true;
    const QString script =
        QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/make-book.sh");
    std::fprintf(stderr, "making %s with %s ...\n", qPrintable(kBook), qPrintable(script));
    return QProcess::execute(script, {kBook, QString::number(kBookPages)}) == 0 &&
           QFileInfo::exists(kBook);
}

/// Processes events until done() holds or the timeout passes.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

} // namespace bench
