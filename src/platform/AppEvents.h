// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own event types: the window messages its windows and workers send each other.
#pragma once

#include <QEvent>

// One number per kind, as the program has always numbered its window messages (WM_APP, 0x8000,
// plus an offset), so that a window that receives several kinds can tell them apart. They lie
// between QEvent::User and QEvent::MaxUser and never collide with Qt's own events.

/// The number of the program's own event at offset from WM_APP.
constexpr QEvent::Type AppEvent(int offset)
{
    return static_cast<QEvent::Type>(0x8000 + offset);
}

// Results that worker threads post to window threads (WorkerResultEvent).
/// A page's information (and, for a decode job, its decoded image) has arrived.
constexpr QEvent::Type kPageReadyEvent = AppEvent(1);
/// A page bitmap (or none) has arrived for a page view.
constexpr QEvent::Type kPageBitmapEvent = AppEvent(2);
/// A thumbnail (or none) has arrived for the thumbnails view.
constexpr QEvent::Type kThumbnailBitmapEvent = AppEvent(3);
/// A worker has finished and hands its modal dialog the result to end with.
constexpr QEvent::Type kWorkerFinishedEvent = AppEvent(6);
/// A worker reports its progress to its modal dialog: a status text, a range or a position.
constexpr QEvent::Type kWorkerProgressEvent = AppEvent(7);

// Requests that the navigation pane sends, synchronously and without parameters, to the
// document window that holds it: the first ancestor that accepts the event.
/// Expand the collapsed pane.
constexpr QEvent::Type kPaneExpandEvent = AppEvent(0x16D);
/// Collapse the pane to its tab strip.
constexpr QEvent::Type kPaneCollapseEvent = AppEvent(0x16E);
