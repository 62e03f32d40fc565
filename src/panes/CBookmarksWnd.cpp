// SPDX-License-Identifier: GPL-3.0-or-later
// The outline and user-bookmark trees of the navigation pane.
#include "CBookmarksWnd.h"

#include "AppSettings.h"
#include "BookmarkImages.h"
#include "CBookmarkDlg.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "Outline.h"
#include "StringIds.h"
#include "StringTable.h"
#include "TextEncoding.h"
#include "UserMarks.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QStatusTipEvent>

namespace {

// Turns a document's outline or the user's bookmarks into tree items, and clicks and keys on them
// into notifications of where to go. Every item made through AddItem has a record in m_links that
// its item data points at; the tree's delete notification drops the record again. The tree is its
// own owner, so its notifications come back to OnTreeNotify, which hands choices to Choose. Menu
// commands arrive in OnCommand, whose handlers edit the selected bookmark and its item together
// before the document record is saved. SetUserBookmarkMode must precede FillUserBookmarks, which
// reads the settings it finds.
constexpr int kItemHeight = 20;
constexpr int kImage = 0;
constexpr int kSelectedImage = 1;

// clang-format off
/// Popup 1 of menu 131, "书签": the user-bookmark tree's context menu (0: a separator).
const struct
{
    int id;
    const char* text; // UTF-8
} kBookmarkMenu[] = {
    {ID_BOOKMARK_RENAME, "重命名(&R)"},
    {ID_BOOKMARK_DELETE, "删除(&D)"},
    {0, nullptr},
    {ID_BOOKMARK_MOVE_UP, "上移(&U)"},
    {ID_BOOKMARK_MOVE_DOWN, "下移(&O)"},
    {0, nullptr},
    {ID_BOOKMARK_SET_POSITION, "将本书签与当前位置对应(&S)"},
};
// clang-format on

} // namespace

CBookmarksWnd::CBookmarksWnd(DjVuSource* source, Observable* application, QWidget* parent)
    : CMyTreeCtrl(parent), m_source(source), m_application(application)
{
    // The base class reports to this same object, so OnTreeNotify must be ready to drop link
    // records from the first item on.
    SetOwner(this);
    SetImageList(BookmarkImages());
    SetItemHeight(kItemHeight);
    SetWrapLongItems(GetAppSettings().wrapLongBookmarks);
    SetHasButtons(true);
    SetHasLines(true);
    SetLinesAtRoot(true);
    if (m_application)
        m_application->AddObserver(this);
}

// Both observed objects know this tree by address, so it signs off from each before it goes. The
// members are destroyed after this body, so m_source still holds the document while the settings
// are used here.
CBookmarksWnd::~CBookmarksWnd()
{
    if (m_application)
        m_application->RemoveObserver(this);
    if (m_settings)
        m_settings->RemoveObserver(this);
}

void CBookmarksWnd::SetUserBookmarkMode(bool on)
{
    m_userMode = on;
    DocumentSettings* settings = on && m_source ? m_source->GetSettings() : nullptr;
    // Unchanged settings return early, so a repeated call does not register the tree as an
    // observer twice. Switching the mode off gives null here, which ends the watching below.
    if (settings == m_settings)
        return;
    if (m_settings)
        m_settings->RemoveObserver(this);
    m_settings = settings;
    if (m_settings)
        m_settings->AddObserver(this);
}

TreeItem* CBookmarksWnd::AddItem(const QString& title, const std::string& link, Bookmark* bookmark,
                                 TreeItem* parent)
{
    TreeItem* item = InsertItem(title, kImage, kSelectedImage, parent, kLast);
    // References to unordered_map elements survive rehashing, so the address of the record can
    // serve as item data however many items follow. It ends when the item's delete notification
    // erases the record.
    LinkRecord& record = m_links[item];
    record.link = link;
    record.bookmark = bookmark;
    SetItemData(item, &record);
    return item;
}

