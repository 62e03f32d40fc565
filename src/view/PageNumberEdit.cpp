// SPDX-License-Identifier: GPL-3.0-or-later
// The page-number edit of the go-to-page dialog.
#include "PageNumberEdit.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>

// A spin box whose number lives in the line edit's text: reading parses that text and writing
// replaces it, so there is no second value to keep in step. Typing is filtered for digits only,
// and the range 1 … m_pageCount is applied afterwards, by stepping and by leaving the edit. A page
// count below 1 is raised to 1, since std::clamp needs a lower bound no greater than the upper
// one.
PageNumberEdit::PageNumberEdit(int pageCount, QWidget* parent)
    : QAbstractSpinBox(parent), m_pageCount(std::max(pageCount, 1))
{
}

std::optional<int> PageNumberEdit::GetNumber() const
{
    bool ok = false;
    const int number = lineEdit()->text().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

void PageNumberEdit::SetNumber(int number)
{
    lineEdit()->setText(QString::number(number));
}

void PageNumberEdit::Clamp()
{
    if (const std::optional<int> number = GetNumber())
        SetNumber(std::clamp(*number, 1, m_pageCount));
}

void PageNumberEdit::stepBy(int steps)
{
    // A step from a text that is no number starts at 0.
    const long long number = static_cast<long long>(GetNumber().value_or(0)) + steps;
    // The sum is 64 bits wide, so a text near the int limit cannot overflow it; with 10 pages, 9
    // plus 5 steps is 14 and shows 10.
    SetNumber(static_cast<int>(std::clamp<long long>(number, 1, m_pageCount)));
    selectAll();
}

QSize PageNumberEdit::sizeHint() const
{
    const int digits = std::max<int>(static_cast<int>(QString::number(m_pageCount).size()), 4);
    // The text, and room for the cursor after it.
    const int width = fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('0'))) + 2;
    const QSize text(width, lineEdit()->sizeHint().height());
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize hint = style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
    return hint.expandedTo(QAbstractSpinBox::minimumSizeHint());
}

QAbstractSpinBox::StepEnabled PageNumberEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State PageNumberEdit::validate(QString& input, int&) const
{
    for (const QChar c : input) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QValidator::Invalid;
    }
    // Empty input gets here too, so the field can be cleared while typing.
    return QValidator::Acceptable;
}

void PageNumberEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    Clamp();
}
