// SPDX-License-Identifier: GPL-3.0-or-later
// The search-results tab of the navigation pane.
#include "CSearchResultsView.h"

#include "StringIds.h"
#include "StringTable.h"
#include "TextFormat.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

constexpr int kRowHeight = 20;
constexpr int kImageSize = 16;
// The image of a result in the tree images' strip: the third of three.
constexpr int kResultImage = 2;
// An item's data: the index of its result.
constexpr int kResultRole = Qt::UserRole;

/// Draws the rows as the style does, each kRowHeight pixels high.
class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
    }
};

} // namespace

CSearchResultsView::CSearchResultsView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // A flat list: no item has children, so no buttons or lines are drawn.
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setMouseTracking(true);
    setIconSize(QSize(kImageSize, kImageSize));
    setItemDelegate(new RowDelegate(this));
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    // The image stays the same when its row is selected.
    const QPixmap strip(QStringLiteral(":/icons/tree-images.png"));
    const QPixmap image = strip.copy(kResultImage * kImageSize, 0, kImageSize, kImageSize);
    m_icon.addPixmap(image, QIcon::Normal);
    m_icon.addPixmap(image, QIcon::Selected);

    connect(this, &QTreeWidget::itemSelectionChanged, this,
            &CSearchResultsView::OnSelectionChanged);
}

void CSearchResultsView::ClearResults()
{
    m_quiet = true;
    clear();
    m_results.clear();
    m_quiet = false;
}

void CSearchResultsView::AddResult(const QString& excerpt, int page, int start, int end)
{
    m_results.push_back({page, start, end});
    m_quiet = true;
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, excerpt);
    item->setIcon(0, m_icon);
    item->setData(0, kResultRole, static_cast<int>(m_results.size() - 1));
    item->setData(0, Qt::ToolTipRole,
                  ReplaceConversion(LoadString(IDS_RESULT_TIP), QString::number(page + 1)));
    m_quiet = false;
}

void CSearchResultsView::keyboardSearch(const QString&) {}

void CSearchResultsView::mousePressEvent(QMouseEvent* event)
{
    m_keyboard = false;
    QTreeWidget::mousePressEvent(event);
}

void CSearchResultsView::keyPressEvent(QKeyEvent* event)
{
    m_keyboard = true;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        const QList<QTreeWidgetItem*> selected = selectedItems();
        if (!selected.isEmpty())
            ChooseItem(selected.front());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CSearchResultsView::OnSelectionChanged()
{
    if (m_quiet || m_keyboard)
        return;
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (!selected.isEmpty())
        ChooseItem(selected.front());
}

void CSearchResultsView::ChooseItem(const QTreeWidgetItem* item)
{
    const int index = item->data(0, kResultRole).toInt();
    if (index < 0 || index >= static_cast<int>(m_results.size()))
        return;
    const Result& result = m_results[static_cast<std::size_t>(index)];
    Notify(MatchMsg(NOTE_MATCH_CHOSEN, result.page, result.start, result.end));
}
