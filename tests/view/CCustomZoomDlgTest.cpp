// SPDX-License-Identifier: GPL-3.0-or-later
// The custom-zoom dialog: what it shows, the range it accepts, and the view command that runs it.
#include "CCustomZoomDlg.h"

#include "AppSettings.h"
#include "CMyEdit.h"
#include "CommandIds.h"
#include "DisplaySettings.h"
#include "FormatNumber.h"
#include "ModalWatcher.h"
#include "ViewTestSupport.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Checks the custom zoom dialog on its own, then through the view command that runs it. The direct
// tests build a dialog, type into its edit, click a button found by its caption and read result()
// and GetZoom(). The command tests can't touch the dialog from outside, because OnCommand returns
// only after it closes; a ModalWatcher callback records the first text and then hands the dialog
// to the test's answer, which has to close it.
QPushButton* Button(QWidget& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

/// Replaces the edit's text by typing text, a "." standing for the locale's decimal separator.
void Type(CCustomZoomDlg& dialog, QString text)
{
    // Where the system locale has a decimal comma, "62.5%" is typed as "62,5%".
    text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
    dialog.GetEdit()->selectAll();
    QTest::keyClicks(dialog.GetEdit(), text);
}

} // namespace

TEST(CCustomZoomDlg, ShowsTheZoomAsAPercentageReadyToBeTypedOver)
{
    CCustomZoomDlg dialog(112.5);
    EXPECT_EQ(dialog.windowTitle(), "自定义缩放比例");
    EXPECT_EQ(dialog.GetEdit()->text(), FormatNumber(112.5) + "%");
    bool labelled = false;
    // Caption and buddy must match on the same label: the buddy is what makes Alt+Z move the focus
    // to the edit.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labelled |= label->text() == "缩放至(&Z)：" && label->buddy() == dialog.GetEdit();
    EXPECT_TRUE(labelled);
    EXPECT_TRUE(Button(dialog, "确定"));
    EXPECT_TRUE(Button(dialog, "取消"));

    dialog.show();
    // A widget has the focus only while its window is active, so the focus check has to wait for
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_TRUE(dialog.GetEdit()->hasFocus());
    // Nothing is selected by the test here: the text ends as exactly "150%" only if the dialog
    // selected its old text itself.
    QTest::keyClicks(dialog.GetEdit(), "150%");
    EXPECT_EQ(dialog.GetEdit()->text(), "150%");
}

TEST(CCustomZoomDlg, OkTakesAZoomFromTenToSixteenHundredPercent)
{
    struct Case
    {
        const char* typed;
        std::optional<double> taken; // none: refused with the range message
    };
    // Both limits are included: 10 and 1600 are taken, 9.99 and 1600.01 refused. The percent sign
    // is optional, and an empty number gives 100.
    const Case cases[] = {
        {"150%", 150.0},
        {"10", 10.0},
        {"1600%", 1600.0},
        {"62.5%", 62.5},
        {"1200", 1200.0},
        {"", 100.0},
        {"%", 100.0},
        {"5", std::nullopt},
        {"9.99%", std::nullopt},
        {"1600.01", std::nullopt},
        {"0", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CCustomZoomDlg dialog(100.0);
        dialog.show();
        Type(dialog, c.typed);
        // The message box for a refused value opens inside click(), so the watcher must exist
        // before the button is pressed.
        test::ModalWatcher watcher;
        Button(dialog, "确定")->click();
        if (c.taken) {
            EXPECT_TRUE(watcher.Boxes().empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_DOUBLE_EQ(dialog.GetZoom(), *c.taken);
            continue;
        }
        ASSERT_EQ(watcher.Boxes().size(), 1u);
        EXPECT_EQ(watcher.Boxes()[0].text, "请输入一个在 10 和 1600之间的数字。");
        EXPECT_EQ(watcher.Boxes()[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(dialog.isVisible());
        // Rejected is also the result of a QDialog that hasn't finished; with the dialog still
        // visible it means that OK did not close it.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.GetEdit()->selectedText(), dialog.GetEdit()->text());
    }
}

namespace {

class CustomZoomCommandTest : public test::BookViewTest
{
protected:
    /// Runs the custom-zoom command; answer sees the dialog and closes it. The text the dialog
    /// showed first.
    QString RunCommand(const std::function<void(CCustomZoomDlg&)>& answer)
    {
        QString shown;
        test::ModalWatcher watcher;
        watcher.onDialog = [&](QWidget* modal) {
            auto* dialog = qobject_cast<CCustomZoomDlg*>(modal);
            ASSERT_TRUE(dialog);
            // Read before answer runs, since answer may type over it.
            shown = dialog->GetEdit()->text();
            answer(*dialog);
        };
        EXPECT_TRUE(m_view->OnCommand(ID_ZOOM_CUSTOM));
        return shown;
    }
};

} // namespace

TEST_F(CustomZoomCommandTest, StartsFromTheZoomRoundedDownAndLeavesTheLimitsToTheView)
{
    CDjVuView& view = MakeView(Continuous, ZoomCustom);
    EXPECT_TRUE(Enabled(ID_ZOOM_CUSTOM));

    // 10.03 is kept as 10.0299…: it must not show as 10.02.
    view.SetZoom(ZoomCustom, 10.03);
    EXPECT_EQ(RunCommand([](CCustomZoomDlg& dialog) { dialog.reject(); }),
              FormatNumber(10.03) + "%");
    EXPECT_DOUBLE_EQ(view.GetZoom(), 10.03);

    // A fitted zoom shows its hundredths, cut.
    view.SetZoom(ZoomFitWidth, 100.0);
    const double fitted = view.GetZoom();
    const QString shown = RunCommand([](CCustomZoomDlg& dialog) { dialog.reject(); });
    const std::optional<double> number = ParseLeadingNumber(shown).value;
    ASSERT_TRUE(number) << shown.toStdString();
    // Cut, not rounded: a fitted zoom of 87.456 has to show 87.45, which is not above it and less
    // than 0.01 below.
    EXPECT_LE(*number, fitted);
    EXPECT_GT(*number, fitted - 0.01);
    // At most two decimals: a hundred times the number is whole, with a tolerance because most
    // decimal fractions are inexact in binary.
    EXPECT_NEAR(*number * 100.0, std::round(*number * 100.0), 1e-6);
    EXPECT_EQ(view.GetZoomType(), ZoomFitWidth);

    // 1200 passes the dialog; the view keeps to its own 800.
    RunCommand([](CCustomZoomDlg& dialog) {
        Type(dialog, "1200%");
        Button(dialog, "确定")->click();
    });
    EXPECT_EQ(view.GetZoomType(), ZoomCustom);
    EXPECT_DOUBLE_EQ(view.GetZoom(), kMaxZoom);
    // The settings keep the 1200 that was asked for, although the view itself shows less.
    EXPECT_DOUBLE_EQ(GetAppSettings().zoom, 1200.0);
    EXPECT_FALSE(Enabled(ID_ZOOM_IN));
}
