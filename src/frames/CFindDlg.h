// SPDX-License-Identifier: GPL-3.0-or-later
// The modeless find dialog.
#pragma once

#include "IFindDialog.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

/// Dialog 106, "查找": the text to find with the search history as its list, match case, find
/// next, find all, close, and the progress of find all. Owned by the main frame for the rest
/// of its life once first used; closing only hides it. A search takes the text and match case
/// from the controls, puts the text first in the search history and asks for its command
/// (ID_FIND_NEXT, ID_FIND_ALL), which the main frame routes to the active page view; the view
/// reads the dialog through IFindDialog. Closing it, and destroying it, cancel a find all in
/// progress. Main thread.
class CFindDlg : public QDialog, public IFindDialog
{
    Q_OBJECT

public:
    /// Starts with the last search of the application ("match-case" and the last search text).
    explicit CFindDlg(QWidget* parent = nullptr);
    ~CFindDlg() override;

    /// Shows the dialog (centred on its parent the first time), activates it and puts the
    /// keyboard focus into the text box.
    void ShowAndActivate();
    /// Puts the dialog's frame at position, where showing it leaves it.
    void PlaceAt(const QPoint& position);

    /// The buttons' searches: what find next (also F3 in the dialog) and find all do.
    void OnFindNext();
    void OnFindAll();

    QComboBox* GetTextBox() const { return m_textBox; }
    QCheckBox* GetMatchCaseBox() const { return m_matchCaseBox; }
    QPushButton* GetFindNextButton() const { return m_findNextButton; }
    QPushButton* GetFindAllButton() const { return m_findAllButton; }
    QPushButton* GetCloseButton() const { return m_closeButton; }
    QLabel* GetProgressLabel() const { return m_progressLabel; }

    QString GetFindText() const override { return m_findText; }
    bool IsMatchCase() const override { return m_matchCase; }
    bool IsDialogVisible() const override { return isVisible(); }
    QRect GetFrameRect() const override { return frameGeometry(); }
    void SetProgressText(const QString& text) override;
    void HideDialog() override { hide(); }
    void BeginFindAll(std::function<void()> cancel) override;
    void EndFindAll() override;
    void CancelFindAll() override;

    /// Closes the dialog: the close button, Esc and the window's close box. It is hidden.
    void reject() override;

signals:
    /// A search is asked for: command goes to the active page view.
    void SearchRequested(int command);
    /// The dialog was closed.
    void Closed();

protected:
    // Shown and activated by the window system: the list follows the search history.
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    /// Takes the text and match case from the controls and puts the text into the history.
    void StartSearch();
    /// Fills the list from the search history, keeping the typed text.
    void RefillHistory();
    void UpdateButtons();

    QComboBox* m_textBox = nullptr;
    QCheckBox* m_matchCaseBox = nullptr;
    QPushButton* m_findNextButton = nullptr;
    QPushButton* m_findAllButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QLabel* m_progressLabel = nullptr;
    QString m_findText;
    bool m_matchCase = false;
    bool m_placed = false;
    std::function<void()> m_cancelFindAll; // set while a find all runs
};
