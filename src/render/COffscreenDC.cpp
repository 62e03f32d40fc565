// SPDX-License-Identifier: GPL-3.0-or-later
// A reusable off-screen drawing surface for flicker-free painting.
#include "COffscreenDC.h"

#include "DevicePixels.h"

#include <algorithm>

COffscreenDC::~COffscreenDC()
{
    Release();
}

bool COffscreenDC::Create(Size logical, double ratio)
{
    Release();
    const Size size = DeviceSize(logical, ratio);
    if (m_surface.isNull() || size.cx > m_allocated.cx || size.cy > m_allocated.cy) {
        // Grow with slack so that resizing a window by a few pixels does not reallocate.
        const int width = std::max(m_allocated.cx, static_cast<int>(size.cx * 1.1 + 0.5));
        const int height = std::max(m_allocated.cy, static_cast<int>(size.cy * 1.1 + 0.5));
        m_surface = QImage();
        m_allocated = {};
        QImage surface(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
        if (!surface.isNull()) {
            m_surface = std::move(surface);
            m_allocated = {m_surface.width(), m_surface.height()};
        }
    }
    if (m_surface.isNull())
        return false;
    // The painter works in device pixels of the surface and scales logical drawing itself, so
    // that painters of the page view can reach whole device pixels (a bitmap drawn 1:1).
    m_surface.setDevicePixelRatio(1.0);
    if (!begin(&m_surface))
        return false;
    m_painted = size;
    m_ratio = ratio > 0 ? ratio : 1.0;
    resetTransform();
    if (m_ratio != 1.0)
        scale(m_ratio, m_ratio);
    return true;
}

void COffscreenDC::Release()
{
    if (!isActive())
        return;
    end();
    // Drawn with this ratio the surface lands on the window's device pixels unscaled.
    m_surface.setDevicePixelRatio(m_ratio);
}

void COffscreenDC::CopyTo(QPainter& dc, Point point) const
{
    dc.drawImage(QPointF(point.x, point.y), m_surface, QRectF(0, 0, m_painted.cx, m_painted.cy));
}
