// SPDX-License-Identifier: GPL-3.0-or-later
// When the full-screen view hides an idle mouse pointer.
#pragma once

#include <QPoint>
#include <cstdint>

/// The pointer of the full-screen view: hidden once the mouse has been idle for a while, shown
/// again at its next activity. Times are milliseconds of one monotonic clock. Window thread.
class CursorHider
{
public:
    /// The mouse must be idle longer than this before the pointer hides.
    static constexpr std::int64_t kIdleTime = 3500;

    /// Mouse activity at now (a press, a wheel turn, a drag, a move to another position than
    /// the last): restarts the idle time. Returns whether the pointer was hidden and is to be
    /// shown again.
    bool Activity(std::int64_t now);
    /// A mouse move to position at now: activity unless the pointer stayed where it was (the
    /// window system repeats moves when windows change under a still pointer).
    bool MovedTo(QPoint position, std::int64_t now);
    /// The view's timer at now: whether the pointer is to be hidden now. allowed says whether
    /// hiding may happen at all (the view has the focus, no drag or auto-scroll runs).
    bool Tick(std::int64_t now, bool allowed);
    bool IsHidden() const { return m_hidden; }

private:
    std::int64_t m_lastActivity = 0;
    bool m_started = false;
    bool m_hidden = false;
    QPoint m_position;
    bool m_positionKnown = false;
};
