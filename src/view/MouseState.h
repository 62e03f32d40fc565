// SPDX-License-Identifier: GPL-3.0-or-later
// What the page view keeps of the mouse: its tool, the drag in progress and the clicks.
#pragma once

#include "Geometry.h"
#include "ViewSelection.h"

#include <QPoint>

/// The mouse tools of a page view; the full-screen clicks are the full-screen view's only.
enum MouseTool
{
    ToolHand = 0,
    ToolSelectText = 1,
    ToolMagnifier = 2,
    ToolSelectRect = 3,
    ToolZoomRect = 4,
    ToolFullScreenClicks = 5,
};

/// Whether tool is one the "mode" setting keeps (the full-screen clicks are not).
inline bool IsStoredMouseTool(int tool)
{
    return tool >= ToolHand && tool <= ToolZoomRect;
}

/// What a drag in progress does.
enum class DragKind
{
    None,
    Hand,
    Text,
    Rectangle,
    Link, // a press on a link, followed at the release if the link is still under the pointer
    Magnifier,
};

/// The mouse state of a page view (window thread).
struct MouseState
{
    int tool = ToolHand;
    bool shiftDown = false; // kept by the application's key-state notifications
    bool ctrlDown = false;

    DragKind drag = DragKind::None;
    int pressPage = -1;
    QPoint pressScreenPosition; // screen coordinates of the press, or of the hand drag's start
    TextDrag textDrag;
    Point rectAnchor;        // page coordinates of the rectangle drag's start
    Point handOffset;        // the scroll position less the press page's image origin at the press
    bool stillPress = false; // a left press that has not moved yet
    int clickCount = 0;      // left presses since the view gained the focus
    bool rightPressed = false;
};