void CBookmarksWnd::FillOutline()
{
    if (!m_source)
        return;
    const auto outline = m_source->GetOutline();
    if (!outline)
        return;
    // The bulk update holds back the layout that each insertion would run, so the whole outline is
    // laid out once at the end. The items are added to those already there; nothing is cleared
    // first.
    BeginUpdate();
    AddOutlineEntries(*outline, nullptr);
    EndUpdate();
}

void CBookmarksWnd::AddOutlineEntries(const std::vector<OutlineItem>& entries, TreeItem* parent)
{
    // The outline arrives nested, so entries whose child count overran the list are cut off.
    for (const OutlineItem& entry : entries) {
        TreeItem* item = AddItem(UTF8ToWide(entry.title), entry.url, nullptr, parent);
        AddOutlineEntries(entry.children, item);
    }
}

void CBookmarksWnd::FillUserBookmarks()
{
    if (!m_settings)
        return;
    BeginUpdate();
    // Iterates by reference because each link record keeps the address of its bookmark. The
    // settings' records must therefore stay where they are while the tree shows them.
    for (Bookmark& bookmark : m_settings->bookmarks)
        AddBookmark(bookmark, nullptr);
    EndUpdate();
}

// Adds the item before its children, since they need it as their parent, and recurses to any
// depth. Callers wrap it in a bulk update.
TreeItem* CBookmarksWnd::AddBookmark(Bookmark& bookmark, TreeItem* parent)
{
    TreeItem* item = AddItem(UTF8ToWide(bookmark.title), bookmark.url, &bookmark, parent);
    for (Bookmark& child : bookmark.children)
        AddBookmark(child, item);
    return item;
}

void CBookmarksWnd::AddUserBookmark(Bookmark* bookmark)
{
    if (!bookmark)
        return;
    // A tree made for the first bookmark is filled with it already.
    TreeItem* item = FindItem(bookmark);
    if (!item) {
        BeginUpdate();
        item = AddBookmark(*bookmark, nullptr);
        // The update ends before the selection below: only a laid-out item has a row that
        // SelectItem can scroll into view.
        EndUpdate();
    }
    SelectItem(item, TreeByUnknown);
}

// Searches all records one by one, as the map is keyed by item and not by bookmark. Outline items
// have a null bookmark, so the argument must be a real one to give a meaningful match.
TreeItem* CBookmarksWnd::FindItem(const Bookmark* bookmark) const
{
    for (const auto& [item, record] : m_links) {
        if (record.bookmark == bookmark)
            return const_cast<TreeItem*>(item);
    }
    return nullptr;
}

const CBookmarksWnd::LinkRecord* CBookmarksWnd::GetLinkRecord(const TreeItem* item) const
{
    const auto it = m_links.find(item);
    return it == m_links.end() ? nullptr : &it->second;
}

int CBookmarksWnd::OnTreeNotify(const TreeNotification& notification)
{
    switch (notification.code) {
    case TreeSelChanged:
        // Only the mouse makes a new selection a choice. Arrow keys, and the TreeByUnknown
        // selections made by AddUserBookmark and OnMove, move the highlight without moving the
        // view.
        if (notification.action == TreeByMouse)
            Choose(notification.newItem.item);
        break;
    case TreeSameItemClicked:
        Choose(notification.newItem.item);
        break;
    case TreeKeyDown:
        if (notification.key == Qt::Key_Return || notification.key == Qt::Key_Enter ||
            notification.key == Qt::Key_Space)
            Choose(GetSelectedItem());
        break;
    case TreeDeleteItem:
        // Deleting an item reports its descendants too, so the records of a whole subtree go one
        // by one through here.
        m_links.erase(notification.oldItem.item);
        break;
    default:
        break;
    }
    return 0;
}

void CBookmarksWnd::Choose(TreeItem* item)
{
    const LinkRecord* record = item ? GetLinkRecord(item) : nullptr;
    if (!record)
        return;
    if (!m_userMode) {
        // Entries without a link are shown but lead nowhere.
        if (!record->link.empty())
            Notify(LinkMsg(NOTE_LINK_CHOSEN, record->link));
        return;
    }
    const Bookmark* bookmark = record->bookmark;
    // A bookmark of type URL with an empty url leads nowhere and is passed over. Any other type is
    // followed even with an empty url, as after OnSetPosition, which sets View and clears the url.
    if (bookmark && (bookmark->type != Bookmark::URL || !bookmark->url.empty()))
        Notify(BookmarkMsg(NOTE_BOOKMARK_CHOSEN, bookmark));
}

