// SPDX-License-Identifier: GPL-3.0-or-later
// The search history shared by the find dialog, the lookup box and the page index's box.
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

/// The most searched texts kept, most recent first.
constexpr int kSearchHistorySize = 15;

/// Puts a non-empty text first in the search history and in box (when given), removing an
/// equal entry or else the oldest one beyond the size, and selects it in the box.
void AddSearchHistoryText(QStringList& history, QComboBox* box, const QString& text);

/// Rebuilds box's list (an editable box's) from history, in order, keeping the text typed into it
/// with its selection or cursor, without signals of the box.
void RefillFromSearchHistory(QComboBox* box, const QStringList& history);
