// SPDX-License-Identifier: GPL-3.0-or-later
// Which items the page context menu offers.
#pragma once

class QMenu;

/// What the page context menu depends on.
struct PageMenuContext
{
    bool textSelected = false;
    bool rectSelected = false;
    bool overUserHighlight = false; // the menu was asked for over a highlight of the user's
};

/// Adjusts the page context menu (popup 0 of menu 131, each item carrying its command number as
/// data) to context: with text selected the highlight-editing items and the rectangle's items
/// go; with a rectangle selected the highlight-editing items and "highlight the text" go and the
/// copy item is named for the selection (string 299); without a selection the selection's items
/// go, and the highlight-editing items too unless the pointer is over a user highlight. A
/// separator left at the top goes as well.
void AdjustPageMenu(QMenu& menu, const PageMenuContext& context);
