// SPDX-License-Identifier: GPL-3.0-or-later
// The multi-line text field of a dialog.
#pragma once

#include <QPlainTextEdit>

/// A multi-line field of plain text in a dialog, as the platform's multi-line fields without an
/// Enter key of their own: Enter presses the dialog's default button (nothing while it is
/// disabled), Ctrl+Enter starts a new line, Tab moves the focus on. Main thread.
class CMyMultiLineEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CMyMultiLineEdit(QWidget* parent = nullptr);

    /// A height for lines of the field's font, frame and margins included.
    int HeightForLines(int lines) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
