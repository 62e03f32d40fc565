// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse cursors of the page view and which one a situation shows.
#pragma once

#include "MouseState.h"

class QCursor;

/// The cursors of the client area.
enum class ViewCursor
{
    Arrow,
    OpenHand,
    ClosedHand,
    TextBeam,
    Cross,
    Magnifier,
    Zoom,
    PointingHand,
};

/// What decides the cursor over the client area.
struct CursorSituation
{
    bool magnifierShown = false; // the magnifier runs, or this is the magnifier's own view
    DragKind drag = DragKind::None;
    int tool = ToolHand;
    bool shiftDown = false;
    bool ctrlDown = false;
    bool documentFits = false; // the whole document fits in the client area
    bool overTextPage = false; // over a page image (without its frame) whose page has text
    bool overLink = false;     // over a link or highlight with a link text
};

/// The cursor of a situation, the first rule that matches: the magnifier; the drag's cursor;
/// the magnifier for Ctrl or the magnifier tool without Shift; the pointing hand over a link;
/// the open hand for the hand tool or Shift when the document does not fit; the rectangle
/// tools' cross and zoom cursors; the text beam over text for the text tool; else the arrow.
ViewCursor ChooseCursor(const CursorSituation& situation);

/// The cursor itself: Qt's hands (the pointing one too), beam and cross; the magnifier and zoom
/// cursors drawn for the program.
QCursor MakeCursor(ViewCursor cursor);
