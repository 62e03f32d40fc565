// SPDX-License-Identifier: GPL-3.0-or-later
// A slider with tick marks at chosen positions.
#include "CMySlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

constexpr int kTickLength = 4;
constexpr int kTickGap = 1; // between the handle and the ticks

} // namespace

CMySlider::CMySlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    // The style keeps room for ticks below the groove; the ticks themselves are ours.
    setTickPosition(QSlider::TicksBelow);
}

void CMySlider::SetTickPositions(std::vector<int> positions)
{
    m_ticks = std::move(positions);
    update();
}

std::vector<int> CMySlider::EveryNth(int minimum, int maximum, int interval)
{
    std::vector<int> ticks;
    for (int position = minimum; interval > 0 && position <= maximum; position += interval)
        ticks.push_back(position);
    return ticks;
}

void CMySlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The same geometry as QSlider's own (ticks below), without the style's evenly spaced ticks.
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);

    // A tick lies under the centre the handle has at its position.
    QStyleOptionSlider at = option;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    for (int position : m_ticks) {
        if (position < minimum() || position > maximum())
            continue;
        at.sliderPosition = position;
        at.sliderValue = position;
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &at, QStyle::SC_SliderHandle, this);
        const int x = handle.center().x();
        const int top = handle.bottom() + 1 + kTickGap;
        painter.drawLine(x, top, x, std::min(top + kTickLength - 1, height() - 1));
    }
}
