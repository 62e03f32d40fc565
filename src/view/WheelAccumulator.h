// SPDX-License-Identifier: GPL-3.0-or-later
// What a page view carries over from one wheel event to the next.
#pragma once

/// Touchpads send parts of a wheel notch: zooming and turning pages go by whole notches, and
/// pixel scrolling keeps the part of a pixel a turn leaves over. Deltas are in eighths of a
/// degree (a notch is 120), as Qt's angle deltas.
class WheelAccumulator
{
public:
    static constexpr int kNotch = 120;

    /// Adds delta and takes the whole notches done by now (negative toward the user).
    int TakeNotches(int delta)
    {
        m_notchDelta += delta;
        const int notches = m_notchDelta / kNotch;
        m_notchDelta -= notches * kNotch;
        return notches;
    }

    /// The whole pixels that delta scrolls at pixelsPerNotch, with the part of a pixel the last
    /// scroll left over; the part this one leaves is kept for the next.
    int TakePixels(int delta, int pixelsPerNotch)
    {
        const int scaled = delta * pixelsPerNotch + m_pixelRemainder;
        const int pixels = scaled / kNotch;
        m_pixelRemainder = scaled - pixels * kNotch;
        return pixels;
    }

private:
    int m_notchDelta = 0;     // toward the next whole notch
    int m_pixelRemainder = 0; // in pixels × kNotch
};
