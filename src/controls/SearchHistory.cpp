// SPDX-License-Identifier: GPL-3.0-or-later
// The search history shared by the find dialog, the lookup box and the page index's box.
#include "SearchHistory.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

void AddSearchHistoryText(QStringList& history, QComboBox* box, const QString& text)
{
    if (text.isEmpty())
        return;
    if (box) {
        box->setCurrentIndex(-1);
        const int same = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (same >= 0)
            box->removeItem(same);
        else if (box->count() > kSearchHistorySize - 1)
            box->removeItem(box->count() - 1);
        box->insertItem(0, text);
        box->setCurrentIndex(0);
    }
    if (history.contains(text))
        history.removeAll(text);
    else
        while (history.size() > kSearchHistorySize - 1)
            history.removeLast();
    history.prepend(text);
}

void RefillFromSearchHistory(QComboBox* box, const QStringList& history)
{
    // The typed text stays as it is, with its selection or cursor.
    QLineEdit* edit = box->lineEdit();
    const QString typed = edit->text();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = edit->selectionLength();
    const int cursor = edit->cursorPosition();
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(history);
    box->setCurrentIndex(-1);
    box->setEditText(typed);
    if (selectionStart >= 0)
        edit->setSelection(selectionStart, selectionLength);
    else
        edit->setCursorPosition(cursor);
}
