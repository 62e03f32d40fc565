// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's status bar: the message pane and five panes that fit their texts.
#pragma once

#include <QStatusBar>
#include <QString>
#include <vector>

/// The status bar: pane 0 shows menu and toolbar prompts or a notice drawn white on navy; the
/// further panes (one per id) are exactly as wide as their text plus 2 pixels, and borderless,
/// disabled and zero wide while they have nothing to show. A pane is rewritten and re-measured
/// only when its text changes. Main thread.
class CMyStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    /// Makes one pane for each id after the message pane, in that order.
    explicit CMyStatusBar(const std::vector<int>& paneIds, QWidget* parent = nullptr);

    /// Sets pane id's text (empty: nothing to show) and tooltip; false for an unknown id.
    bool SetPaneText(int id, const QString& text, const QString& tooltip = {});
    /// The pane of id, or none.
    QWidget* GetPane(int id) const;
    QString GetPaneText(int id) const;

    /// Shows text in the message pane white on navy until the next ordinary message.
    void SetNotice(const QString& text);
    /// Returns the message pane to its idle text (none), ending a notice.
    void ShowIdleText();
    const QString& GetNotice() const { return m_notice; }
    /// The rectangle of the message pane.
    QRect GetMessagePaneRect() const;

protected:
    // Painting from the window system (main thread).
    void paintEvent(QPaintEvent* event) override;

private:
    struct Pane
    {
        int id;
        QWidget* widget;
        QString text;
    };

    void OnMessageChanged();

    std::vector<Pane> m_panes;
    QString m_notice;
    bool m_settingNotice = false;
};
