// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own tree control: wrapping rows of even height, hot tracking, a tip over cut
// items, and notifications in the shape of the platform's tree-view notifications.
#pragma once

#include "COffscreenDC.h"
#include "Geometry.h"
#include "TreeItem.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QImage>
#include <memory>
#include <optional>
#include <vector>

class CTreeToolTip;

/// The images items show, all of one size.
struct TreeImageList
{
    QSize iconSize;
    std::vector<QImage> images;
};

/// What the control reports about an item in a notification.
struct TreeItemInfo
{
    TreeItem* item = nullptr;
    void* data = nullptr;
    unsigned state = 0; // TreeStateSelected | TreeStateExpanded
};

// clang-format off
/// The notification codes, those of the platform's tree views.
enum TreeNotificationCode : int
{
    TreeSelChanging = -401,  // before the selection moves; non-zero vetoes
    TreeSelChanged = -402,
    TreeItemExpanding = -405, // before an item opens (action 2) or closes (action 1); vetoes
    TreeItemExpanded = -406,
    TreeDeleteItem = -409,   // for every item deleted, old item
    TreeKeyDown = -412,      // every key press, before the control handles it
    TreeSameItemClicked = 1054, // a click by mouse on the item already selected
};
/// How a selection came about.
enum TreeAction : int { TreeByUnknown = 0, TreeByMouse = 1, TreeByKeyboard = 2 };
/// What Expand does; also the action of the expanding notifications.
enum TreeExpandCode : int { TreeCollapse = 1, TreeExpand = 2, TreeToggle = 3 };
/// The state bits of TreeItemInfo.
enum TreeItemState : unsigned { TreeStateSelected = 0x0002, TreeStateExpanded = 0x0020 };
/// The parts HitTest tells.
enum TreeHitPart : int { TreeHitText = 0, TreeHitImage = 1, TreeHitButton = 2, TreeHitRow = 3 };
// clang-format on

/// One notification to the owner.
struct TreeNotification
{
    const CMyTreeCtrl* control = nullptr;
    int code = 0;
    int action = TreeByUnknown;
    TreeItemInfo oldItem;
    TreeItemInfo newItem;
    int key = 0; // TreeKeyDown: the Qt key and its modifiers
    Qt::KeyboardModifiers modifiers;
};

/// Receives a tree control's notifications, synchronously; the answer is the veto where one
/// is asked for, and ignored otherwise.
class ITreeCtrlOwner
{
public:
    virtual ~ITreeCtrlOwner() = default;
    virtual int OnTreeNotify(const TreeNotification& notification) = 0;
};

/// The tree control. It owns its items under an invisible root and lays them out itself: rows
/// of even height (so the dotted connector lines line up), long texts wrapped onto several
/// lines when wrapping is on, the scroll bars decided by the layout. It draws through an
/// off-screen surface, underlines the item under the mouse in the hot-tracking colour with a
/// hand cursor, lays a tip over an item the window edge cuts, and reports a click on the
/// selected item so that its owner can act on it again. Main thread.
class CMyTreeCtrl : public QAbstractScrollArea
{
    Q_OBJECT

public:
    /// Insert positions among the siblings besides a sibling to follow.
    static TreeItem* const kFirst;
    static TreeItem* const kLast;

    explicit CMyTreeCtrl(QWidget* parent = nullptr);
    ~CMyTreeCtrl() override;

    void SetOwner(ITreeCtrlOwner* owner) { m_owner = owner; }

    /// Creates a collapsed item without data as a child of parent (none: top level) at after
    /// (kFirst, kLast or a child of parent to follow) and lays out unless in a bulk update.
    TreeItem* InsertItem(const QString& text, int image, int selectedImage,
                         TreeItem* parent = nullptr, TreeItem* after = kLast);
    /// Unlinks item with its subtree, sends item-deleted for each of its items (the item
    /// first, then its descendants) and frees them. A selection or hover inside the subtree
    /// ends without notification.
    void DeleteItem(TreeItem* item);
    void DeleteAllItems();
    void SetItemData(TreeItem* item, void* data) { item->m_data = data; }
    void* GetItemData(const TreeItem* item) const { return item->m_data; }
    void SetItemText(TreeItem* item, const QString& text);
    /// Exchanges the texts and the sub-items (with their expanded state) of two items; each
    /// keeps its place, images and data. Lays out unless in a bulk update.
    void ExchangeItems(TreeItem* first, TreeItem* second);

    /// The first top-level item, or none.
    TreeItem* GetFirstItem() const;
    const std::vector<TreeItem*>& GetVisibleItems() const { return m_visible; }
    TreeItem* GetSelectedItem() const { return m_selected; }
    TreeItem* GetHotItem() const { return m_hot; }
    /// Selects item (none: no selection) by action; see the selection rules in the source.
    void SelectItem(TreeItem* item, int action);
    /// Opens, closes or toggles item (TreeExpandCode).
    void Expand(TreeItem* item, int code);
    /// Scrolls vertically so that item's row is in view.
    void EnsureVisible(const TreeItem* item);

