// SPDX-License-Identifier: GPL-3.0-or-later
// The boxes of the toolbars: a combo box whose edit reports Enter and Esc.
#pragma once

#include <QComboBox>
#include <QLineEdit>

/// The notification codes of a box's edit: Enter and Esc.
constexpr int CBN_FINISHEDIT = 100;
constexpr int CBN_CANCELEDIT = 101;

/// The room below the page, zoom, language and dictionary boxes for their lists, in pixels.
constexpr int kBarBoxListDepth = 400;

/// Gives a toolbar box its font, a list as deep as listDepth pixels of 16-pixel items and the
/// keyboard focus by click and by Tab.
void SetUpBarBox(QComboBox* box, const QFont& font, int listDepth);

/// A toolbar combo box (page, zoom, language and dictionary boxes). An editable box's edit is a
/// CNotifyingEdit; the box knows whether it has the keyboard focus. Main thread.
class CMyComboBox : public QComboBox
{
    Q_OBJECT

public:
    /// The edit of an editable box: Enter and Esc are swallowed and reported to the frame as
    /// the box's EditNotification with CBN_FINISHEDIT or CBN_CANCELEDIT.
    class CNotifyingEdit : public QLineEdit
    {
    public:
        CNotifyingEdit(QComboBox* box, int controlId);

    protected:
        // Keys typed into the box (main thread).
        void keyPressEvent(QKeyEvent* event) override;

    private:
        QComboBox* m_box;
        int m_controlId;
    };

    /// controlId is the box's control id (1075 page box, 1076 zoom box, …); an editable box
    /// gets a notifying edit.
    CMyComboBox(int controlId, bool editable, QWidget* parent = nullptr);

    int GetControlId() const { return m_controlId; }
    /// Whether the keyboard focus is in the box (its edit included).
    bool HasFocus() const { return m_hasFocus; }

signals:
    /// Enter (CBN_FINISHEDIT) or Esc (CBN_CANCELEDIT) in the box's edit.
    void EditNotification(int controlId, int code);

protected:
    // Focus changes of the box (main thread).
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_controlId;
    bool m_hasFocus = false;
};

/// The lookup box of the dictionary toolbar: an editable, case-sensitive box without item
/// images, whose edit is a notifying edit and whose list is the search history. Main thread.
class CMyComboBoxEx : public QComboBox
{
    Q_OBJECT

public:
    explicit CMyComboBoxEx(int controlId, QWidget* parent = nullptr);

    int GetControlId() const { return m_controlId; }

signals:
    void EditNotification(int controlId, int code);
    /// The box got the keyboard focus.
    void FocusEntered();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    int m_controlId;
};
