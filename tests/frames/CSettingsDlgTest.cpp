// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the settings sheet: its pages, the page shown first, its buttons and the credit label.
#include "CSettingsDlg.h"

#include "AppSettings.h"
#include "CSettingsDisplayPage.h"
#include "CSettingsGeneralPage.h"
#include "StringTable.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::vector<std::unique_ptr<CSettingsPage>> TwoPages()
{
    const AppSettings settings;
    std::vector<std::unique_ptr<CSettingsPage>> pages;
    pages.push_back(std::make_unique<CSettingsGeneralPage>(settings));
    pages.push_back(std::make_unique<CSettingsDisplayPage>(settings));
    return pages;
}

TEST(SettingsDlg, ShowsItsPagesInOrderWithOkAndCancelOnly)
{
    CSettingsDlg dialog(TwoPages(), 0);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("设置"));
    QTabWidget* tabs = dialog.GetTabs();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QString::fromUtf8("总体设置"));
    EXPECT_EQ(tabs->tabText(1), QString::fromUtf8("显示设置"));
    ASSERT_EQ(dialog.GetPages().size(), 2u);
    EXPECT_EQ(tabs->widget(1), dialog.GetPages()[1]);
    EXPECT_EQ(dialog.GetButtons()->standardButtons(),
              QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

TEST(SettingsDlg, OpensOnTheGivenPageClampedToThePagesPresent)
{
    for (const auto& [asked, shown] : {std::pair{1, 1}, {0, 0}, {7, 1}, {-3, 0}}) {
        CSettingsDlg dialog(TwoPages(), asked);
        EXPECT_EQ(dialog.GetActivePage(), shown) << asked;
    }
    CSettingsDlg dialog(TwoPages(), 0);
    dialog.GetTabs()->setCurrentIndex(1);
    EXPECT_EQ(dialog.GetActivePage(), 1);
}

TEST(SettingsDlg, CreditLabelFillsTheCornerBesideTheButtons)
{
    CSettingsDlg dialog(TwoPages(), 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()); // a sheet of fixed size
    QLabel* credit = dialog.GetCreditLabel();
    QString expected = LoadString(260);
    expected.replace(QStringLiteral("%s"), LoadString(262));
    EXPECT_EQ(credit->text(), expected);
    EXPECT_EQ(credit->text().count(QLatin1Char('\n')), 1);
    EXPECT_EQ(credit->font().pointSize(), 7);
    EXPECT_EQ(credit->palette().color(QPalette::WindowText),
              dialog.palette().color(QPalette::Disabled, QPalette::Text));

    int buttonsLeft = dialog.width();
    int buttonsTop = dialog.height();
    for (const QAbstractButton* button : dialog.GetButtons()->buttons()) {
        const QPoint topLeft = button->mapTo(&dialog, QPoint());
        buttonsLeft = std::min(buttonsLeft, topLeft.x());
        buttonsTop = std::min(buttonsTop, topLeft.y());
    }
    const QRect geometry = credit->geometry();
    EXPECT_EQ(geometry.left(), dialog.GetTabs()->geometry().left());
    EXPECT_EQ(geometry.right(), buttonsLeft - 5 - 1);
    EXPECT_EQ(geometry.top(), buttonsTop);
    EXPECT_EQ(geometry.bottom(), dialog.height() - 5 - 1);
    // Both lines fit.
    EXPECT_GE(geometry.width(), credit->sizeHint().width());
    EXPECT_GE(geometry.height(), credit->sizeHint().height());
}

} // namespace
