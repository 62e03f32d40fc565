// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the dictionary dialogs: where to install, replacing, the settings page and the
// folder picker.
#include "AppSettings.h"
#include "CDictionaryFolderDlg.h"
#include "CInstallDictDlg.h"
#include "CSettingsDictPage.h"
#include "ModalWatcher.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using test::ModalWatcher;

bool Checked(const CInstallDictDlg& dialog, int id)
{
    return static_cast<QAbstractButton*>(dialog.GetControl(id))->isChecked();
}

TEST(InstallDictDlg, WithoutAFolderTheChosenFolderWaitsForABrowse)
{
    CInstallDictDlg dialog(false, 2, QString());
    EXPECT_EQ(dialog.windowTitle(), "安装词典文件");
    EXPECT_EQ(dialog.GetChoice(), 0);
    EXPECT_FALSE(dialog.GetControl(CInstallDictDlg::kChosenFolder)->isEnabled());
    EXPECT_FALSE(dialog.GetControl(CInstallDictDlg::kBrowse)->isHidden());
    EXPECT_EQ(static_cast<QLabel*>(dialog.GetControl(CInstallDictDlg::kFolderLabel))->text(),
              "(未进行选择)");
    EXPECT_TRUE(Checked(dialog, CInstallDictDlg::kKeepSourceFile));

    dialog.ChooseFolder("/srv/dictionaries/");
    EXPECT_TRUE(dialog.GetControl(CInstallDictDlg::kChosenFolder)->isEnabled());
    EXPECT_EQ(dialog.GetChoice(), 2);
    EXPECT_EQ(dialog.GetFolder(), "/srv/dictionaries");
    EXPECT_EQ(static_cast<QLabel*>(dialog.GetControl(CInstallDictDlg::kFolderLabel))->text(),
              "/srv/dictionaries");
}

TEST(InstallDictDlg, AStoredFolderHidesTheBrowseButtonAndChoicesAreClamped)
{
    struct Case
    {
        int stored;
        int choice;
    };
    for (const Case c : {Case{2, 2}, Case{1, 1}, Case{7, 2}, Case{-3, 0}}) {
        CInstallDictDlg dialog(false, c.stored, "/srv/dictionaries/");
        EXPECT_EQ(dialog.GetChoice(), c.choice) << c.stored;
        EXPECT_TRUE(dialog.GetControl(CInstallDictDlg::kBrowse)->isHidden());
        EXPECT_EQ(dialog.GetFolder(), "/srv/dictionaries");
    }
}

TEST(InstallDictDlg, TheReplaceDialogAsksOnlyWhetherToKeepTheFile)
{
    CInstallDictDlg dialog(true, 1, "/srv");
    EXPECT_TRUE(dialog.IsReplaceDialog());
    EXPECT_EQ(dialog.GetControl(CInstallDictDlg::kAllUsers), nullptr);
    auto* keep = static_cast<QCheckBox*>(dialog.GetControl(CInstallDictDlg::kKeepSourceFile));
    EXPECT_EQ(keep->text(), "保存原始文件");
    EXPECT_TRUE(keep->isChecked());
    bool found = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        found =
            found || label->text() == "已经安装同名词典，继续安装该词典文件覆盖现有的词典文件。";
    EXPECT_TRUE(found);
}

TEST(SettingsDictPage, ListsTheDictionariesAndReportsAFailedUninstallation)
{
    AppSettings settings;
    const std::vector<LanguageGroup> groups = {
        {"English", "中文", {{"/d/a.djvu", "Alpha"}, {"/d/b.djvu", "Beta"}}},
        {"Deutsch", "中文", {{"/d/c.djvu", "Gamma"}}}};
    QStringList asked;
    CSettingsDictPage page(settings, groups, [&](const QString& path) {
        asked.append(path);
        return false;
    });
    EXPECT_EQ(page.GetTitle(), "词典");
    ASSERT_EQ(page.GetList()->count(), 3);
    EXPECT_EQ(page.GetList()->item(2)->text(), "Gamma");
    EXPECT_EQ(page.GetFolderLabel()->text(), "(没有选中)");
    EXPECT_FALSE(page.GetUninstallButton()->isEnabled());

    page.GetList()->setCurrentRow(1);
    ModalWatcher watcher(QMessageBox::Yes);
    page.GetUninstallButton()->click();
    EXPECT_EQ(asked, QStringList{"/d/b.djvu"});
    ASSERT_EQ(watcher.Boxes().size(), 2u);
    EXPECT_EQ(watcher.Boxes()[1].icon, QMessageBox::Warning);
    EXPECT_TRUE(watcher.Boxes()[1].text.startsWith("无法卸载该词典文件 \"Beta\"！"));
    EXPECT_TRUE(watcher.Boxes()[1].text.endsWith("\n\n/d/b.djvu"));
    EXPECT_EQ(page.GetList()->count(), 3);

    page.ChooseFolder("/srv/words");
    page.Apply(settings);
    EXPECT_EQ(settings.dictionaryLocation, "/srv/words");
}

TEST(DictionaryFolderDlg, ANameThatIsNoFolderKeepsThePickerOpen)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath("words");
    ASSERT_TRUE(QDir().mkpath(folder));
    ModalWatcher watcher;
    int tries = 0;
    watcher.onDialog = [&](QWidget* modal) {
        auto* picker = qobject_cast<CDictionaryFolderDlg*>(modal);
        if (!picker || !picker->isVisible())
            return;
        ++tries;
        EXPECT_EQ(picker->windowTitle(), "选择自定义词典：");
        ModalWatcher warning;
        picker->selectFile(root.filePath("missing"));
        picker->accept();
        ASSERT_EQ(warning.Boxes().size(), 1u);
        EXPECT_TRUE(warning.Boxes()[0].text.startsWith("所选择的文件夹名无效，请另外选择"));
        EXPECT_TRUE(picker->isVisible());
        picker->selectFile(folder);
        picker->accept();
    };
    EXPECT_EQ(CDictionaryFolderDlg::Browse(nullptr, root.path()), folder);
    EXPECT_EQ(tries, 1);
}

} // namespace
