// SPDX-License-Identifier: GPL-3.0-or-later
// The page index of a dictionary document.
#include "CPageIndexWnd.h"

#include "AppSettings.h"
#include "BookmarkImages.h"
#include "CMyComboBox.h"
#include "DjVuSource.h"
#include "SearchHistory.h"
#include "SystemColors.h"
#include "TextEncoding.h"
#include "XMLParser.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <cstdint>

namespace {

constexpr int kBoxControlId = 1;
constexpr int kListDepth = 180;
constexpr int kItemHeight = 20;
constexpr int kImage = 0;
constexpr int kSelectedImage = 1;
constexpr int kMinimumSize = 10;

// Left, Right, Home and End are not included, so they keep moving the cursor in the box's edit.
bool IsTreeKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown;
}

} // namespace

CPageIndexWnd::CPageIndexWnd(QWidget* parent) : QWidget(parent)
{
    m_box = new CMyComboBoxEx(kBoxControlId, this);
    SetUpBarBox(m_box, QApplication::font(), kListDepth);
    m_tree = new CMyTreeCtrl(this);
    m_tree->SetOwner(this);
    m_tree->SetImageList(BookmarkImages());
    m_tree->SetItemHeight(kItemHeight);
    // Ranges stay on one line whatever the bookmark trees do.
    m_tree->SetWrapLongItems(false);
    setFocusProxy(m_box);

    connect(m_box, &CMyComboBoxEx::EditNotification, this,
            [this](int, int code) { OnBoxNotification(code); });
    connect(m_box, &CMyComboBoxEx::FocusEntered, this,
            [this] { RefillFromSearchHistory(m_box, GetAppSettings().searchHistory); });
    // textEdited reports only the user's typing, not text set by the program, so the words copied
    // from the tree do not start a look-up.
    connect(m_box->lineEdit(), &QLineEdit::textEdited, this, &CPageIndexWnd::LookUp);
    // A text chosen from the history's list is looked up as if it had been typed.
    connect(m_box, &QComboBox::activated, this, &CPageIndexWnd::LookUp);
    // The box has the keyboard focus for its edit; both may see the keys first.
    m_box->installEventFilter(this);
    m_box->lineEdit()->installEventFilter(this);
    Layout();
}

CPageIndexWnd::~CPageIndexWnd()
{
    // The child tree is deleted by the QWidget destructor, after this class's own members are
    // gone. Clearing the owner keeps it from notifying a half-destroyed pane.
    m_tree->SetOwner(nullptr);
}

bool CPageIndexWnd::LoadIndex(DjVuSource* source)
{
    const DictionaryMetadata* info = source ? source->GetDictionaryInfo() : nullptr;
    if (!info || info->pageIndex.empty())
        return false;
    XMLParser parser;
    if (!parser.Parse(QByteArray::fromStdString(info->pageIndex)))
        return false;
    // The map has to be filled before the index is loaded with it; LookUp later normalises the
    // typed text with the same map.
    m_map.Load(info->charMap);

    m_tree->BeginUpdate();
    m_index.Load(*parser.GetRoot(), m_map);
    const std::vector<IndexEntry>& entries = m_index.GetEntries();
    m_items.clear();
    m_items.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const IndexEntry& entry = entries[i];
        // A parent has to come before its children in the entries, because its item is taken from
        // those already inserted. An entry with parent 1 hangs under m_items[1]; a negative parent
        // means the top level.
        TreeItem* parent =
            entry.parent >= 0 ? m_items[static_cast<std::size_t>(entry.parent)] : nullptr;
        TreeItem* item =
            m_tree->InsertItem(entry.label, kImage, kSelectedImage, parent, CMyTreeCtrl::kLast);
        // The position itself is stored in the pointer-sized item data, not an address. PositionOf
        // turns it back.
        m_tree->SetItemData(item, reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
        m_items.push_back(item);
    }
    // A second pass, because an item's children are inserted only after the item itself.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].hasChildren)
            m_tree->Expand(m_items[i], TreeExpand);
    }
    m_tree->EndUpdate();
    return !entries.empty();
}

TreeItem* CPageIndexWnd::GetItem(int position) const
{
    return position >= 0 && position < static_cast<int>(m_items.size())
               ? m_items[static_cast<std::size_t>(position)]
               : nullptr;
}

// The item is tested rather than its data: position 0 is stored as a null pointer and is still
// valid.
int CPageIndexWnd::PositionOf(const TreeItem* item) const
{
    return item ? static_cast<int>(reinterpret_cast<std::intptr_t>(m_tree->GetItemData(item))) : -1;
}

void CPageIndexWnd::LookUpWord(const QString& text)
{
    m_updating = true;
    m_box->setEditText(text);
    // Cleared before LookUp, which does nothing while the flag is set.
    m_updating = false;
    LookUp();
    Open(m_tree->GetSelectedItem());
}

