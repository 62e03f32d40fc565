// SPDX-License-Identifier: GPL-3.0-or-later
// The search-results tab of the navigation pane: the matches of the last find all.
#pragma once

#include "ISearchResults.h"
#include "Observer.h"

#include <QTreeWidget>
#include <vector>

/// The list of the matches of the last find all, one row per match showing its excerpt, each
/// with its page and its range of the page's text. Choosing a row (a click, or Enter or Space)
/// tells the observers (the page view) with NOTE_MATCH_CHOSEN; the arrow keys only move the
/// selection, and filling or emptying the list tells nobody. A row's tip is its page number
/// (string 247). Main thread.
class CSearchResultsView : public QTreeWidget, public ISearchResults, public Observable
{
    Q_OBJECT

public:
    /// One match: its page (0-based) and its bytes of the page's text.
    struct Result
    {
        int page;
        int start;
        int end;
    };

    explicit CSearchResultsView(QWidget* parent = nullptr);

    void ClearResults() override;
    void AddResult(const QString& excerpt, int page, int start, int end) override;
    const std::vector<Result>& GetResults() const { return m_results; }

    /// Does nothing: typed keys do not look for rows.
    void keyboardSearch(const QString& search) override;

protected:
    // Presses in the list, before the list itself handles them: they tell what a selection
    // change that follows comes from.
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The list's selection changed, by the user or by filling and emptying it.
    void OnSelectionChanged();
    /// Tells the observers of the result of item.
    void ChooseItem(const QTreeWidgetItem* item);

    std::vector<Result> m_results;
    QIcon m_icon;
    bool m_quiet = false;    // selection changes are the list's own
    bool m_keyboard = false; // the last press was a key
};
