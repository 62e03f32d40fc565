// SPDX-License-Identifier: GPL-3.0-or-later
// A button that is a picture.
#include "CMyBitmapButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

constexpr int kMargin = 2; // room for the focus rectangle and the pressed shift

} // namespace

CMyBitmapButton::CMyBitmapButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void CMyBitmapButton::SetBitmap(const QPixmap& bitmap)
{
    m_bitmap = bitmap;
    // The size hint depends on the bitmap, so the layout has to ask again; update() covers a new
    // picture of the same size, which changes no geometry.
    updateGeometry();
    update();
}

QSize CMyBitmapButton::sizeHint() const
{
    // A bitmap of 64 x 32 pixels with ratio 2 counts as 32 x 16 here, so the hint is 36 x 20.
    // Without a bitmap the margins alone remain, 4 x 4.
    const QSize bitmap = m_bitmap.deviceIndependentSize().toSize();
    return bitmap + QSize(2 * kMargin, 2 * kMargin);
}

void CMyBitmapButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSize bitmap = m_bitmap.deviceIndependentSize().toSize();
    // Centred in whatever size the layout gave: 36 wide with a bitmap of 32 puts it at 2, and at 3
    // while held down.
    QPoint topLeft((width() - bitmap.width()) / 2, (height() - bitmap.height()) / 2);
    if (isDown())
        topLeft += QPoint(1, 1);
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.drawPixmap(topLeft, m_bitmap);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
