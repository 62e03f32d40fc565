// SPDX-License-Identifier: GPL-3.0-or-later
// The page index of a dictionary document: a look-up box above the tree of head-word ranges.
#pragma once

#include "CMyTreeCtrl.h"
#include "Observer.h"
#include "PageIndex.h"

#include <QWidget>
#include <vector>

class CMyComboBoxEx;
class DjVuSource;

/// The navigation pane's page of a dictionary: a look-up box with the search history over a
/// fully expanded tree of the index's head-word ranges. Typing a word selects the range it
/// falls in; Enter in the box, Enter or Space in the tree or a click on a range opens the
/// range's page: the observers (the page view) hear NOTE_LINK_CHOSEN with its link. Page Up,
/// Page Down and the arrow keys typed in the box move the tree's selection, which copies the
/// range's word into the box. The tree cannot be collapsed. Main thread.
class CPageIndexWnd : public QWidget, public ITreeCtrlOwner, public Observable
{
    Q_OBJECT

public:
    /// The gap between the box and the tree's frame, and the room right of the box.
    static constexpr int kBoxGap = 6;
    static constexpr int kBoxInset = 4;

    explicit CPageIndexWnd(QWidget* parent = nullptr);
    ~CPageIndexWnd() override;

    /// Builds the tree from the source's page index and character map; false when there is no
    /// index, it is not well formed or it holds no range (the pane is then not shown).
    bool LoadIndex(DjVuSource* source);
    /// Puts text into the box, selects its range and opens it (the dictionary bar's look-up).
    void LookUpWord(const QString& text);

    CMyComboBoxEx* GetLookupBox() const { return m_box; }
    CMyTreeCtrl* GetTree() const { return m_tree; }
    const PageIndex& GetIndex() const { return m_index; }
    /// The tree item of the range at position in the index, or none.
    TreeItem* GetItem(int position) const;

    int OnTreeNotify(const TreeNotification& notification) override;

protected:
    // Window events (main thread).
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Keys typed into the box before it sees them: the tree's selection keys go to the tree.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    /// Selects the range of the box's text without opening it.
    void LookUp();
    void OnBoxNotification(int code);
    void OnSelection(TreeItem* item, int action);
    void Open(TreeItem* item);
    int PositionOf(const TreeItem* item) const;

    CMyComboBoxEx* m_box = nullptr; // control id 1
    CMyTreeCtrl* m_tree = nullptr;  // control id 2
    CharacterMap m_map;
    PageIndex m_index;
    std::vector<TreeItem*> m_items; // by position in the index
    // Set while the pane itself changes the box's text or the tree's selection, so that what
    // that causes does not act.
    bool m_updating = false;
};