    /// While in a bulk update inserting, deleting and expanding do not lay out; the end lays
    /// out once and selects none when the selected item became hidden.
    void BeginUpdate();
    void EndUpdate();

    void SetItemHeight(int pixels);
    int GetItemHeight() const { return m_itemHeight; }
    void SetImageList(std::optional<TreeImageList> images);
    void SetWrapLongItems(bool wrap);
    bool GetWrapLongItems() const { return m_wrap; }
    void SetHasButtons(bool on);
    void SetHasLines(bool on);
    void SetLinesAtRoot(bool on);

    /// The item and its part under a client point; none outside all rows.
    struct HitResult
    {
        TreeItem* item = nullptr;
        int part = TreeHitRow;
    };
    HitResult HitTest(QPoint clientPoint) const;

    /// Content coordinates of the client area's top-left.
    Point GetScrollPosition() const;
    Size GetContentSize() const { return m_content; }
    /// The client area's size (the window without the scroll bars shown).
    Size GetClientSize() const;
    /// rect (content coordinates) in client coordinates.
    Rect ContentToClient(const Rect& rect) const;
    /// The tip window; shown only over a hot item the window edge cuts.
    CTreeToolTip* GetToolTip() const { return m_tip; }
    const QFont& GetItemFont() const { return m_font; }

protected:
    // Paint requests of the client area (window thread).
    void paintEvent(QPaintEvent* event) override;
    // Size changes of the window: the layout depends on the width.
    void resizeEvent(QResizeEvent* event) override;
    // Scroll-bar moves, by the bars, the wheel or EnsureVisible.
    void scrollContentsBy(int dx, int dy) override;
    // Mouse input over the client area.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Style, font and palette changes.
    void changeEvent(QEvent* event) override;
    // The tree is hidden (another tab, a closing window): the hover and its tip end.
    void hideEvent(QHideEvent* event) override;
    // Events of the client area the scroll area does not pass on: leaving, context menus.
    bool viewportEvent(QEvent* event) override;

private:
    friend class CTreeToolTip;

    int SendNotify(int code, int action, TreeItem* oldItem, TreeItem* newItem, int key = 0,
                   Qt::KeyboardModifiers modifiers = {});
    TreeItemInfo InfoOf(TreeItem* item) const;

    // Layout (CMyTreeCtrl_Layout.cpp).
    void Layout();
    int LayoutWalk(int clientWidth);
    int LayoutItem(TreeItem& item, int depth, int y, int clientWidth, int textOffset);
    void ApplyScrollBars(bool horizontal, bool vertical, Size client);
    void UpdateFonts();
    void UpdateButtonGlyphs();
    void RelayoutUnlessBulk();
    /// Sets a layout flag and lays out when it changed.
    void SetFlag(bool& flag, bool on);
    /// The client area's full size, as if no scroll bar were shown.
    Size GetFullSize() const;
    void ScrollTo(Point position);

    // Painting (CMyTreeCtrl_Paint.cpp).
    void DrawItem(QPainter& dc, const TreeItem& item, bool focused) const;
    void DrawLines(QPainter& dc, const TreeItem& item) const;
    void DrawButton(QPainter& dc, const TreeItem& item) const;
    void InvalidateItem(const TreeItem* item);

    // Mouse, hover and keys (CMyTreeCtrl_Input.cpp).
    void UpdateHover(QPoint clientPoint);
    void EndHover();
    void UpdateHoverAtCursor();
    void ShowTip();
    void OnTipLeft(int generation);
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
    TreeItem* PageUpTarget() const;
    TreeItem* PageDownTarget() const;
    void OnRightButton(QMouseEvent* event);
    void SendContextMenu(QPoint clientPoint, QPoint globalPoint, bool fromMouse);
    int TakeWheelDelta(int angleDelta);

    TreeItem m_root;
    std::vector<TreeItem*> m_visible;
    TreeItem* m_selected = nullptr;
    TreeItem* m_hot = nullptr;
    ITreeCtrlOwner* m_owner = nullptr;

    int m_itemHeight = 20;
    std::optional<TreeImageList> m_images;
    bool m_wrap = true;
    bool m_hasButtons = false;
    bool m_hasLines = false;
    bool m_linesAtRoot = false;
    bool m_bulkUpdate = false;
    bool m_inLayout = false;
    Size m_laidOutSize; // the full client size of the last layout
    Size m_clientSize;  // the client size the last layout left beside its scroll bars
    Size m_content;
    Size m_buttonSize{9, 9};
    bool m_themedButtons = false;
    QImage m_buttonGlyphs[2]; // the style's closed and open glyph, when it draws one

    QFont m_font;
    QFont m_hotFont;
    std::unique_ptr<TextMeasure> m_measure; // of m_font
    int m_fontHeight = 0;
    CTreeToolTip* m_tip = nullptr; // a top-level window the control owns
    int m_tipGeneration = 0;
    bool m_mouseOverTip = false;
    bool m_menuFromRelease = false;
    int m_wheelDelta = 0; // angle delta toward the next whole notch
    COffscreenDC m_offscreen;
};
