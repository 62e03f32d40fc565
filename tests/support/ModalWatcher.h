// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the message boxes and dialogs a test brings up, so modal loops do not block it.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

namespace test {

/// While it lives, answers every modal window that comes up: a message box is recorded and
/// answered with the given button (its first button if it has not that one); any other modal
/// window is handed to onDialog, or rejected. Main thread.
class ModalWatcher : public QObject
{
public:
    struct Box
    {
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        Qt::TextFormat textFormat;
    };

    explicit ModalWatcher(QMessageBox::StandardButton answer = QMessageBox::Ok);

    const std::vector<Box>& Boxes() const { return m_boxes; }
    std::function<void(QWidget* dialog)> onDialog;

private:
    void Poll();

    QMessageBox::StandardButton m_answer;
    std::vector<Box> m_boxes;
    QTimer m_timer;
};

} // namespace test
