// SPDX-License-Identifier: GPL-3.0-or-later
// The program's edit field: lengths with a unit, digits only, or a scale in percent.
#pragma once

#include <QLineEdit>
#include <cstdint>
#include <optional>

/// A line edit in one of three modes. A measurement edit shows a length (stored in
/// millimetres) in its unit with the unit's abbreviation from string 276 and switches its unit
/// to one the user types after the number; a digits edit takes only digits; a scale edit takes
/// digits, the locale's decimal separator and "%". Every mode selects its whole text when it
/// gets the keyboard focus. Main thread.
class CMyEdit : public QLineEdit
{
    Q_OBJECT

public:
    enum class Mode
    {
        Measurement,
        Digits,
        Scale,
    };
    /// The measurement units, as the "units" setting numbers them.
    enum Unit
    {
        Centimetres = 0,
        Millimetres = 1,
        Inches = 2,
    };

    explicit CMyEdit(Mode mode, QWidget* parent = nullptr);

    Mode GetMode() const { return m_mode; }
    /// Whether text holds only characters the mode accepts (the empty text does).
    static bool IsAcceptedText(Mode mode, const QString& text);

    // Measurement mode.

    /// The unit a number without (a known) abbreviation is read in, and the edit's unit until
    /// the user types another: the "units" setting (0 cm, 1 mm, 2 in).
    void SetDefaultUnit(int unit);
    int GetUnit() const { return m_unit; }
    /// Shows millimetres in the edit's unit, rounded to 0.01, with a space and the abbreviation.
    void SetLength(double millimetres);
    /// The text as millimetres. The leading number (0 without one) is in the unit whose
    /// abbreviation, in the current language or the built-in one, follows it (the edit then
    /// takes that unit), otherwise in the default unit.
    double GetLength();

    // Digits mode.

    /// Shows number.
    void SetNumber(std::uint32_t number);
    /// The text as an unsigned 32-bit number; none when it is empty or too large.
    std::optional<std::uint32_t> GetNumber() const;

    // Scale mode.

    /// Shows percent followed by "%".
    void SetScale(double percent);
    /// The leading number of the text; 100 when there is none.
    double GetScale() const;

    /// Abbreviation of unit in the current language's string 276 (the built-in one where the
    /// language lacks it).
    static QString UnitAbbreviation(int unit);
    /// Millimetres in unit.
    static double FromMillimetres(double millimetres, int unit);

protected:
    // The keyboard focus arrives (also forwarded by a spinner that holds the edit): the whole
    // text is selected, after the click that brought the focus when a mouse did.
    void focusInEvent(QFocusEvent* event) override;
    // Leaving a measurement edit re-reads and re-shows its length.
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Mode m_mode;
    int m_defaultUnit = Centimetres;
    int m_unit = Centimetres;
    bool m_selectAfterClick = false;
};
