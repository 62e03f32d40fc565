// SPDX-License-Identifier: GPL-3.0-or-later
// A button that is a picture.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

/// A push button drawn as its bitmap alone: the bitmap shifts by one pixel while the button is
/// held down, a dotted rectangle shows the focus, and the pointer over it is the hand cursor.
/// What the picture means belongs in its tooltip and accessible name. Main thread.
class CMyBitmapButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CMyBitmapButton(QWidget* parent = nullptr);

    /// The picture; its device pixel ratio gives its size in logical pixels.
    void SetBitmap(const QPixmap& bitmap);
    const QPixmap& GetBitmap() const { return m_bitmap; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_bitmap;
};
