// SPDX-License-Identifier: GPL-3.0-or-later
// A reusable off-screen drawing surface for flicker-free painting.
#include "COffscreenDC.h"

#include <algorithm>

COffscreenDC::~COffscreenDC()
{
    Release();
}

bool COffscreenDC::Create(Size size)
{
    if (m_surface.isNull() || size.cx > m_allocated.cx || size.cy > m_allocated.cy) {
        // Grow with slack so that resizing a window by a few pixels does not reallocate.
        const int width = std::max(m_allocated.cx, static_cast<int>(size.cx * 1.1 + 0.5));
        const int height = std::max(m_allocated.cy, static_cast<int>(size.cy * 1.1 + 0.5));
        Release();
        m_surface = QImage();
        m_allocated = {};
        QImage surface(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
        if (!surface.isNull()) {
            m_surface = std::move(surface);
            m_allocated = {m_surface.width(), m_surface.height()};
        }
    }
    Release();
    if (m_surface.isNull() || !begin(&m_surface))
        return false;
    resetTransform();
    return true;
}

void COffscreenDC::Release()
{
    if (isActive())
        end();
}

void COffscreenDC::Paint(QPainter& target, const Rect& clip,
                         const std::function<void(QPainter&)>& draw)
{
    if (!Create({clip.Width(), clip.Height()})) {
        draw(target);
        return;
    }
    translate(-clip.left, -clip.top);
    draw(*this);
    Release();
    target.drawImage(clip.left, clip.top, m_surface, 0, 0, clip.Width(), clip.Height());
}
