// SPDX-License-Identifier: GPL-3.0-or-later
// The go-to-page dialog: asks for a page number within the document.
#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class CMySpinEdit;

/// Dialog 104, "页面跳转": an edit for the 1-based page number with a spinner, and the page
/// count beside it. Numbers are clamped to 1 … page count after each spinner step, when the edit
/// loses the focus and on OK; OK with a text that is not an integer says so and keeps the
/// dialog open. Main thread.
class CGotoPageDlg : public QDialog
{
    Q_OBJECT

public:
    /// Shows currentPage (0-based) + 1 of pageCount pages.
    CGotoPageDlg(int currentPage, int pageCount, QWidget* parent = nullptr);
    ~CGotoPageDlg() override;

    /// The chosen page number, 1-based, after OK.
    int GetPageNumber() const { return m_pageNumber; }
    /// The page-number edit (with its spinner).
    CMySpinEdit* GetEdit() const { return m_edit; }

    void accept() override;

private:
    CMySpinEdit* m_edit = nullptr;
    QLabel* m_countLabel = nullptr;
    int m_pageNumber = 1;
    int m_pageCount = 1;
};
