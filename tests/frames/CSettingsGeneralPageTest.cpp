// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the general page of the settings dialog: each check box shows and sets its option.
#include "CSettingsGeneralPage.h"

#include "AppSettings.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace {

TEST(SettingsGeneralPage, EachBoxShowsAndSetsItsOwnOption)
{
    struct Case
    {
        int id;
        bool AppSettings::*option;
        const char* text;
    };
    const Case cases[] = {
        {1040, &AppSettings::warnCloseMultiple, "当关闭多个文件时提醒(&W)"},
        {1038, &AppSettings::genAllThumbs, "后台自动生成全部缩略图(&T)"},
        {1043, &AppSettings::fullscreenClicks, "全屏状态下用鼠标单击翻页(&M)"},
        {1041, &AppSettings::fullscreenHideScroll, "全屏状态下总是隐藏滚动条(&H)"},
        {1045, &AppSettings::invertWheelZoom, "使用 Ctrl+鼠标滚轮 控制放大或缩小(&I)"},
        {1055, &AppSettings::closeOnEsc, "按下Esc键退出程序(&E)"},
        {1056, &AppSettings::wrapLongBookmarks, "换行显示长书签(&L)"},
        {1057, &AppSettings::restoreView, "程序再次启动时自动恢复到上一次关闭时的状态"},
        {1058, &AppSettings::dblclkCopy,
         "双击单词并将其保存在系统剪贴板(&D) (此功能由Kestrune添加)"},
        {1059, &AppSettings::splitterView, "使用窗口拆分功能(&U) (此功能由Kestrune添加)"},
    };
    for (const Case& c : cases) {
        const AppSettings defaults;
        AppSettings settings;
        settings.*c.option = !(defaults.*c.option);
        CSettingsGeneralPage page(settings);
        QCheckBox* box = page.GetCheckBox(c.id);
        ASSERT_TRUE(box) << c.id;
        EXPECT_EQ(box->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(box->isChecked(), settings.*c.option) << c.id;

        // Clicking it changes its option alone.
        box->click();
        AppSettings result = settings;
        page.Apply(result);
        EXPECT_EQ(result.*c.option, defaults.*c.option) << c.id;
        for (const Case& other : cases) {
            if (other.id != c.id) {
                EXPECT_EQ(result.*other.option, settings.*other.option) << c.id << " " << other.id;
            }
        }
    }
    EXPECT_EQ(CSettingsGeneralPage(AppSettings()).GetTitle(), QString::fromUtf8("总体设置"));
}

} // namespace