void CBookmarksWnd::OnNotification(Observable* source, const Message* message)
{
    // The code is read only once the sender is known. The null check on source matters because
    // m_application and m_settings may be null themselves and would otherwise compare equal to a
    // missing sender.
    if (source && source == m_application && message->code == NOTE_OPTIONS_CHANGED) {
        SetWrapLongItems(GetAppSettings().wrapLongBookmarks);
        return;
    }
    if (source && source == m_settings && message->code == NOTE_BOOKMARK_REMOVED) {
        // Removed here or in another window of a document with the same key: the items of
        // the bookmark and of its sub-bookmarks go, so that none points at a freed record.
        if (TreeItem* item = FindItem(static_cast<const BookmarkMsg*>(message)->bookmark))
            DeleteItem(item);
    }
}

Bookmark* CBookmarksWnd::SelectedBookmark() const
{
    const LinkRecord* record = GetSelectedItem() ? GetLinkRecord(GetSelectedItem()) : nullptr;
    return record ? record->bookmark : nullptr;
}

void CBookmarksWnd::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted even when no menu follows, so that the request does not travel on to the parent
    // widget.
    event->accept();
    TreeItem* item = GetSelectedItem();
    if (!m_userMode || !item)
        return;
    QPoint global = event->globalPos();
    const bool fromPoint =
        event->reason() == QContextMenuEvent::Mouse && viewport()->rect().contains(event->pos());
    if (!fromPoint) {
        // From the keyboard: under the selected item.
        const Rect selection = ContentToClient(item->GetSelectionRect());
        // The selection rectangle is in content coordinates and has to be shifted by the scroll
        // position first. With left 40, bottom 60 and the tree scrolled down by 20, the menu opens
        // at client point (42, 40).
        global = viewport()->mapToGlobal(QPoint(selection.left + 2, selection.bottom));
    }
    ShowContextMenu(global);
}

void CBookmarksWnd::ShowContextMenu(QPoint globalPoint)
{
    // Parented inside the main window; its prompts go to the main window's status bar.
    QMenu menu(this);
    for (const auto& entry : kBookmarkMenu) {
        if (!entry.id) {
            menu.addSeparator();
            continue;
        }
        QAction* action = CommandAction(entry.id);
        action->setText(QString::fromUtf8(entry.text));
        menu.addAction(action);
    }
    QWidget* frame = window();
    const auto showPrompt = [frame](const QString& text) {
        QStatusTipEvent tip(text);
        QCoreApplication::sendEvent(frame, &tip);
    };
    connect(&menu, &QMenu::hovered, &menu,
            [showPrompt](QAction* action) { showPrompt(action->statusTip()); });
    connect(&menu, &QMenu::aboutToHide, &menu, [showPrompt] { showPrompt(QString()); });

    // The owner scope comes before the state update, so that the states are asked of this tree,
    // and it lasts past exec, which returns only when the menu has closed.
    const CommandOwnerScope owner(this);
    UpdateCommandStates();
    menu.exec(globalPoint);
    setFocus(Qt::OtherFocusReason);
}

bool CBookmarksWnd::OnUpdateCommand(int id, CommandState& state)
{
    const TreeItem* item = GetSelectedItem();
    switch (id) {
    case ID_BOOKMARK_RENAME:
    case ID_BOOKMARK_DELETE:
    case ID_BOOKMARK_SET_POSITION:
        state.enabled = item != nullptr;
        return true;
    case ID_BOOKMARK_MOVE_UP:
        // Moving works among siblings only, so the first child of a parent cannot move up and the
        // last cannot move down; neither changes level.
        state.enabled = item && item->GetPrevSibling();
        return true;
    case ID_BOOKMARK_MOVE_DOWN:
        state.enabled = item && item->GetNextSibling();
        return true;
    default:
        return false;
    }
}

