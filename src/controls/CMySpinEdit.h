// SPDX-License-Identifier: GPL-3.0-or-later
// A digits edit with a spinner, for numbers from 1 to a maximum.
#pragma once

#include <QAbstractSpinBox>
#include <optional>

class CMyEdit;

/// A digits-mode CMyEdit with a spinner beside it that steps the number by one. The number is
/// kept within 1 … the maximum after each step and when the edit loses the focus; a text that
/// is no number stays as it is for the owner to judge. Main thread.
class CMySpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit CMySpinEdit(int maximum, QWidget* parent = nullptr);

    CMyEdit* GetEdit() const { return m_edit; }
    void SetMaximum(int maximum);
    int GetMaximum() const { return m_maximum; }

    /// The text as an integer, none when it is not one (empty, or too large).
    std::optional<int> GetNumber() const;
    /// Shows number.
    void SetNumber(int number);
    /// Shows the number clamped to 1 … the maximum, when the text reads as one.
    void Clamp();

    void stepBy(int steps) override;
    /// Wide enough for the maximum, and for four digits at least.
    QSize sizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;
    // The spinner puts its own validator on its edit: the edit's mode decides.
    QValidator::State validate(QString& input, int& position) const override;
    // Leaving the edit clamps its number.
    void focusOutEvent(QFocusEvent* event) override;

private:
    CMyEdit* m_edit;
    int m_maximum;
};
