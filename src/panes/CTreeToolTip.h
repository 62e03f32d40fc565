// SPDX-License-Identifier: GPL-3.0-or-later
// The borderless tip a tree control lays over an item that its window edge cuts.
#pragma once

#include "WrappedText.h"

#include <QFont>
#include <QWidget>
#include <vector>

class CMyTreeCtrl;

/// A top-most popup that never takes the focus or activation, laid exactly over the tree's hot
/// item and showing its whole text at the same place and with the same wrapping as the tree,
/// framed in the info-text colour on the info background. The mouse over it acts on the tree:
/// a left press selects the hot item, right-button events are passed to the tree at the same
/// screen point, wheel turns scroll the tree, and leaving it lets the tree update its hover.
/// Each showing advances the tree's tip generation. Owned by its tree. Main thread.
class CTreeToolTip : public QWidget
{
    Q_OBJECT

public:
    explicit CTreeToolTip(CMyTreeCtrl& tree);

    /// Shows text (drawn with lines, or on one line without them) at textOffset inside the
    /// tip, the tip covering globalRect.
    void ShowTip(const QRect& globalRect, const WrappedText& text,
                 const std::vector<WrappedText::Line>* lines, QPoint textOffset, const QFont& font);
    /// The generation of the tree's tip that the mouse last moved over.
    int GetEnteredGeneration() const { return m_enteredGeneration; }

protected:
    // Painting, mouse and wheel input, leaving: the window system, main thread.
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    /// Hides the tip and hands a right-button event to the tree at the same screen point.
    void PassToTree(QMouseEvent* event);

    CMyTreeCtrl& m_tree;
    WrappedText m_text;
    std::vector<WrappedText::Line> m_lines;
    bool m_wrapped = false;
    QPoint m_textOffset;
    QFont m_font;
    int m_enteredGeneration = -1;
};
