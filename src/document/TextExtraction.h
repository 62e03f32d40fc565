// SPDX-License-Identifier: GPL-3.0-or-later
// Joining the hidden text of pages into one text, as copying and exporting hand it out.
#pragma once

#include <QString>
#include <string_view>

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
