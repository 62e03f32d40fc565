// SPDX-License-Identifier: GPL-3.0-or-later
// A toolbar with text labels and boxes standing in place of separators.
#include "CMyToolBar.h"

#include "Commands.h"
#include "StringTable.h"
#include "SystemColors.h"

#include <QAction>
#include <QPainter>

namespace {

// Labels start this far right of their button's left edge and add it to their width.
constexpr int kLabelIndent = 3;
// A control sits this far inside each side of its placeholder.
constexpr int kControlInset = 3;

/// A label button: the text of a string, drawn by the bar, single line, vertically centred,
/// without mnemonics, in the window-text colour.
class ToolBarLabel : public QWidget
{
public:
    // The font is set before Reload, which measures the text with it.
    ToolBarLabel(int stringId, const QFont& font, QWidget* parent)
        : QWidget(parent), m_stringId(stringId)
    {
        setFont(font);
        setEnabled(false);
        setObjectName(QStringLiteral("label%1").arg(stringId));
        Reload();
    }

    int StringId() const { return m_stringId; }
    const QString& Text() const { return m_text; }

    void Reload()
    {
        m_text = LoadString(m_stringId);
        // A text 40 pixels wide makes a label of 43, and paintEvent leaves the first 3 empty. The
        // width is fixed, so it has to be set again whenever the text changes.
        setFixedWidth(fontMetrics().horizontalAdvance(m_text) + kLabelIndent);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter dc(this);
        // The colour is taken from the system colours and not from the palette, so the disabled
        // label is not drawn greyed.
        dc.setPen(GetSystemQColor(SystemColor::WindowText));
        dc.drawText(QRect(kLabelIndent, 0, width() - kLabelIndent, height()),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
    }

private:
    int m_stringId;
    QString m_text;
};

/// A fixed-width stand-in for a separator that holds a control inside it.
class ControlPlaceholder : public QWidget
{
public:
    // The control must not be null. It becomes a child of the placeholder and is destroyed along
    // with it.
    ControlPlaceholder(int id, int width, QWidget* control, QWidget* parent)
        : QWidget(parent), m_control(control)
    {
        setObjectName(QStringLiteral("placeholder%1").arg(id));
        setFixedWidth(width);
        control->setParent(this);
    }

    QWidget* Control() const { return m_control; }

protected:
    void resizeEvent(QResizeEvent*) override { PlaceControl(); }

private:
    void PlaceControl()
    {
        const int controlHeight = m_control->sizeHint().height();
        // Keeps the control's preferred height and centres it: in a placeholder 100 by 30, a
        // control 22 high is placed at (3, 4) and is 94 wide.
        m_control->setGeometry(kControlInset, (height() - controlHeight) / 2,
                               width() - 2 * kControlInset, controlHeight);
    }

    QWidget* m_control;
};

} // namespace

CMyToolBar::CMyToolBar(const QString& objectName, Observable* appObservable, QWidget* parent)
    : QToolBar(parent), m_appObservable(appObservable)
{
    setObjectName(objectName);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Right-button clicks on the bar do nothing (the main window would offer a bar menu).
    setContextMenuPolicy(Qt::PreventContextMenu);
    if (m_appObservable)
        m_appObservable->AddObserver(this);
}

// Ends the observation, so that no notification reaches a destroyed bar. The observed object has
// to outlive the bar, as it is called here.
CMyToolBar::~CMyToolBar()
{
    if (m_appObservable)
        m_appObservable->RemoveObserver(this);
}

QSize CMyToolBar::sizeHint() const
{
    return {QToolBar::sizeHint().width(), kBarHeight};
}

QSize CMyToolBar::minimumSizeHint() const
{
    return {QToolBar::minimumSizeHint().width(), kBarHeight};
}

void CMyToolBar::AddButtons(const std::vector<int>& ids)
{
    for (int id : ids) {
        if (id == 0)
            addSeparator();
        else
            addAction(CommandAction(id));
    }
}

// Buttons, separators, labels and placeholders all count as items. An index out of range gives
// null, which Qt's insert functions take as "append at the end".
QAction* CMyToolBar::ItemAt(int index) const
{
    const QList<QAction*> items = actions();
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

void CMyToolBar::InsertLabel(int index, int stringId, const QFont& font)
{
    auto* label = new ToolBarLabel(stringId, font, this);
    insertWidget(ItemAt(index), label);
    // The list only refers to the label, for lookup and reloading; the bar owns the widget.
    m_labels.push_back(label);
}

void CMyToolBar::InsertControl(int index, int id, int width, QWidget* control)
{
    auto* placeholder = new ControlPlaceholder(id, width, control, this);
    insertWidget(ItemAt(index), placeholder);
    m_placeholders.push_back(placeholder);
}

void CMyToolBar::InsertSeparator(int index)
{
    insertSeparator(ItemAt(index));
}

// Works on the item directly before the button: for A, separator, B with B as the command, the
// placeholder goes in at index 1, pushing the separator to 2, and removing that leaves A,
// placeholder, B. On failure the control is not touched and stays with the caller.
bool CMyToolBar::ReplaceSeparatorBefore(int beforeId, int id, int width, QWidget* control)
{
    const QList<QAction*> items = actions();
    const qsizetype at = items.indexOf(CommandAction(beforeId));
    // An index of -1 means the command is not on the bar, and 0 that nothing stands before it.
    if (at < 1 || !items[at - 1]->isSeparator())
        return false;
    QAction* separator = items[at - 1];
    InsertControl(static_cast<int>(at - 1), id, width, control);
    removeAction(separator);
    // removeAction only takes the action off the bar, so it is deleted separately.
    delete separator;
    return true;
}

QWidget* CMyToolBar::GetPlaceholder(int id) const
{
    // The id is stored only in the object name, so this pattern must match the one in
    // ControlPlaceholder's constructor.
    const QString name = QStringLiteral("placeholder%1").arg(id);
    for (QWidget* placeholder : m_placeholders) {
        if (placeholder->objectName() == name)
            return placeholder;
    }
    return nullptr;
}

QWidget* CMyToolBar::GetLabel(int stringId) const
{
    for (QWidget* label : m_labels) {
        // The cast holds because InsertLabel alone fills m_labels, always with a ToolBarLabel.
        if (static_cast<ToolBarLabel*>(label)->StringId() == stringId)
            return label;
    }
    return nullptr;
}

void CMyToolBar::SetTitleString(int stringId)
{
    // Kept so that ReloadLabels can load the title again in the new language; 0 means no title
    // string was set.
    m_titleString = stringId;
    setWindowTitle(LoadString(stringId));
}

void CMyToolBar::ReloadLabels()
{
    if (m_titleString != 0)
        setWindowTitle(LoadString(m_titleString));
    for (QWidget* label : m_labels)
        static_cast<ToolBarLabel*>(label)->Reload();
    // The labels may have changed width, so the layout is told first and the bar then resized to
    // its new hint.
    updateGeometry();
    adjustSize();
}

void CMyToolBar::OnNotification(Observable*, const Message* message)
{
    // Other notifications are ignored; message must not be null.
    if (message->code == NOTE_LANGUAGE_CHANGED)
        ReloadLabels();
}
