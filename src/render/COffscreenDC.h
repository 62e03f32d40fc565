// SPDX-License-Identifier: GPL-3.0-or-later
// A reusable off-screen drawing surface for flicker-free painting.
#pragma once

#include "Geometry.h"

#include <QImage>
#include <QPainter>

/// A painter over a cached 32-bit surface that only grows: a paint calls Create with the
/// logical size it needs and the window's device pixel ratio, draws in logical pixels
/// (choosing its own origin), calls Release and copies the painted area to the window with
/// CopyTo, device pixel for device pixel. The surface stays allocated between paints and is
/// replaced, with 10 % slack, only when a paint needs more room. Used on one thread.
class COffscreenDC : public QPainter
{
public:
    COffscreenDC() = default;
    ~COffscreenDC();
    COffscreenDC(const COffscreenDC&) = delete;
    COffscreenDC& operator=(const COffscreenDC&) = delete;

    /// Makes sure the surface holds size (logical pixels) at ratio device pixels per logical
    /// pixel and starts painting on it with the origin at its top-left corner, scaled by ratio;
    /// false when the surface cannot be had (callers then paint directly).
    bool Create(Size size, double ratio = 1.0);
    /// Ends painting; the surface stays for the next paint.
    void Release();
    /// Draws the area of the last Create onto dc with its top-left at point (dc's logical
    /// coordinates), after Release.
    void CopyTo(QPainter& dc, Point point) const;

    /// The surface, in device pixels; after Release it carries the ratio it was painted at.
    const QImage& GetSurface() const { return m_surface; }
    /// The allocated size in device pixels, which may exceed the last requested one.
    Size GetAllocatedSize() const { return m_allocated; }

private:
    QImage m_surface;
    Size m_allocated;
    Size m_painted; // device pixels of the last Create
    double m_ratio = 1.0;
};
