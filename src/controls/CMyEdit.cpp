// SPDX-License-Identifier: GPL-3.0-or-later
// The program's edit field.
#include "CMyEdit.h"

#include "FormatNumber.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QFocusEvent>
#include <QLocale>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

/// Units per inch, in unit order.
constexpr double kPerInch[] = {2.54, 25.4, 1.0};

// Keeps a unit within the indices of kPerInch: -1 becomes 0 and 7 becomes 2.
int ValidUnit(int unit)
{
    return std::clamp(unit, 0, 2);
}

// Rounds halves away from zero: 8.2677 becomes 826.77, then 827, then 8.27.
double RoundToHundredths(double value)
{
    return std::round(value * 100.0) / 100.0;
}

/// Keeps out of the edit every character its mode does not accept.
class ModeValidator : public QValidator
{
public:
    ModeValidator(CMyEdit::Mode mode, QObject* parent) : QValidator(parent), m_mode(mode) {}
    State validate(QString& input, int&) const override
    {
        // Invalid, unlike Intermediate, makes QLineEdit refuse the change at once, so a rejected
        // character does not appear.
        return CMyEdit::IsAcceptedText(m_mode, input) ? Acceptable : Invalid;
    }

private:
    CMyEdit::Mode m_mode;
};

// Empty parts are kept, so a name's position in the list remains its unit number.
QStringList Abbreviations(const QString& list)
{
    return list.split(QLatin1Char(','));
}

} // namespace

CMyEdit::CMyEdit(Mode mode, QWidget* parent) : QLineEdit(parent), m_mode(mode)
{
    // A length may carry any unit text, which GetLength interprets later, so this mode gets no
    // validator.
    if (mode != Mode::Measurement)
        setValidator(new ModeValidator(mode, this));
}

bool CMyEdit::IsAcceptedText(Mode mode, const QString& text)
{
    if (mode == Mode::Measurement)
        return true;
    const QString point = QLocale::system().decimalPoint();
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        // Characters are checked one by one, not their order or number.
        if (mode == Mode::Scale && (c == QLatin1Char('%') || point.contains(c)))
            continue;
        return false;
    }
    return true;
}

void CMyEdit::SetDefaultUnit(int unit)
{
    // Also drops a unit the user typed earlier. The text shown stays as it is until the next
    // SetLength.
    m_defaultUnit = ValidUnit(unit);
    m_unit = m_defaultUnit;
}

QString CMyEdit::UnitAbbreviation(int unit)
{
    const int u = ValidUnit(unit);
    QStringList names = Abbreviations(LoadString(IDS_UNIT_ABBREVIATIONS));
    // A list that is too short for the unit is replaced as a whole by the built-in one. If that is
    // too short as well, the result is an empty string.
    if (u >= names.size())
        names = Abbreviations(BuiltinString(IDS_UNIT_ABBREVIATIONS).value_or(QString()));
    return u < names.size() ? names[u] : QString();
}

double CMyEdit::FromMillimetres(double millimetres, int unit)
{
    // Goes through inches: 210 mm is 8.2677 in, times 2.54 gives 21 cm.
    return millimetres / 25.4 * kPerInch[ValidUnit(unit)];
}

void CMyEdit::SetLength(double millimetres)
{
    setText(FormatNumber(RoundToHundredths(FromMillimetres(millimetres, m_unit))) +
            QLatin1Char(' ') + UnitAbbreviation(m_unit));
}

// Not const, because a recognised abbreviation also changes m_unit, the unit SetLength shows next.
double CMyEdit::GetLength()
{
    const QString value = text();
    const LeadingNumber number = ParseLeadingNumber(value);
    const QString rest = value.mid(number.consumed).trimmed();
    // Starts from the default unit, not from m_unit: a bare "5" with centimetres as the default is
    // 50 mm, whatever unit was typed before, and m_unit is left alone.
    int unit = m_defaultUnit;
    const QStringList current = Abbreviations(LoadString(IDS_UNIT_ABBREVIATIONS));
    const QStringList builtin =
        Abbreviations(BuiltinString(IDS_UNIT_ABBREVIATIONS).value_or(QString()));
    for (int u = 0; u < 3; ++u) {
        const bool matches =
            (u < current.size() && rest.compare(current[u], Qt::CaseInsensitive) == 0) ||
            (u < builtin.size() && rest.compare(builtin[u], Qt::CaseInsensitive) == 0);
        // Without the check for an empty rest, a bare number would match an empty name in either
        // list and change the unit.
        if (matches && !rest.isEmpty()) {
            unit = u;
            m_unit = u;
            break;
        }
    }
    // Reverses FromMillimetres: "2 in" gives 2 / 1.0 * 25.4 = 50.8 mm.
    return number.value.value_or(0.0) / kPerInch[unit] * 25.4;
}

void CMyEdit::SetNumber(std::uint32_t number)
{
    setText(QString::number(number));
}

std::optional<std::uint32_t> CMyEdit::GetNumber() const
{
    bool ok = false;
    // Parsed in 64 bits, so 4294967296 is read correctly and then turned down by the range check.
    // Longer numbers that overflow 64 bits clear ok.
    const qulonglong number = text().toULongLong(&ok);
    if (!ok || number > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

void CMyEdit::SetScale(double percent)
{
    setText(FormatNumber(percent) + QLatin1Char('%'));
}

double CMyEdit::GetScale() const
{
    return ParseLeadingNumber(text()).value.value_or(100.0);
}

void CMyEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The press that brought the focus would put the cursor where it hit: select after it.
    if (event->reason() == Qt::MouseFocusReason)
        m_selectAfterClick = true;
    else
        selectAll();
}

void CMyEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A drag that selected part of the text keeps its selection.
    if (m_selectAfterClick && !hasSelectedText())
        selectAll();
    // Cleared on every release, so only the click that brought the focus selects everything and
    // later clicks just place the cursor.
    m_selectAfterClick = false;
}

void CMyEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The focus can leave before the button is released, and a flag left set would make a later
    // click select the text.
    m_selectAfterClick = false;
    // GetLength runs first and may switch m_unit, so SetLength writes the text in the unit just
    // typed.
    if (m_mode == Mode::Measurement)
        SetLength(GetLength());
}
