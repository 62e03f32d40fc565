// SPDX-License-Identifier: GPL-3.0-or-later
// A horizontal slider with tick marks at chosen positions.
#pragma once

#include <QSlider>
#include <vector>

/// A horizontal slider that draws its tick marks below the groove at the given positions
/// (QSlider knows only one tick interval). Arrow keys move it by its single step, page keys
/// by its page step, as QSlider does. Main thread.
class CMySlider : public QSlider
{
    Q_OBJECT

public:
    explicit CMySlider(QWidget* parent = nullptr);

    /// Draws ticks at positions (slider values); positions outside the range are not drawn.
    void SetTickPositions(std::vector<int> positions);
    const std::vector<int>& GetTickPositions() const { return m_ticks; }
    /// Ticks at minimum, minimum + interval, ... up to the maximum.
    static std::vector<int> EveryNth(int minimum, int maximum, int interval);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> m_ticks;
};
