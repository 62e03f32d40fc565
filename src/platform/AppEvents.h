// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own posted event types: results that worker threads hand to window threads.
#pragma once

#include <QEvent>

// One number per kind of result, so that a window that receives several kinds can tell them
// apart; they sit above QEvent::User and never collide with Qt's own events.

/// A page's information (and, for a decode job, its decoded image) has arrived.
constexpr QEvent::Type kPageReadyEvent = static_cast<QEvent::Type>(QEvent::User + 1);
/// A page bitmap (or none) has arrived for a page view.
constexpr QEvent::Type kPageBitmapEvent = static_cast<QEvent::Type>(QEvent::User + 2);
/// A thumbnail (or none) has arrived for the thumbnails view.
constexpr QEvent::Type kThumbnailBitmapEvent = static_cast<QEvent::Type>(QEvent::User + 3);
/// A worker has finished and hands its modal dialog the result to end with.
constexpr QEvent::Type kWorkerFinishedEvent = static_cast<QEvent::Type>(QEvent::User + 6);
