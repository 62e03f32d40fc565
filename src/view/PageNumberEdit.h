// SPDX-License-Identifier: GPL-3.0-or-later
// The page-number edit of the go-to-page dialog: digits only, with a spinner.
#pragma once

#include <QAbstractSpinBox>
#include <optional>

/// An edit that accepts only digits, with a spinner that steps the number by one; the number
/// is kept within 1 … the page count after each step and when the edit loses the focus. Main
/// thread.
class PageNumberEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    PageNumberEdit(int pageCount, QWidget* parent = nullptr);

    /// The text as an integer, none when it is not one (empty, or too large).
    std::optional<int> GetNumber() const;
    /// Shows number.
    void SetNumber(int number);
    /// Shows the number clamped to 1 … the page count, when the text reads as one.
    void Clamp();

    void stepBy(int steps) override;
    /// Wide enough for the largest page number, and for four digits at least.
    QSize sizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& position) const override;
    // Leaving the edit clamps its number.
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_pageCount;
};
