// SPDX-License-Identifier: GPL-3.0-or-later
// The outline and user-bookmark trees of the navigation pane.
#pragma once

#include "CMyTreeCtrl.h"
#include "Commands.h"
#include "Observer.h"
#include "RefCount.h"
#include "ViewPosition.h"

#include <functional>
#include <string>
#include <unordered_map>

class DjVuSource;
class DocumentSettings;
struct Bookmark;
struct OutlineItem;

/// A tree of the navigation pane showing either the document's own outline or the bookmarks
/// the user made (kept in the document's settings). Choosing an entry (a click, a click on the
/// selected entry again, Enter or Space; never the arrow keys or the right button) tells the
/// observers (the active page view) where to go: an outline entry by its link text
/// (NOTE_LINK_CHOSEN), a user bookmark by its record (NOTE_BOOKMARK_CHOSEN). The user-bookmark
/// tree has a context menu to rename, delete, reorder and re-point bookmarks, and removes the
/// items of bookmarks deleted through any window of the document. Observes the application for
/// option changes and, in user-bookmark mode, the document's settings. Main thread.
class CBookmarksWnd : public CMyTreeCtrl,
                      public ITreeCtrlOwner,
                      public CommandTarget,
                      public Observer,
                      public Observable
{
    Q_OBJECT

public:
    /// What one item stands for: the link text to follow (UTF-8) and, in user-bookmark mode,
    /// the bookmark record.
    struct LinkRecord
    {
        std::string link;
        Bookmark* bookmark = nullptr;
    };
    /// Where the active page view is now (for re-pointing a bookmark).
    using PositionSource = std::function<ViewPosition()>;

    /// A tree over source (held while the tree lives), watching application for option
    /// changes (none: it hears of none).
    CBookmarksWnd(DjVuSource* source, Observable* application, QWidget* parent = nullptr);
    ~CBookmarksWnd() override;

    /// Makes this the user-bookmark tree (before it is filled): it gets its context menu and
    /// watches the document's settings.
    void SetUserBookmarkMode(bool on);
    bool IsUserBookmarkMode() const { return m_userMode; }
    void SetPositionSource(PositionSource source) { m_positionSource = std::move(source); }

    /// Fills the tree from the document's outline; everything collapsed, nothing selected.
    void FillOutline();
    /// Fills the tree from the user's bookmarks in the document's settings.
    void FillUserBookmarks();
    /// Adds a top-level item for bookmark (with its sub-bookmarks) and selects it without
    /// following it; a bookmark the tree shows already is only selected.
    void AddUserBookmark(Bookmark* bookmark);

    /// The item that stands for bookmark, or none.
    TreeItem* FindItem(const Bookmark* bookmark) const;
    const LinkRecord* GetLinkRecord(const TreeItem* item) const;
    std::size_t GetLinkRecordCount() const { return m_links.size(); }

    int OnTreeNotify(const TreeNotification& notification) override;
    /// The context menu's commands, while the menu is open.
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;
    void OnNotification(Observable* source, const Message* message) override;

protected:
    // The context menu: the right button's release or the keyboard (main thread).
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TreeItem* AddItem(const QString& title, const std::string& link, Bookmark* bookmark,
                      TreeItem* parent);
    void AddOutlineEntries(const std::vector<OutlineItem>& entries, TreeItem* parent);
    TreeItem* AddBookmark(Bookmark& bookmark, TreeItem* parent);
    void Choose(TreeItem* item);
    Bookmark* SelectedBookmark() const;
    void ShowContextMenu(QPoint globalPoint);
    void OnRename();
    void OnDelete();
    void OnMove(bool up);
    void OnSetPosition();
    bool Confirm(int question);

    RefPtr<DjVuSource> m_source;
    DocumentSettings* m_settings = nullptr; // watched in user-bookmark mode
    Observable* m_application = nullptr;
    bool m_userMode = false;
    std::unordered_map<const TreeItem*, LinkRecord> m_links;
    PositionSource m_positionSource;
};
