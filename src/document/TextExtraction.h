// SPDX-License-Identifier: GPL-3.0-or-later
// Joining the hidden text of pages into one text, as copying and exporting hand it out.
#pragma once

#include <QString>
#include <string_view>

class DjVuSource;

/// Appends the text of one page (UTF-8, or system text when it is not valid UTF-8) to text,
/// every line feed turned into a carriage return and a line feed, and nothing between pages.
/// Then it undoes the repetition some text layers put after a hyphenated line break: for each
/// hyphen not yet examined, whose word fragment w (the characters before it back to a space or
/// control character, at most 49) is followed by a line break (line feed, carriage return,
/// vertical tab, 0x1D or 0x03 among the spaces and control characters after the hyphen) and then
/// by w once more, that repetition is deleted. A hyphen whose outcome depends on text not yet
/// appended is examined again after the next page. examined is where the examination goes on:
/// 0 for the first page, then what the previous call left in it.
void AppendPageText(QString& text, std::string_view page, qsizetype& examined);

/// The hidden text of pages [first, last) of source, joined as AppendPageText joins it; with a
/// limit of 0 or more the pages stop once the text is that long. Reads each page's stored text
/// only (no zones are built or kept), so the whole text of a long book costs no more memory
/// than itself.
QString GetPagesText(DjVuSource& source, int first, int last, int limit = -1);

/// Writes text to path as the text export writes it: in the system's encoding (UTF-8), with no
/// byte-order mark and no terminating NUL, through a temporary file beside it that replaces
/// the file only once everything is written (a failed write leaves an existing file as it
/// was). false when the file cannot be written.
bool SaveTextFile(const QString& path, const QString& text);
