// SPDX-License-Identifier: GPL-3.0-or-later
// One item of the program's tree control.
#pragma once

#include "Geometry.h"
#include "WrappedText.h"

#include <QString>
#include <list>
#include <vector>

class CMyTreeCtrl;

/// One item of a tree control. The control allocates, lays out and frees it; owners refer to it
/// by pointer until it is deleted (item-deleted tells them). Geometry is in content
/// coordinates (the origin at the top-left of the whole laid-out tree). Main thread.
class TreeItem
{
public:
    const QString& GetText() const { return m_text; }
    void* GetData() const { return m_data; }
    /// The parent item; none for a top-level item.
    TreeItem* GetParent() const;
    TreeItem* GetFirstChild() const;
    TreeItem* GetLastChild() const;
    TreeItem* GetNextSibling() const;
    TreeItem* GetPrevSibling() const;
    bool HasChildren() const { return !m_children.empty(); }
    bool IsExpanded() const { return !m_collapsed; }
    /// The position among the visible items, −1 while hidden under a collapsed ancestor.
    int GetVisibleIndex() const { return m_visibleIndex; }

    const Rect& GetRowRect() const { return m_row; }
    const Rect& GetTextRect() const { return m_textRect; }
    const Rect& GetSelectionRect() const { return m_selection; }
    const Rect& GetButtonRect() const { return m_button; }
    const Rect& GetImageRect() const { return m_imageRect; }

private:
    friend class CMyTreeCtrl;

    QString m_text;
    WrappedText m_measured;                 // m_text in the control's font
    std::vector<WrappedText::Line> m_lines; // the wrapped lines of the last layout, or none
    bool m_measuredValid = false;
    int m_image = -1;
    int m_selectedImage = -1;
    bool m_collapsed = true;
    Rect m_row;
    Rect m_textRect;
    Rect m_selection;
    Rect m_button;
    Rect m_imageRect;
    Point m_buttonCentre;
    int m_connectorEnd = 0;
    void* m_data = nullptr;
    TreeItem* m_parent = nullptr; // the control's invisible root for top-level items
    std::list<TreeItem> m_children;
    std::list<TreeItem>::iterator m_position; // in the parent's list
    int m_visibleIndex = -1;
};
