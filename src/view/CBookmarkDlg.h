// SPDX-License-Identifier: GPL-3.0-or-later
// The bookmark dialog: edits the title of a bookmark.
#pragma once

#include <QDialog>

class CMyMultiLineEdit;
class QPlainTextEdit;

/// Dialog 112: one multi-line field (1075, "内容(&I)："), OK and cancel, with the caption the
/// caller gives. The text goes into the field when the dialog opens and is taken from it on
/// OK. Enter presses OK and Ctrl+Enter starts a new line. Main thread.
class CBookmarkDlg : public QDialog
{
    Q_OBJECT

public:
    CBookmarkDlg(const QString& caption, const QString& text, QWidget* parent = nullptr);
    ~CBookmarkDlg() override;

    /// The text: as given until OK, then as edited.
    const QString& GetText() const { return m_text; }
    QPlainTextEdit* GetEdit() const;

    void accept() override;

private:
    CMyMultiLineEdit* m_edit = nullptr;
    QString m_text;
};
