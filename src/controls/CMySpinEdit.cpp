// SPDX-License-Identifier: GPL-3.0-or-later
// A digits edit with a spinner.
#include "CMySpinEdit.h"

#include "CMyEdit.h"

#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <limits>

// The maximum is raised to at least 1 because std::clamp, used in Clamp and stepBy with 1 as the
// lower bound, needs an upper bound that is not below it.
CMySpinEdit::CMySpinEdit(int maximum, QWidget* parent)
    : QAbstractSpinBox(parent), m_edit(new CMyEdit(CMyEdit::Mode::Digits, this)),
      m_maximum(std::max(maximum, 1))
{
    setLineEdit(m_edit);
}

void CMySpinEdit::SetMaximum(int maximum)
{
    m_maximum = std::max(maximum, 1);
    // The size hint depends on the digits of the maximum, so the layout has to ask for it again.
    updateGeometry();
}

std::optional<int> CMySpinEdit::GetNumber() const
{
    const std::optional<std::uint32_t> number = m_edit->GetNumber();
    // The edit accepts numbers up to 4294967295, and those above 2147483647 do not fit an int.
    if (!number || *number > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(*number);
}

void CMySpinEdit::SetNumber(int number)
{
    // Not limited to the range: callers that need that use Clamp afterwards.
    m_edit->setText(QString::number(number));
}

// With a maximum of 20, 0 becomes 1 and 35 becomes 20, while an empty text is left alone.
void CMySpinEdit::Clamp()
{
    if (const std::optional<int> number = GetNumber())
        SetNumber(std::clamp(*number, 1, m_maximum));
}

void CMySpinEdit::stepBy(int steps)
{
    // A step from a text that is no number starts at 0.
    const long long number = static_cast<long long>(GetNumber().value_or(0)) + steps;
    // The sum is formed in 64 bits, so a step from the largest int cannot overflow before it is
    // clamped.
    SetNumber(static_cast<int>(std::clamp<long long>(number, 1, m_maximum)));
    selectAll();
}

QSize CMySpinEdit::sizeHint() const
{
    // A maximum of 150 still gets four digits of room, 12345 gets five.
    const int digits = std::max<int>(static_cast<int>(QString::number(m_maximum).size()), 4);
    // The text, and room for the cursor after it.
    const int width = fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('0'))) + 2;
    const QSize text(width, m_edit->sizeHint().height());
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize hint = style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
    return hint.expandedTo(QAbstractSpinBox::minimumSizeHint());
}

QAbstractSpinBox::StepEnabled CMySpinEdit::stepEnabled() const
{
    // Both directions stay enabled at the ends of the range, where the clamp in stepBy keeps the
    // number inside.
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State CMySpinEdit::validate(QString& input, int&) const
{
    return CMyEdit::IsAcceptedText(m_edit->GetMode(), input) ? QValidator::Acceptable
                                                             : QValidator::Invalid;
}

void CMySpinEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    Clamp();
}
