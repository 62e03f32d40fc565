// SPDX-License-Identifier: GPL-3.0-or-later
// The multi-line text field of a dialog.
#include "CMyMultiLineEdit.h"

#include <QKeyEvent>

CMyMultiLineEdit::CMyMultiLineEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

// Adds the frame and the document margin twice, for top and bottom. The margin is a real number
// and is doubled before the fraction is cut off.
int CMyMultiLineEdit::HeightForLines(int lines) const
{
    return fontMetrics().lineSpacing() * lines + 2 * frameWidth() +
           static_cast<int>(2 * document()->documentMargin());
}

void CMyMultiLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ControlModifier) {
            // Inserting at the cursor replaces a selection, as typing would.
            insertPlainText(QStringLiteral("\n"));
            event->accept();
        } else {
            // The dialog presses its default button.
            event->ignore();
        }
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
