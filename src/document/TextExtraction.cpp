// SPDX-License-Identifier: GPL-3.0-or-later
// Joining page texts, with the repeated fragment after a hyphenated line break removed.
#include "TextExtraction.h"

#include "DjVuSource.h"
#include "TextEncoding.h"

#include <QSaveFile>

namespace {

// The longest word fragment before a hyphen that is looked for again after the break.
constexpr qsizetype kMaxFragment = 49;

// Counts every control character as blank, so the separators listed in IsLineBreak end a word
// fragment too; a no-break space (0xA0) does not.
bool IsBlank(QChar c)
{
    return c.unicode() <= 32;
}

bool IsLineBreak(QChar c)
{
    switch (c.unicode()) {
    case '\n':
    case '\r':
    case 0x0B: // column separator
    case 0x1D: // region separator
    case 0x03:
        return true;
    default:
        return false;
    }
}

} // namespace

void AppendPageText(QString& text, std::string_view page, qsizetype& examined)
{
    QString piece = UTF8ToWide(page);
    // Converted before it is appended, so line ends of earlier pages are not expanded a second
    // time.
    piece.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    text += piece;

    qsizetype from = examined;
    for (;;) {
        const qsizetype hyphen = text.indexOf(QLatin1Char('-'), from);
        if (hyphen < 0) {
            examined = text.size();
            return;
        }
        qsizetype fragmentStart = hyphen;
        while (fragmentStart > 0 && hyphen - fragmentStart < kMaxFragment &&
               !IsBlank(text[fragmentStart - 1]))
            --fragmentStart;
        const qsizetype fragmentLength = hyphen - fragmentStart;

        // With "exam-\r\nexample" the fragment is "exam" and next stops at the "e" after the
        // break; the four characters there match and go, leaving "exam-\r\nple".
        qsizetype next = hyphen + 1;
        bool lineBreak = false;
        while (next < text.size() && IsBlank(text[next]))
            lineBreak = IsLineBreak(text[next++]) || lineBreak;
        // What follows the hyphen is not all there yet: the next page decides.
        const bool decided = next < text.size() && (!lineBreak || fragmentLength == 0);
        if (!decided && next + fragmentLength > text.size()) {
            // Keeps the hyphen itself as the restart point, so the next call measures its fragment
            // and the blanks after it afresh.
            examined = hyphen;
            return;
        }
        // Both slices are in range: the check above has returned if fewer than fragmentLength
        // characters follow next.
        if (!decided && QStringView(text).sliced(next, fragmentLength) ==
                            QStringView(text).sliced(fragmentStart, fragmentLength))
            text.remove(next, fragmentLength);
        from = hyphen + 1;
    }
}

QString GetPagesText(DjVuSource& source, int first, int last, int limit)
{
    QString text;
    qsizetype examined = 0;
    for (int page = first; page < last; ++page) {
        AppendPageText(text, source.GetPageString(page), examined);
        // Tested after a whole page is joined, so the result can exceed limit, and a limit of 0
        // still reads the first page.
        if (limit >= 0 && text.size() >= limit)
            break;
    }
    return text;
}

bool SaveTextFile(const QString& path, const QString& text)
{
    const QByteArray bytes = WideToSystem(text);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as failure; cancelling drops the temporary file, so path keeps its old
    // content.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
