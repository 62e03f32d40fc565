// SPDX-License-Identifier: GPL-3.0-or-later
// One item of the program's tree control: its links to the items around it.
#include "TreeItem.h"

TreeItem* TreeItem::GetParent() const
{
    // The invisible root has no parent of its own.
    return m_parent && m_parent->m_parent ? m_parent : nullptr;
}

TreeItem* TreeItem::GetFirstChild() const
{
    return m_children.empty() ? nullptr : const_cast<TreeItem*>(&m_children.front());
}

TreeItem* TreeItem::GetLastChild() const
{
    return m_children.empty() ? nullptr : const_cast<TreeItem*>(&m_children.back());
}

TreeItem* TreeItem::GetNextSibling() const
{
    if (!m_parent)
        return nullptr;
    auto next = std::next(m_position);
    return next == m_parent->m_children.end() ? nullptr : &*next;
}

TreeItem* TreeItem::GetPrevSibling() const
{
    if (!m_parent || m_position == m_parent->m_children.begin())
        return nullptr;
    return &*std::prev(m_position);
}
