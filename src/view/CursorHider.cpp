// SPDX-License-Identifier: GPL-3.0-or-later
// When the full-screen view hides an idle mouse pointer.
#include "CursorHider.h"

#include <utility>

bool CursorHider::Activity(std::int64_t now)
{
    m_lastActivity = now;
    m_started = true;
    return std::exchange(m_hidden, false);
}

bool CursorHider::MovedTo(QPoint position, std::int64_t now)
{
    if (m_positionKnown && position == m_position)
        return false;
    m_position = position;
    m_positionKnown = true;
    return Activity(now);
}

bool CursorHider::Tick(std::int64_t now, bool allowed)
{
    // The idle time counts from the first tick when nothing happened before it.
    if (!m_started) {
        m_started = true;
        m_lastActivity = now;
    }
    if (!allowed) {
        // A drag or a lost focus shows the pointer; the idle time starts again after it.
        m_lastActivity = now;
        return false;
    }
    if (m_hidden || now - m_lastActivity <= kIdleTime)
        return false;
    m_hidden = true;
    return true;
}
