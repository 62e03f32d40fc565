// SPDX-License-Identifier: GPL-3.0-or-later
// The edit field in its three modes, and the spinner around a digits edit.
#include "CMyEdit.h"

#include "CMySpinEdit.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Replaces the field's content through key events, so every character passes the edit's own input
// filtering, which setText would bypass. The selection makes the first accepted character
// overwrite the old text.
void Type(QLineEdit& edit, const QString& text)
{
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

/// text with the locale's decimal separator in place of the point.
QString Localised(QString text)
{
    // Every point is replaced, so an expected text may hold a point only as its decimal separator.
    return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

} // namespace

TEST(CMyEdit, MeasurementsReadTheUnitTypedAfterTheNumber)
{
    struct Case
    {
        int defaultUnit;
        QString text;
        double millimetres;
        int unitAfter;
        QString shown;
    };
    // The default unit decides wherever no known unit follows the number: "2.5" under centimetres
    // is 25 mm, and "7 furlongs" under millimetres is 7 mm. Reading stops at the first character
    // that cannot continue the number, so "1/3" is 1, and a text without a number is 0. Unit names
    // match in either letter case, and spaces around the text do not count.
    const Case cases[] = {
        {CMyEdit::Centimetres, "1 in", 25.4, CMyEdit::Inches, "1 in"},
        {CMyEdit::Centimetres, "2.5", 25.0, CMyEdit::Centimetres, "2.5 cm"},
        {CMyEdit::Centimetres, "12 MM", 12.0, CMyEdit::Millimetres, "12 mm"},
        {CMyEdit::Millimetres, " 3 cm ", 30.0, CMyEdit::Centimetres, "3 cm"},
        {CMyEdit::Inches, "abc", 0.0, CMyEdit::Inches, "0 in"},
        {CMyEdit::Millimetres, "7 furlongs", 7.0, CMyEdit::Millimetres, "7 mm"},
        {CMyEdit::Millimetres, "1/3", 1.0, CMyEdit::Millimetres, "1 mm"},
        // The current language's abbreviations and the built-in ones both count.
        {CMyEdit::Millimetres, "4in", 101.6, CMyEdit::Inches, "4 in"},
    };
    for (const Case& c : cases) {
        // A fresh edit for each case, because reading a text can change the unit and would
        // otherwise affect the next one.
        CMyEdit edit(CMyEdit::Mode::Measurement);
        edit.SetDefaultUnit(c.defaultUnit);
        edit.setText(c.text);
        EXPECT_NEAR(edit.GetLength(), c.millimetres, 1e-9) << c.text.toStdString();
        EXPECT_EQ(edit.GetUnit(), c.unitAfter) << c.text.toStdString();
        edit.SetLength(edit.GetLength());
        EXPECT_EQ(edit.text(), Localised(c.shown)) << c.text.toStdString();
    }
}

// The expected texts follow from 25.4 mm to the inch: 10 / 25.4 is 0.3937, shown as 0.39, and
// 12.345 mm is 1.2345 cm, shown as 1.23.
TEST(CMyEdit, MeasurementsShowHundredthsInTheirUnit)
{
    CMyEdit edit(CMyEdit::Mode::Measurement);
    edit.SetDefaultUnit(CMyEdit::Inches);
    edit.SetLength(10.0);
    EXPECT_EQ(edit.text(), Localised("0.39 in"));
    edit.SetDefaultUnit(CMyEdit::Centimetres);
    edit.SetLength(12.345);
    EXPECT_EQ(edit.text(), Localised("1.23 cm"));
    // A language whose abbreviations differ: the shown one is the language's, and the built-in
    // ones are still understood.
    SetStringLookup([](int id) -> std::optional<QString> {
        // One string holds all the abbreviations, separated by commas, in the order centimetres,
        // millimetres, inches. That order carries the meaning: the first is shown for 10 mm as "1
        // см", and the third makes "2 дюйм" 2 * 25.4 = 50.8 mm.
        if (id == 276)
            return QStringLiteral("см,мм,дюйм");
        return std::nullopt;
    });
    edit.SetLength(10.0);
    EXPECT_EQ(edit.text(), "1 см");
    edit.setText("2 дюйм");
    EXPECT_NEAR(edit.GetLength(), 50.8, 1e-9);
    edit.setText("3 MM");
    EXPECT_NEAR(edit.GetLength(), 3.0, 1e-9);
    // The lookup is shared by the whole program, so it is removed here. Left in place, it would
    // change the abbreviations that later tests expect.
    SetStringLookup({});
}

TEST(CMyEdit, LeavingAMeasurementEditShowsItsValueAgain)
{
    QWidget window;
    auto* edit = new CMyEdit(CMyEdit::Mode::Measurement, &window);
    auto* other = new QPushButton(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    edit->SetDefaultUnit(CMyEdit::Centimetres);
    window.show();
    // Focus changes below reach the widgets only once the window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();
    Type(*edit, "1 in");
    // Moving the focus to the button makes the edit rewrite its text from the value read. The
    // typed inches must survive this, even though the default unit is centimetres.
    other->setFocus();
    EXPECT_EQ(edit->text(), "1 in");
    EXPECT_NEAR(edit->GetLength(), 25.4, 1e-9);
}

TEST(CMyEdit, DigitsAndScaleTakeOnlyTheirCharacters)
{
    CMyEdit digits(CMyEdit::Mode::Digits);
    // Unwanted characters are dropped one by one, and the digits around them still go in.
    Type(digits, "1a2-3 ");
    EXPECT_EQ(digits.text(), "123");
    EXPECT_EQ(digits.GetNumber(), 123u);
    // An empty field has no number at all, which callers must tell apart from 0.
    digits.setText("");
    EXPECT_FALSE(digits.GetNumber());
    // Eleven digits exceed the largest 32-bit value, 4294967295. The result is no number, rather
    // than one that has wrapped round.
    digits.setText("99999999999");
    EXPECT_FALSE(digits.GetNumber());
    digits.SetNumber(7);
    EXPECT_EQ(digits.text(), "7");

    CMyEdit scale(CMyEdit::Mode::Scale);
    const QString point = QLocale::system().decimalPoint();
    Type(scale, "5x0" + point + "5%");
    EXPECT_EQ(scale.text(), "50" + point + "5%");
    EXPECT_DOUBLE_EQ(scale.GetScale(), 50.5);
    // Without digits before the sign, the scale falls back to 100 instead of 0.
    scale.setText("%");
    EXPECT_DOUBLE_EQ(scale.GetScale(), 100.0);
    scale.SetScale(75);
    EXPECT_EQ(scale.text(), "75%");
}

TEST(CMyEdit, TakingTheFocusSelectsTheWholeText)
{
    QWidget window;
    auto* first = new CMyEdit(CMyEdit::Mode::Digits, &window);
    auto* second = new CMyEdit(CMyEdit::Mode::Scale, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    first->setText("12");
    second->setText("50%");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // QLineEdit by itself selects its text only for focus by Tab or shortcut, so with this reason
    // the selection has to come from CMyEdit.
    first->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(first->selectedText(), "12");
    // A click selects everything once it is over, unless it dragged over part of the text.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(3, second->height() / 2));
    EXPECT_EQ(second->selectedText(), "50%");
    // The same click again, but now the field already has the focus: it only places the cursor and
    // so clears the selection.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(3, second->height() / 2));
    EXPECT_EQ(second->selectedText(), "");
}

TEST(CMySpinEdit, StepsAndLeavingKeepTheNumberWithinItsRange)
{
    QWidget window;
    auto* spin = new CMySpinEdit(5, &window);
    auto* other = new QPushButton(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(spin);
    layout->addWidget(other);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    spin->SetNumber(4);
    // Steps stop at the bounds: 4 + 3 = 7 becomes the maximum 5, and then 5 - 9 = -4 becomes 1,
    // the lower bound.
    spin->stepBy(3);
    EXPECT_EQ(spin->GetNumber(), 5);
    spin->stepBy(-9);
    EXPECT_EQ(spin->GetNumber(), 1);
    spin->setFocus();
    // While typing, a number below the range is allowed to stand; only the "x" is refused. The
    // correction from 0 to 1 waits until the focus leaves.
    Type(*spin->GetEdit(), "0x");
    EXPECT_EQ(spin->GetEdit()->text(), "0");
    other->setFocus();
    EXPECT_EQ(spin->GetNumber(), 1);
    spin->SetMaximum(9999);
    spin->SetNumber(12000);
    // Clamp applies the same limits without any change of focus, here against the newly raised
    // maximum.
    spin->Clamp();
    EXPECT_EQ(spin->GetNumber(), 9999);
}
