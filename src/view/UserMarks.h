// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the highlights and bookmarks the user makes: bookmark titles from document text
// and writing a document's record at once.
#pragma once

#include <QString>

class DjVuSource;

/// The longest bookmark title made from text, in characters (code points), before "...".
constexpr int kBookmarkTitleLength = 100;

/// A bookmark title from text (a selection or a comment): every run of characters of code 32
/// or below becomes one space, none is kept at either end, and a title longer than
/// kBookmarkTitleLength characters is cut there and followed by "...". Characters are counted
/// as code points, so a cut never falls inside one.
QString MakeBookmarkTitle(const QString& text);

/// Writes the settings record of source's document (its highlights and bookmarks among them)
/// to the settings store now, so that a later fault of the program loses none of the user's
/// own work; returns whether it was written. Nothing without settings or an application.
bool SaveDocumentRecord(const DjVuSource* source);
