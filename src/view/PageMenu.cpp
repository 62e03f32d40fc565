// SPDX-License-Identifier: GPL-3.0-or-later
// Adjusting the page context menu to the selection.
#include "PageMenu.h"

#include "CommandIds.h"
#include "StringTable.h"

#include <QAction>
#include <QMenu>
#include <initializer_list>

namespace {

// The string that names the copy item while a rectangle is selected.
constexpr int kCopySelectionText = 299;

// Loops over the list that actions() returned by value, so removing items does not disturb the
// iteration. Separators are ruled out first, because an action without data reads as command 0.
void RemoveItems(QMenu& menu, std::initializer_list<int> commands)
{
    for (QAction* action : menu.actions()) {
        for (int command : commands) {
            if (!action->isSeparator() && action->data().toInt() == command) {
                menu.removeAction(action);
                // Removing an action from a menu does not delete it. After the deletion the inner
                // loop must end, as its next comparison would read the deleted action.
                delete action;
                break;
            }
        }
    }
}

} // namespace

void AdjustPageMenu(QMenu& menu, const PageMenuContext& context)
{
    // A text selection takes precedence if both selections are set.
    if (context.textSelected) {
        RemoveItems(menu, {ID_ANNOTATION_DELETE, ID_ANNOTATION_EDIT, ID_HIGHLIGHT_SELECTION,
                           ID_EXPORT_SELECTION, ID_ZOOM_TO_SELECTION});
    } else if (context.rectSelected) {
        RemoveItems(menu, {ID_ANNOTATION_DELETE, ID_ANNOTATION_EDIT, ID_HIGHLIGHT_TEXT});
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator() && action->data().toInt() == ID_EDIT_COPY)
                action->setText(LoadString(kCopySelectionText));
        }
    } else {
        RemoveItems(menu, {ID_EDIT_COPY, ID_HIGHLIGHT_TEXT, ID_HIGHLIGHT_SELECTION,
                           ID_EXPORT_SELECTION, ID_ZOOM_TO_SELECTION});
        if (!context.overUserHighlight)
            RemoveItems(menu, {ID_ANNOTATION_DELETE, ID_ANNOTATION_EDIT});
    }
    // Removed items can leave separators at the top. The list is fetched anew for each test, so
    // several in a row go, and an emptied menu ends the loop.
    while (!menu.actions().isEmpty() && menu.actions().front()->isSeparator()) {
        QAction* separator = menu.actions().front();
        menu.removeAction(separator);
        delete separator;
    }
}
