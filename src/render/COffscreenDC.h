// SPDX-License-Identifier: GPL-3.0-or-later
// A reusable off-screen drawing surface for flicker-free painting.
#pragma once

#include "Geometry.h"

#include <QImage>
#include <QPainter>
#include <functional>

/// A painter over a cached 32-bit surface that only grows: a paint calls Create with the size
/// it needs, draws (choosing its own origin), copies the painted area to the window with one
/// drawImage of GetSurface() and calls Release. The surface stays allocated between paints and
/// is replaced, with 10 % slack, only when a paint needs more room. Used on one thread.
class COffscreenDC : public QPainter
{
public:
    COffscreenDC() = default;
    ~COffscreenDC();
    COffscreenDC(const COffscreenDC&) = delete;
    COffscreenDC& operator=(const COffscreenDC&) = delete;

    /// Makes sure the surface holds size and starts painting on it with the origin at its
    /// top-left corner; false when the surface cannot be had (callers then paint directly).
    bool Create(Size size);
    /// Ends painting; the surface stays for the next paint.
    void Release();
    /// One paint of clip (window coordinates) of target: draw paints in window coordinates on
    /// the surface, which then goes to target in one copy; straight on target when the surface
    /// cannot be had.
    void Paint(QPainter& target, const Rect& clip, const std::function<void(QPainter&)>& draw);

    const QImage& GetSurface() const { return m_surface; }
    /// The allocated size, which may exceed the last requested one.
    Size GetAllocatedSize() const { return m_allocated; }

private:
    QImage m_surface;
    Size m_allocated;
};
