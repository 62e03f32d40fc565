// SPDX-License-Identifier: GPL-3.0-or-later
// The page description as the page-information box shows it: the library's messages in English.
#pragma once

#include <QString>
#include <string>
#include <string_view>

/// Rewrites a page description (lines of messages separated by line feeds, DescribePageFile)
/// into the text of the page-information box. Each line loses a leading 0x03; a line that
/// begins with a known identifier (the first of the table that matches, "DjVuFile.JPEG_bg1_w"
/// before "DjVuFile.JPEG_bg1") becomes that message's English text filled with the values read
/// from the rest of the line (white-space separated; words longer than 999 bytes are cut), and
/// any other line stays as it is. A value that is missing or not a number of the kind asked for
/// shows as "?". Each line is appended after a line feed, except while the text is still empty
/// (so a final empty line gives a final line feed, and empty lines at the start vanish).
std::string RewritePageDescription(std::string_view description);

/// The page-information box's text of a page description (UTF-8): converted to the system's
/// encoding, rewritten, and read back from it.
QString PageInformationText(std::string_view description);
