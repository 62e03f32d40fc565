// SPDX-License-Identifier: GPL-3.0-or-later
// A toolbar with text labels and boxes standing in place of separators.
#pragma once

#include "Observer.h"

#include <QFont>
#include <QToolBar>
#include <vector>

/// A toolbar of the main frame: command buttons made from the commands' shared actions,
/// separators, text labels (loaded from the string table, reloaded when the interface language
/// changes) and controls held by fixed-width placeholders. It is 30 pixels high, draws its
/// background through the style and ignores right-button clicks. Observes the application
/// object for language changes. Main thread.
class CMyToolBar : public QToolBar, public Observer
{
    Q_OBJECT

public:
    /// appObservable is the application object (none in tests that need no language change).
    CMyToolBar(const QString& objectName, Observable* appObservable, QWidget* parent = nullptr);
    ~CMyToolBar() override;

    /// The toolbar's height. It is not fixed, so that the extension button can open the bar
    /// to more rows, showing the buttons a narrow window hides.
    static constexpr int kBarHeight = 30;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// Titles the bar (as its window menu lists it) with string stringId, reloaded with the
    /// labels.
    void SetTitleString(int stringId);
    /// Appends the buttons of a toolbar resource: command ids, 0 for a separator.
    void AddButtons(const std::vector<int>& ids);
    /// Inserts a label at position index (among the bar's items): the text of string stringId
    /// in font, in a button (text width + 3) pixels wide.
    void InsertLabel(int index, int stringId, const QFont& font);
    /// Inserts a placeholder of width pixels with id at position index, holding control
    /// narrowed by 3 pixels on each side.
    void InsertControl(int index, int id, int width, QWidget* control);
    /// Inserts a separator at position index.
    void InsertSeparator(int index);
    /// Turns the separator just before the button of command beforeId into the placeholder id
    /// holding control; false when there is no such separator.
    bool ReplaceSeparatorBefore(int beforeId, int id, int width, QWidget* control);

    /// The placeholder of id, or none.
    QWidget* GetPlaceholder(int id) const;
    /// The label of string stringId, or none.
    QWidget* GetLabel(int stringId) const;
    /// Reloads the title and the labels' texts and re-measures them, then lays the bar out again.
    void ReloadLabels();

    void OnNotification(Observable* source, const Message* message) override;

private:
    QAction* ItemAt(int index) const;

    Observable* m_appObservable = nullptr;
    int m_titleString = 0;
    std::vector<QWidget*> m_labels;
    std::vector<QWidget*> m_placeholders;
};
