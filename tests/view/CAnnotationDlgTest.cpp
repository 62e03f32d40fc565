// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the highlight dialog.
#include "CAnnotationDlg.h"

#include "CMyColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

// Drives the highlight dialog through its child widgets, looked up by number, and compares their
// state with what the dialog returns. The tests cover which controls the border and fill types
// enable, the passage of an Annotation in and out with its transparency shown in percent, and the
// part that folds out for a bookmark.
template <class T> T* Control(const QDialog& dialog, int id)
{
    T* control = dialog.findChild<T*>(QString::number(id));
    // EXPECT, as ASSERT cannot be used in a function that returns a value; a missing control is
    // reported with its number and comes back null.
    EXPECT_TRUE(control) << id;
    return control;
}

TEST(AnnotationDlg, TheTypesDecideWhatCanBeChosen)
{
    CAnnotationDlg dialog("创建注释", Annotation(), false);
    auto* border = Control<QComboBox>(dialog, 1061);
    auto* fill = Control<QComboBox>(dialog, 1062);
    ASSERT_EQ(border->count(), 3);
    EXPECT_EQ(border->itemText(2), "反色");
    EXPECT_EQ(fill->itemText(1), "实心");
    struct Case
    {
        int border;
        int fill;
        bool ok, borderColor, hideInactive, fillColor;
    };
    // With neither border nor fill there is nothing to accept, so button 1 is off. Type 2 of
    // either kind inverts and takes no colour: {2, 0} enables the hide box but not the border
    // colour, {0, 2} only the button.
    const Case cases[] = {
        {0, 0, false, false, false, false}, {1, 0, true, true, true, false},
        {2, 0, true, false, true, false},   {0, 1, true, false, false, true},
        {0, 2, true, false, false, false},
    };
    for (const Case& c : cases) {
        border->setCurrentIndex(c.border);
        fill->setCurrentIndex(c.fill);
        // The streamed index tells which row of the table failed.
        EXPECT_EQ(Control<QPushButton>(dialog, 1)->isEnabled(), c.ok) << &c - cases;
        EXPECT_EQ(Control<CMyColorPicker>(dialog, 1069)->isEnabled(), c.borderColor) << &c - cases;
        EXPECT_EQ(Control<QCheckBox>(dialog, 1063)->isEnabled(), c.hideInactive) << &c - cases;
        EXPECT_EQ(Control<CMyColorPicker>(dialog, 1070)->isEnabled(), c.fillColor) << &c - cases;
        EXPECT_EQ(Control<QSlider>(dialog, 1064)->isEnabled(), c.fillColor) << &c - cases;
    }
}

TEST(AnnotationDlg, ShowsAndReturnsTheLookWithTheTransparencyInPercent)
{
    Annotation look;
    look.borderType = 1;
    look.borderColor = MakeColor(255, 0, 0);
    look.hideInactive = true;
    look.fillColor = MakeColor(0, 255, 0);
    // 32.6 percent, which the slider must round to 33 rather than cut to 32.
    look.transparency = 0.326;
    look.comment = "Комментарий";
    CAnnotationDlg dialog("编辑注释", look, false);
    EXPECT_EQ(dialog.windowTitle(), "编辑注释");
    auto* slider = Control<QSlider>(dialog, 1064);
    EXPECT_EQ(slider->value(), 33);
    EXPECT_EQ(slider->pageStep(), 5);
    EXPECT_EQ(Control<QLabel>(dialog, 1067)->text(), "33%");
    slider->setValue(80);
    EXPECT_EQ(Control<QLabel>(dialog, 1067)->text(), "80%");
    const Annotation back = dialog.GetAnnotation();
    EXPECT_EQ(back.borderType, 1);
    EXPECT_EQ(back.borderColor, MakeColor(255, 0, 0));
    EXPECT_TRUE(back.hideInactive);
    // The look never sets fillType, so this is the default as it comes back from the dialog.
    EXPECT_EQ(back.fillType, 1);
    EXPECT_EQ(back.fillColor, MakeColor(0, 255, 0));
    // The moved slider counts, not the 0.326 passed in: 80 / 100.
    EXPECT_DOUBLE_EQ(back.transparency, 0.8);
    EXPECT_EQ(back.comment, "Комментарий");
}

TEST(AnnotationDlg, TheBookmarkPartOpensTheFullDialogOnlyWhenAllowed)
{
    CAnnotationDlg dialog("创建注释", Annotation(), true);
    // isVisible() is false for children of a window that is not shown, so the checks below need
    // this.
    dialog.show();
    auto* button = Control<QPushButton>(dialog, 1079);
    auto* title = Control<QPlainTextEdit>(dialog, 1075);
    const int shortHeight = dialog.height();
    EXPECT_FALSE(title->isVisible());
    EXPECT_EQ(button->text(), "书签(&M) >>");
    button->click();
    EXPECT_TRUE(dialog.IsBookmarkOpen());
    EXPECT_TRUE(title->isVisible());
    // A loose bound, as the exact growth depends on layout and font; folding back must restore the
    // exact height.
    EXPECT_GT(dialog.height(), shortHeight + title->height() / 2);
    EXPECT_EQ(button->text(), "书签(&M) <<");
    button->click();
    EXPECT_FALSE(dialog.IsBookmarkOpen());
    EXPECT_EQ(dialog.height(), shortHeight);

    CAnnotationDlg editing("编辑注释", Annotation(), false);
    editing.show();
    EXPECT_FALSE(Control<QPushButton>(editing, 1079)->isVisible());
    // Called directly because the hidden button cannot be clicked by a user: the dialog itself
    // must refuse to open the part.
    editing.ToggleBookmark();
    EXPECT_FALSE(editing.IsBookmarkOpen());
}

} // namespace