void CPageIndexWnd::LookUp()
{
    if (m_updating)
        return;
    const QString text = m_box->currentText();
    if (text.isEmpty())
        return;
    const int position = m_index.Find(m_map.NormalizeKey(text));
    // The flag stops OnSelection from replacing the half-typed word with the word of the range
    // found. If the position is outside the index, GetItem passes null to the tree.
    m_updating = true;
    m_tree->SelectItem(GetItem(position), TreeByUnknown);
    m_updating = false;
}

void CPageIndexWnd::OnBoxNotification(int code)
{
    if (code != CBN_FINISHEDIT)
        return;
    // Covers the changes that storing the text in the history may make to the box. The range
    // opened afterwards is the one selected in the tree by then.
    m_updating = true;
    AddSearchHistoryText(GetAppSettings().searchHistory, m_box, m_box->currentText());
    QLineEdit* edit = m_box->lineEdit();
    edit->deselect();
    edit->end(false);
    m_updating = false;
    Open(m_tree->GetSelectedItem());
}

// A move by keyboard copies the range's word into the box but opens nothing; a click does both. A
// second click on the selected range arrives as TreeSameItemClicked and opens it again.
void CPageIndexWnd::OnSelection(TreeItem* item, int action)
{
    const int position = PositionOf(item);
    if (position < 0)
        return;
    if (!m_updating) {
        m_updating = true;
        QLineEdit* edit = m_box->lineEdit();
        m_box->setEditText(m_index.GetEntries()[static_cast<std::size_t>(position)].text);
        edit->deselect();
        edit->end(false);
        m_updating = false;
    }
    if (action == TreeByMouse)
        Open(item);
}

void CPageIndexWnd::Open(TreeItem* item)
{
    const int position = PositionOf(item);
    if (position < 0)
        return;
    const QString& url = m_index.GetEntries()[static_cast<std::size_t>(position)].url;
    // A range without a link can be selected, but opening it sends nothing.
    if (!url.isEmpty())
        Notify(LinkMsg(NOTE_LINK_CHOSEN, WideToUTF8(url)));
}

int CPageIndexWnd::OnTreeNotify(const TreeNotification& notification)
{
    switch (notification.code) {
    case TreeSelChanged:
    case TreeSameItemClicked:
        OnSelection(notification.newItem.item, notification.action);
        return 0;
    // A non-zero answer refuses the change. Only collapsing is refused, so the Expand calls in
    // LoadIndex go through.
    case TreeItemExpanding:
        // The index stays fully open.
        return notification.action == TreeCollapse ? 1 : 0;
    case TreeKeyDown:
        if (notification.key == Qt::Key_Return || notification.key == Qt::Key_Enter ||
            notification.key == Qt::Key_Space)
            Open(m_tree->GetSelectedItem());
        return 0;
    default:
        return 0;
    }
}

bool CPageIndexWnd::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_box || watched == m_box->lineEdit()) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsTreeKey(key->key())) {
            // The tree gets its own copy of the key press, and returning true keeps the original
            // from the box. The new selection comes back through OnTreeNotify, which puts its word
            // into the box.
            QKeyEvent forwarded(QEvent::KeyPress, key->key(), key->modifiers());
            QCoreApplication::sendEvent(m_tree, &forwarded);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CPageIndexWnd::Layout()
{
    const int w = width();
    const int h = m_box->sizeHint().height();
    m_box->setGeometry(0, 0, std::max(w - kBoxInset, kMinimumSize), h);
    // The extra pixel, like the tree's x of 1, leaves room for the frame line that paintEvent
    // draws around the tree. With a box 24 pixels high the tree starts at y = 31.
    const int top = h + kBoxGap + 1;
    m_tree->setGeometry(1, top, std::max(w - 1, kMinimumSize),
                        std::max(height() - top, kMinimumSize));
}

void CPageIndexWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
    update();
}

void CPageIndexWnd::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    const int w = width();
    const int h = m_box->height();
    const QColor face = GetSystemQColor(SystemColor::ButtonFace);
    // Fills the room right of the box, and the next line the gap below it. At a width of 200 the
    // box ends at x = 196 and this covers the last four columns.
    dc.fillRect(QRect(w - kBoxInset, 0, kBoxInset, h + kBoxGap), face);
    dc.fillRect(QRect(0, h, w, kBoxGap), face);
    dc.setPen(GetSystemQColor(SystemColor::ButtonShadow));
    dc.setBrush(Qt::NoBrush);
    const QRect frame = m_tree->geometry().adjusted(-1, -1, 1, 1);
    // drawRect with a one-pixel pen covers one pixel more than the given width and height, so the
    // rectangle is reduced to put the line directly outside the tree.
    dc.drawRect(frame.adjusted(0, 0, -1, -1));
}
