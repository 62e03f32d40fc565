// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar boxes and their notifying edit.
#include "CMyComboBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <algorithm>

namespace {

// Row height in pixels by which SetUpBarBox divides a list depth to get a number of rows.
constexpr int kItemHeight = 16;

} // namespace

void SetUpBarBox(QComboBox* box, const QFont& font, int listDepth)
{
    box->setFont(font);
    // The division drops a partial row: a depth of 400 gives 400 / 16 = 25 rows. Depths under 16
    // still show one.
    box->setMaxVisibleItems(std::max(1, listDepth / kItemHeight));
    box->setFocusPolicy(Qt::StrongFocus);
}

CMyComboBox::CNotifyingEdit::CNotifyingEdit(QComboBox* box, int controlId)
    : QLineEdit(box), m_box(box), m_controlId(controlId)
{
}

void CMyComboBox::CNotifyingEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (m_box->view()->isVisible()) {
        // An open list takes Enter and Esc itself.
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The base class does not see the key from here on, so QLineEdit emits no returnPressed for
    // it.
    event->accept();
    const int code = key == Qt::Key_Escape ? CBN_CANCELEDIT : CBN_FINISHEDIT;
    // The two box classes share only QComboBox as a base and each has its own signal, so the cast
    // finds the one to emit.
    if (auto* box = qobject_cast<CMyComboBox*>(m_box))
        emit box->EditNotification(m_controlId, code);
    else if (auto* boxEx = qobject_cast<CMyComboBoxEx*>(m_box))
        emit boxEx->EditNotification(m_controlId, code);
}

CMyComboBox::CMyComboBox(int controlId, bool editable, QWidget* parent)
    : QComboBox(parent), m_controlId(controlId)
{
    if (editable) {
        setEditable(true);
        setLineEdit(new CNotifyingEdit(this, controlId));
        setInsertPolicy(QComboBox::NoInsert);
        // Has to follow setLineEdit, which gives an edit without a completer a default one.
        setCompleter(nullptr);
    }
}

void CMyComboBox::focusInEvent(QFocusEvent* event)
{
    // Qt makes the box the focus proxy of its edit, so focus meant for the edit arrives here too.
    m_hasFocus = true;
    QComboBox::focusInEvent(event);
}

void CMyComboBox::focusOutEvent(QFocusEvent* event)
{
    m_hasFocus = false;
    QComboBox::focusOutEvent(event);
}

CMyComboBoxEx::CMyComboBoxEx(int controlId, QWidget* parent)
    : QComboBox(parent), m_controlId(controlId)
{
    setEditable(true);
    setLineEdit(new CMyComboBox::CNotifyingEdit(this, controlId));
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
}

void CMyComboBoxEx::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // Emitted after the base class has handled the event, so receivers find the box already in its
    // focused state.
    emit FocusEntered();
}
