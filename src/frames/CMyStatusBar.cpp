// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's status bar.
#include "CMyStatusBar.h"

#include <QPainter>

namespace {

// The notice is drawn on navy between the pane's left edge + 8 and its right edge − 5.
const QColor kNoticeBackground(0, 0, 128);
constexpr int kNoticeLeft = 8;
constexpr int kNoticeRight = 5;
// A pane is as wide as its text and this much more.
constexpr int kPaneExtra = 2;

/// One status pane: its text, single line, vertically centred.
class StatusPane : public QWidget
{
public:
    StatusPane(int id, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pane%1").arg(id));
    }

    void SetText(const QString& text)
    {
        m_text = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter dc(this);
        dc.setPen(palette().color(QPalette::WindowText));
        dc.drawText(rect().adjusted(1, 0, 0, 0),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
    }

private:
    QString m_text;
};

} // namespace

CMyStatusBar::CMyStatusBar(const std::vector<int>& paneIds, QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("statusBar"));
    setSizeGripEnabled(true);
    for (int id : paneIds) {
        auto* widget = new StatusPane(id, this);
        addPermanentWidget(widget);
        widget->setFixedWidth(0);
        widget->setEnabled(false);
        widget->hide();
        m_panes.push_back({id, widget, QString()});
    }
    connect(this, &QStatusBar::messageChanged, this, &CMyStatusBar::OnMessageChanged);
}

QWidget* CMyStatusBar::GetPane(int id) const
{
    for (const Pane& pane : m_panes) {
        if (pane.id == id)
            return pane.widget;
    }
    return nullptr;
}

QString CMyStatusBar::GetPaneText(int id) const
{
    for (const Pane& pane : m_panes) {
        if (pane.id == id)
            return pane.text;
    }
    return {};
}

bool CMyStatusBar::SetPaneText(int id, const QString& text, const QString& tooltip)
{
    for (Pane& pane : m_panes) {
        if (pane.id != id)
            continue;
        if (pane.widget->toolTip() != tooltip)
            pane.widget->setToolTip(tooltip);
        if (pane.text == text)
            return true;
        pane.text = text;
        auto* widget = static_cast<StatusPane*>(pane.widget);
        widget->SetText(text);
        if (text.isEmpty()) {
            // Nothing to show: no border (a hidden item gets none), disabled, zero wide.
            widget->setFixedWidth(0);
            widget->setEnabled(false);
            widget->hide();
        } else {
            widget->setFixedWidth(fontMetrics().horizontalAdvance(text) + kPaneExtra);
            widget->setEnabled(true);
            widget->show();
        }
        return true;
    }
    return false;
}

void CMyStatusBar::SetNotice(const QString& text)
{
    m_settingNotice = true;
    clearMessage();
    m_settingNotice = false;
    m_notice = text;
    update();
}

void CMyStatusBar::ShowIdleText()
{
    clearMessage();
    if (m_notice.isEmpty())
        return;
    m_notice.clear();
    update();
}

void CMyStatusBar::OnMessageChanged()
{
    // An ordinary text in the message pane ends the notice.
    if (m_settingNotice || m_notice.isEmpty())
        return;
    m_notice.clear();
    update();
}

QRect CMyStatusBar::GetMessagePaneRect() const
{
    int right = width();
    for (const Pane& pane : m_panes) {
        if (pane.widget->isVisible())
            right = std::min(right, pane.widget->geometry().left());
    }
    return QRect(QPoint(0, 1), QPoint(right - 3, height() - 1));
}

void CMyStatusBar::paintEvent(QPaintEvent* event)
{
    QStatusBar::paintEvent(event);
    if (m_notice.isEmpty())
        return;
    QPainter dc(this);
    // The notice's band reaches one pixel above the pane.
    const QRect pane = GetMessagePaneRect().adjusted(0, -1, 0, 0);
    dc.fillRect(pane, kNoticeBackground);
    dc.setPen(Qt::white);
    dc.drawText(pane.adjusted(kNoticeLeft, 0, -kNoticeRight, 0),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_notice);
}