bool CBookmarksWnd::OnCommand(int id)
{
    // The handlers below rely on this check: they use the selected item and its record without
    // testing them for null again.
    if (!m_userMode || !SelectedBookmark())
        return false;
    switch (id) {
    case ID_BOOKMARK_RENAME:
        OnRename();
        break;
    case ID_BOOKMARK_DELETE:
        OnDelete();
        break;
    case ID_BOOKMARK_MOVE_UP:
    case ID_BOOKMARK_MOVE_DOWN:
        OnMove(id == ID_BOOKMARK_MOVE_UP);
        break;
    case ID_BOOKMARK_SET_POSITION:
        OnSetPosition();
        break;
    default:
        return false;
    }
    // What the user changed of the bookmarks is in the store at once (nothing is written when
    // the record is as stored).
    SaveDocumentRecord(m_source.get());
    setFocus(Qt::OtherFocusReason);
    return true;
}

bool CBookmarksWnd::Confirm(int question)
{
    // The box runs its own event loop, during which notifications can still delete bookmarks.
    // Callers therefore compare the selection again afterwards. Any result but Yes counts as a
    // refusal.
    QMessageBox box(QMessageBox::Warning, LoadString(IDS_APP_TITLE), LoadString(question),
                    QMessageBox::Yes | QMessageBox::No, this);
    return box.exec() == QMessageBox::Yes;
}

void CBookmarksWnd::OnRename()
{
    TreeItem* item = GetSelectedItem();
    CBookmarkDlg dialog(LoadString(IDS_RENAME_BOOKMARK), item->GetText(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog may have outlived the bookmark (deleted through another window).
    Bookmark* bookmark = SelectedBookmark();
    // The old item pointer is only compared, not followed, until the selection proves to be the
    // same. The record and the item text are then changed together.
    if (!bookmark || GetSelectedItem() != item)
        return;
    bookmark->title = WideToUTF8(dialog.GetText());
    SetItemText(item, dialog.GetText());
}

void CBookmarksWnd::OnDelete()
{
    Bookmark* bookmark = SelectedBookmark();
    // The bookmark may have gone while the question was open, so its address is compared with the
    // current selection before it is used.
    if (!Confirm(IDS_DELETE_BOOKMARK) || SelectedBookmark() != bookmark)
        return;
    // The settings tell their observers, this tree among them, which removes the items.
    if (!m_settings || !m_settings->DeleteBookmark(bookmark)) {
        if (TreeItem* item = FindItem(bookmark))
            DeleteItem(item);
    }
}

void CBookmarksWnd::OnMove(bool up)
{
    TreeItem* item = GetSelectedItem();
    TreeItem* other = up ? item->GetPrevSibling() : item->GetNextSibling();
    LinkRecord* mine = static_cast<LinkRecord*>(GetItemData(item));
    LinkRecord* theirs = other ? static_cast<LinkRecord*>(GetItemData(other)) : nullptr;
    if (!theirs || !mine->bookmark || !theirs->bookmark)
        return;
    // The records exchange their contents and each keeps its sub-bookmarks, whose parent
    // links follow them; the items exchange texts and sub-items likewise.
    mine->bookmark->swap(*theirs->bookmark);
    std::swap(mine->link, theirs->link);
    ExchangeItems(item, other);
    SelectItem(other, TreeByUnknown);
}

void CBookmarksWnd::OnSetPosition()
{
    Bookmark* bookmark = SelectedBookmark();
    if (!m_positionSource || !Confirm(IDS_POINT_BOOKMARK_HERE) || SelectedBookmark() != bookmark)
        return;
    // Asked for after the confirmation, so the bookmark gets the position the view has at that
    // moment.
    const ViewPosition position = m_positionSource();
    bookmark->type = Bookmark::View;
    bookmark->page = position.page;
    bookmark->offset = position.offset;
    bookmark->margin = false;
    bookmark->url.clear();
    // The item's own copy of the link is cleared along with the bookmark's url, to keep the two in
    // step.
    if (auto* record = static_cast<LinkRecord*>(GetItemData(GetSelectedItem())))
        record->link.clear();
}
