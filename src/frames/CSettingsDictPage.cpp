// SPDX-License-Identifier: GPL-3.0-or-later
// The dictionaries page of the settings dialog.
#include "CSettingsDictPage.h"

#include "AppSettings.h"
#include "CDictionaryFolderDlg.h"
#include "DialogTexts.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lists the installed dictionaries and lets the user uninstall one or choose another dictionary
// folder. Each row carries its dictionary's path as item data, which the uninstall handler passes
// to the function given to the constructor. Uninstalling takes effect at once, while a chosen
// folder stays in the page until Apply writes it to the settings.
constexpr int kRowHeight = 16;
constexpr int kChooseLabel = -1;

} // namespace

CSettingsDictPage::CSettingsDictPage(const AppSettings& settings,
                                     const std::vector<LanguageGroup>& groups,
                                     Uninstaller uninstall, QWidget* parent)
    : CSettingsPage(kDialogId, parent), m_uninstaller(std::move(uninstall)),
      m_folder(settings.dictionaryLocation)
{
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    for (const LanguageGroup& group : groups) {
        for (const DictionaryEntry& entry : group.dictionaries) {
            // Passing the list as parent appends the row and makes the list its owner.
            auto* item = new QListWidgetItem(entry.title, m_list);
            // The row shows only the title, so the path travels with it for OnUninstall.
            item->setData(Qt::UserRole, entry.path);
            item->setSizeHint(QSize(0, kRowHeight));
        }
    }
    layout->addWidget(m_list, 1);

    m_uninstall = new QPushButton(DialogText(kDialogId, kUninstall), this);
    // Nothing is selected at first; the selection handler below enables the button while a row is
    // selected.
    m_uninstall->setEnabled(false);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_uninstall);
    layout->addLayout(buttonRow);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(DialogText(kDialogId, kChooseLabel), this));
    m_folderLabel = new QLabel(this);
    m_folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ShowDictionaryFolder(m_folderLabel, m_folder, DialogText(kDialogId, kFolderLabel));
    folderRow->addWidget(m_folderLabel, 1);
    auto* browse = new QPushButton(DialogText(kDialogId, kBrowse), this);
    // Three times the width of its text: a caption 20 pixels wide gives a button of 60.
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(browse->text()) * 3);
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);

    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { m_uninstall->setEnabled(!m_list->selectedItems().isEmpty()); });
    connect(m_uninstall, &QPushButton::clicked, this, &CSettingsDictPage::OnUninstall);
    connect(browse, &QPushButton::clicked, this,
            [this] { ChooseFolder(CDictionaryFolderDlg::Browse(this, m_folder)); });
}

void CSettingsDictPage::Apply(AppSettings& settings) const
{
    // Without a new choice this writes back the folder the page was opened with.
    settings.dictionaryLocation = m_folder;
}

void CSettingsDictPage::ChooseFolder(const QString& folder)
{
    // An empty folder means no choice and keeps the current one.
    if (folder.isEmpty())
        return;
    // Brings the path to one form: "/a//b/../c" becomes "/a/c".
    m_folder = QDir::cleanPath(folder);
    ShowDictionaryFolder(m_folderLabel, m_folder, DialogText(kDialogId, kFolderLabel));
}

void CSettingsDictPage::OnUninstall()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    QListWidgetItem* item = selected.first();
    // Title and path are copied out first, because both are needed for the messages and the item
    // may be deleted.
    const QString title = item->text();
    const QString path = item->data(Qt::UserRole).toString();
    QMessageBox question(QMessageBox::Question, LoadString(IDS_APP_TITLE),
                         FormatText(LoadString(IDS_UNINSTALL_QUESTION), {title}),
                         QMessageBox::Yes | QMessageBox::No, this);
    if (question.exec() != QMessageBox::Yes)
        return;
    // A missing function is treated like a failed uninstall: the row stays and the warning
    // appears.
    if (m_uninstaller && m_uninstaller(path)) {
        // Deleting the item also takes its row out of the list, so the list needs no reloading.
        delete item;
        return;
    }
    QMessageBox(
        QMessageBox::Warning, LoadString(IDS_APP_TITLE),
        FormatText(LoadString(IDS_UNINSTALL_FAILED), {title, QDir::toNativeSeparators(path)}),
        QMessageBox::Ok, this)
        .exec();
}
