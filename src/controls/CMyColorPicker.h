// SPDX-License-Identifier: GPL-3.0-or-later
// A push button that shows a colour and drops down a palette to choose another.
#pragma once

#include "COffscreenDC.h"
#include "Geometry.h"

#include <QPushButton>
#include <QString>

class CMyColorPopup;

/// A push button showing a swatch of its colour and a drop-down arrow. A click, or Up, Down or
/// F4 while it has the focus, drops down its palette (CMyColorPopup, made on first use); while
/// the palette is open the button stays pressed and keeps the focus. The signals tell its owner
/// (the dialog) what happens, each with the colour and the button's control number (its object
/// name): hovering an entry, dropping down, closing up, and then accepting (the colour becomes
/// the button's) or cancelling. The button draws itself as the style draws push buttons, and in
/// the classic way where the style draws none. Main thread.
class CMyColorPicker : public QPushButton
{
    Q_OBJECT

public:
    explicit CMyColorPicker(QWidget* parent = nullptr);
    ~CMyColorPicker() override;

    /// The text of the palette's further-colours entry (empty: none).
    void SetMoreColorsText(const QString& text);
    /// Names the palette's colours from string stringId of the interface language, a list
    /// separated by commas, when the string exists; colours beyond the list keep their names.
    void SetColorNames(int stringId);
    /// The settings section that keeps the colour dialog's custom colours (empty: not kept).
    void SetCustomColorsSection(const QString& section);
    void SetCurrentColor(ColorRef colour);
    ColorRef GetCurrentColor() const { return m_colour; }

    /// Drops the palette down, or ends it as cancelled when it is open.
    void DropDown();
    bool IsDroppedDown() const { return m_droppedDown; }
    /// The palette, none before the first drop-down.
    CMyColorPopup* GetPopup() const { return m_popup; }
    /// The control number the signals carry.
    int GetControlId() const;

    QSize sizeHint() const override;

signals:
    /// 2025: the palette's hot entry changed: its colour, or the colour the palette opened with
    /// while no palette entry is hot. The button's own colour does not change while hovering.
    void PickerSelectionChanged(ColorRef colour, int id);
    /// 2026: the palette opened for the current colour.
    void PickerDroppedDown(ColorRef colour, int id);
    /// 2027: the palette closed; PickerAccepted or PickerCancelled follows.
    void PickerClosedUp(ColorRef colour, int id);
    /// 2028: the user chose colour, now the button's (PickerSelectionChanged follows when it
    /// differs from the colour before).
    void PickerAccepted(ColorRef colour, int id);
    /// 2029: the palette was dismissed; colour is the button's, unchanged.
    void PickerCancelled(ColorRef colour, int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Up, Down and F4 drop the palette down.
    void keyPressEvent(QKeyEvent* event) override;
    // Losing the focus to anything but the palette cancels it.
    void focusOutEvent(QFocusEvent* event) override;
    // The pointer over the button makes it hot.
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CMyColorPopup* Popup();
    void OnAccepted(ColorRef colour);
    void OnCancelled(ColorRef colour);
    /// The style's push button in the state that counts; false when the style draws nothing.
    bool DrawStyledFrame(QPainter& dc, Rect& content, bool pressed, bool hot, bool isDefault);
    void DrawClassicFrame(QPainter& dc, Rect& content, bool pressed, bool isDefault) const;
    void DrawContent(QPainter& dc, const Rect& content) const;

    ColorRef m_colour = 0;
    bool m_droppedDown = false;
    bool m_hot = false;
    QString m_moreColorsText;
    QString m_customColorsSection;
    QStringList m_colorNames;
    CMyColorPopup* m_popup = nullptr; // a child window, made on the first drop-down
    COffscreenDC m_offscreen;
};

/// The data exchange of a dialog's colour picker number controlId: loading shows colour in it,
/// saving stores its colour into colour.
void ExchangeColorPicker(QWidget& dialog, bool saving, int controlId, ColorRef& colour);
