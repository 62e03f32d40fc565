// SPDX-License-Identifier: GPL-3.0-or-later
// The borderless tip a tree control lays over an item that its window edge cuts.
#include "CTreeToolTip.h"

#include "CMyTreeCtrl.h"
#include "DrawingFunctions.h"
#include "SystemColors.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

// Paints a stored copy of one item's text in a small window above the tree and turns mouse input
// there into actions on the tree. ShowTip keeps all that paintEvent later draws, so a repaint
// needs nothing from the caller. Entering or moving over the tip records the tree's current tip
// generation, and leaveEvent hands that recorded number back.
CTreeToolTip::CTreeToolTip(CMyTreeCtrl& tree)
    : QWidget(&tree, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_tree(tree)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt then skips erasing the background, so paintEvent must fill the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void CTreeToolTip::ShowTip(const QRect& globalRect, const WrappedText& text,
                           const std::vector<WrappedText::Line>* lines, QPoint textOffset,
                           const QFont& font)
{
    m_text = text;
    // Kept apart from m_lines because a null pointer (one line) and an empty list would look the
    // same once copied.
    m_wrapped = lines != nullptr;
    m_lines = lines ? *lines : std::vector<WrappedText::Line>{};
    m_textOffset = textOffset;
    m_font = font;
    setGeometry(globalRect);
    show();
    // A tip that is already visible at the same place gets no repaint from setGeometry or show, so
    // new text has to ask for one.
    update();
}

void CTreeToolTip::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    const Rect area{0, 0, width(), height()};
    dc.fillRect(area.ToQRect(), GetSystemQColor(SystemColor::InfoBackground));
    FrameRectangle(dc, area, GetSystemColor(SystemColor::InfoText));
    dc.setFont(m_font);
    dc.setPen(GetSystemQColor(SystemColor::InfoText));
    m_text.Draw(dc, m_textOffset.x(), m_textOffset.y(), m_wrapped ? &m_lines : nullptr);
}

void CTreeToolTip::mouseMoveEvent(QMouseEvent* event)
{
    m_tree.m_mouseOverTip = true;
    m_enteredGeneration = m_tree.m_tipGeneration;
    event->accept();
}

void CTreeToolTip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        if (TreeItem* hot = m_tree.GetHotItem()) {
            m_tree.setFocus(Qt::MouseFocusReason);
            m_tree.SelectItem(hot, TreeByMouse);
        }
        return;
    }
    if (event->button() == Qt::RightButton)
        PassToTree(event);
}

void CTreeToolTip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        PassToTree(event);
}

void CTreeToolTip::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        PassToTree(event);
    else
        event->accept();
}

void CTreeToolTip::PassToTree(QMouseEvent* event)
{
    event->accept();
    hide();
    // A generation recorded before this point no longer equals the tree's.
    ++m_tree.m_tipGeneration;
    QWidget* viewport = m_tree.viewport();
    const QPointF global = event->globalPosition();
    // A new event is built because the position must be relative to the viewport. sendEvent
    // returns after delivery, so the event can live on the stack.
    QMouseEvent passed(event->type(), viewport->mapFromGlobal(global), global, event->button(),
                       event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(viewport, &passed);
}

void CTreeToolTip::wheelEvent(QWheelEvent* event)
{
    m_tree.wheelEvent(event);
}

void CTreeToolTip::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_tree.m_mouseOverTip = true;
    m_enteredGeneration = m_tree.m_tipGeneration;
}

void CTreeToolTip::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_tree.OnTipLeft(m_enteredGeneration);
}
