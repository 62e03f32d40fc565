// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the message boxes and dialogs a test brings up.
#include "ModalWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

namespace test {

// Polls for the active modal window with a timer, because a modal exec() runs an event loop of its
// own in which the timer still fires; each tick handles at most one window.
ModalWatcher::ModalWatcher(QMessageBox::StandardButton answer) : m_answer(answer)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::Poll);
    m_timer.start(10);
}

void ModalWatcher::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // Recorded before the click, which ends the box and may let its owner destroy it.
        m_boxes.push_back({box->text(), box->icon(), box->standardButtons(), box->textFormat()});
        QAbstractButton* button = box->button(m_answer);
        if (!button)
            button = box->buttons().value(0);
        button->click();
        return;
    }
    if (onDialog)
        onDialog(modal);
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
}

} // namespace test
