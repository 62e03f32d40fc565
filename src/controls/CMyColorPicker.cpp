// SPDX-License-Identifier: GPL-3.0-or-later
// A push button that shows a colour and drops down a palette to choose another.
#include "CMyColorPicker.h"

#include "CMyColorPopup.h"
#include "DrawingFunctions.h"
#include "StringTable.h"
#include "SystemColors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

namespace {

constexpr int kEdge = 2; // the edge width the arrow, the line and the swatch keep apart
constexpr int kHalfEdge = kEdge / 2;
constexpr int kArrowWidth = 4;
constexpr int kArrowHeight = 2;

// Right and bottom lie just outside the rectangle, so {0, 0, 10, 10} by 2 becomes {2, 2, 8, 8}.
// Nothing stops a small rectangle from turning inside out; DrawContent therefore tests its swatch
// for emptiness.
Rect Inset(const Rect& r, int by)
{
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

/// Whether anything was drawn on an image that started transparent.
bool AnyPixelDrawn(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        // Reading a line as QRgb needs a format of 32 bits per pixel, which the bevel image of
        // DrawStyledFrame has.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 0)
                return true;
        }
    }
    return false;
}

/// The classic raised push-button frame two pixels wide around the button face.
void DrawPushFrame(QPainter& dc, const Rect& r)
{
    const auto sides = [&dc](const Rect& rect, SystemColor topLeft, SystemColor bottomRight) {
        const QColor light = GetSystemQColor(topLeft);
        const QColor dark = GetSystemQColor(bottomRight);
        dc.fillRect(rect.left, rect.top, rect.Width() - 1, 1, light);
        dc.fillRect(rect.left, rect.top, 1, rect.Height() - 1, light);
        dc.fillRect(rect.left, rect.bottom - 1, rect.Width(), 1, dark);
        dc.fillRect(rect.right - 1, rect.top, 1, rect.Height(), dark);
    };
    dc.fillRect(r.ToQRect(), GetSystemQColor(SystemColor::ButtonFace));
    // Two rings, one pixel each: the outer one is dark at the bottom right alone, the inner one
    // gives the highlight and the shadow.
    sides(r, SystemColor::ButtonFace, SystemColor::WindowFrame);
    sides(Inset(r, 1), SystemColor::ButtonHighlight, SystemColor::ButtonShadow);
}

} // namespace

// A click runs DropDown, which opens the palette and sets m_droppedDown. The palette answers with
// Accepted or Cancelled, and OnAccepted or OnCancelled clears the flag again; until then the
// button is painted pressed.
CMyColorPicker::CMyColorPicker(QWidget* parent) : QPushButton(parent)
{
    setAttribute(Qt::WA_Hover);
    connect(this, &QPushButton::clicked, this, &CMyColorPicker::DropDown);
}

CMyColorPicker::~CMyColorPicker() = default;

int CMyColorPicker::GetControlId() const
{
    // An object name that is not a number gives 0.
    return objectName().toInt();
}

// The text is kept here as well because the palette may not exist yet: Popup() hands over the
// stored value when it makes one, and later changes go straight to it. The names and the section
// work the same way.
void CMyColorPicker::SetMoreColorsText(const QString& text)
{
    m_moreColorsText = text;
    if (m_popup)
        m_popup->SetMoreColorsText(text);
}

void CMyColorPicker::SetColorNames(int stringId)
{
    // An unknown string leaves the names set before in place.
    if (!HasString(stringId))
        return;
    m_colorNames = SplitListText(LoadString(stringId));
    if (m_popup)
        m_popup->SetColorNames(m_colorNames);
}

void CMyColorPicker::SetCustomColorsSection(const QString& section)
{
    m_customColorsSection = section;
    if (m_popup)
        m_popup->SetCustomColorsSection(section);
}

// Emits no signal. A palette that is already open keeps the colour it was opened with, since Open
// took its own copy.
void CMyColorPicker::SetCurrentColor(ColorRef colour)
{
    m_colour = colour;
    update();
}

// Makes the palette once and keeps it for later drop-downs. As a child of the button it is deleted
// along with it.
CMyColorPopup* CMyColorPicker::Popup()
{
    if (!m_popup) {
        m_popup = new CMyColorPopup(this);
        m_popup->SetMoreColorsText(m_moreColorsText);
        m_popup->SetCustomColorsSection(m_customColorsSection);
        m_popup->SetColorNames(m_colorNames);
        // Hovering is passed on to the owner without touching m_colour.
        connect(m_popup, &CMyColorPopup::SelectionChanged, this,
                [this](ColorRef colour) { emit PickerSelectionChanged(colour, GetControlId()); });
        connect(m_popup, &CMyColorPopup::Accepted, this, &CMyColorPicker::OnAccepted);
        connect(m_popup, &CMyColorPopup::Cancelled, this, &CMyColorPicker::OnCancelled);
    }
    return m_popup;
}

void CMyColorPicker::DropDown()
{
    // End(false) emits Cancelled before it returns, so OnCancelled has already cleared
    // m_droppedDown when this method ends.
    if (m_droppedDown) {
        if (m_popup)
            m_popup->End(false);
        return;
    }
    // Set before the palette is shown, so events that arrive during Open already find the button
    // dropped down.
    m_droppedDown = true;
    update();
    // The palette is a window of its own and needs the button's place in screen coordinates.
    Popup()->Open(QRect(mapToGlobal(QPoint(0, 0)), size()), m_colour);
    emit PickerDroppedDown(m_colour, GetControlId());
}

void CMyColorPicker::OnAccepted(ColorRef colour)
{
    m_droppedDown = false;
    // The old colour is needed for the comparison at the end. State and colour are both updated
    // before the first signal, so a slot that asks GetCurrentColor or IsDroppedDown gets the new
    // values.
    const ColorRef before = m_colour;
    m_colour = colour;
    update();
    const int id = GetControlId();
    emit PickerClosedUp(colour, id);
    emit PickerAccepted(colour, id);
    // Choosing the colour the button already had gives PickerClosedUp and PickerAccepted alone.
    if (colour != before)
        emit PickerSelectionChanged(colour, id);
}

// The palette passes back the colour it was opened with; m_colour was never changed during
// hovering, so there is nothing to restore.
void CMyColorPicker::OnCancelled(ColorRef colour)
{
    m_droppedDown = false;
    update();
    const int id = GetControlId();
    emit PickerClosedUp(colour, id);
    emit PickerCancelled(colour, id);
}

void CMyColorPicker::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // With the palette open these keys are not used here but go on to QPushButton; the palette
    // handles its own keys in CMyColorPopup::keyPressEvent.
    if ((key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_F4) && !m_droppedDown) {
        DropDown();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CMyColorPicker::focusOutEvent(QFocusEvent* event)
{
    // The palette opening takes the keyboard but leaves the focus here.
    if (event->reason() != Qt::PopupFocusReason && m_droppedDown && m_popup)
        m_popup->End(false);
    QPushButton::focusOutEvent(event);
}

void CMyColorPicker::enterEvent(QEnterEvent* event)
{
    m_hot = true;
    update();
    QPushButton::enterEvent(event);
}

void CMyColorPicker::leaveEvent(QEvent* event)
{
    m_hot = false;
    update();
    QPushButton::leaveEvent(event);
}

QSize CMyColorPicker::sizeHint() const
{
    QStyleOptionButton option;
    option.initFrom(this);
    // The content is four text heights wide and one high: a font 16 high asks for 64 x 16, to
    // which the style adds its margins and frame.
    const QSize content(4 * fontMetrics().height(), fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
}

// Draws the bevel on a transparent image first, because the style does not report whether it drew
// anything. On false neither dc nor content has been touched, so paintEvent can go on with
// DrawClassicFrame.
bool CMyColorPicker::DrawStyledFrame(QPainter& dc, Rect& content, bool pressed, bool hot,
                                     bool isDefault)
{
    QStyleOptionButton option;
    option.initFrom(this);
    // initFrom takes focus and hover from the widget. They are cleared so that the choice below
    // alone decides which state the style sees.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Sunken |
                      QStyle::State_On);
    option.features = QStyleOptionButton::None;
    // One state counts, in this order: disabled, pressed, hot, default, normal.
    if (isEnabled()) {
        if (pressed)
            option.state |= QStyle::State_Sunken;
        else if (hot)
            option.state |= QStyle::State_MouseOver;
        else if (isDefault)
            option.features |= QStyleOptionButton::DefaultButton;
    }
    if (!pressed)
        option.state |= QStyle::State_Raised;

    QImage bevel(size(), QImage::Format_ARGB32_Premultiplied);
    bevel.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is examined and copied.
        QPainter painter(&bevel);
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    }
    if (!AnyPixelDrawn(bevel))
        return false;
    dc.drawImage(QPoint(0, 0), bevel);
    content =
        Rect::FromQRect(style()->subElementRect(QStyle::SE_PushButtonContents, &option, this));
    // The focus state was taken out of the option above, so the focus rectangle is drawn as a
    // separate step.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &dc, this);
    }
    return true;
}

void CMyColorPicker::DrawClassicFrame(QPainter& dc, Rect& content, bool pressed,
                                      bool isDefault) const
{
    Rect r{0, 0, width(), height()};
    if (isDefault) {
        FrameRectangle(dc, r, GetSystemColor(SystemColor::WindowFrame));
        r = Inset(r, 1);
    }
    // The pressed button is flat with a single shadow line, in place of the raised two-pixel
    // frame.
    if (pressed) {
        dc.fillRect(r.ToQRect(), GetSystemQColor(SystemColor::ButtonFace));
        FrameRectangle(dc, r, GetSystemColor(SystemColor::ButtonShadow));
    } else {
        DrawPushFrame(dc, r);
    }
    // Both cases end three pixels from the edge, since a default button has already lost one to
    // its outer frame: 100 x 30 gives {3, 3, 97, 27} either way.
    r = Inset(r, isDefault ? 2 : 3);
    if (hasFocus())
        DrawDottedRect(dc, r, MakeColor(0, 0, 0));
    // The shift comes after the dotted rectangle, so pressing moves the swatch and the arrow but
    // not the focus mark.
    if (pressed)
        r = r.Translated(1, 1);
    content = r;
}

// Lays out from right to left: the arrow, the line, then the swatch in what is left. An area of
// {3, 3, 97, 27} shrinks to {5, 5, 95, 25}; the arrow becomes {90, 14, 94, 16}, the line stands at
// x 87 and the swatch is {5, 5, 82, 25}.
void CMyColorPicker::DrawContent(QPainter& dc, const Rect& area) const
{
    const Rect content = Inset(area, 2);
    const bool enabled = isEnabled();
    const int arrowRight = content.right - kHalfEdge;
    const int arrowTop = content.top + (content.Height() - kArrowHeight) / 2;
    const Rect arrow{arrowRight - kArrowWidth, arrowTop, arrowRight, arrowTop + kArrowHeight};
    DrawDownTriangle(dc, arrow,
                     GetSystemColor(enabled ? SystemColor::WindowText : SystemColor::GrayText));
    // Flat, as the menus of today's desktops are: the etched line is one shadow-coloured line.
    const int lineX = arrow.left - kHalfEdge - 2;
    dc.fillRect(lineX, content.top, 1, content.Height(),
                GetSystemQColor(SystemColor::ButtonShadow));
    // A disabled button shows a grey arrow and the line, but no colour.
    if (!enabled)
        return;
    const Rect swatch{content.left, content.top, lineX - 2 * kEdge - 1, content.bottom};
    if (swatch.IsEmpty())
        return;
    dc.fillRect(swatch.ToQRect(), ToQColor(m_colour));
    FrameRectangle(dc, swatch, GetSystemColor(SystemColor::WindowText));
}

// Draws everything into m_offscreen and copies the finished picture to the widget in one go, so no
// half-drawn state is seen. When the buffer cannot be made, nothing is painted.
void CMyColorPicker::paintEvent(QPaintEvent*)
{
    const Size size{width(), height()};
    if (!m_offscreen.Create(size, devicePixelRatioF()))
        return;
    COffscreenDC& dc = m_offscreen;
    // The whole area is filled first because a style's bevel may leave parts such as rounded
    // corners transparent.
    dc.fillRect(QRect(0, 0, size.cx, size.cy), palette().color(QPalette::Window));

    // isDown() ends when the mouse button is released; m_droppedDown keeps the pressed look while
    // the palette is open.
    const bool pressed = isDown() || m_droppedDown;
    const bool hot = m_hot || underMouse();
    // The focus alone is enough for the look of a default button.
    const bool isDefault = QPushButton::isDefault() || hasFocus();
    Rect content;
    if (!DrawStyledFrame(dc, content, pressed, hot, isDefault))
        DrawClassicFrame(dc, content, pressed, isDefault);
    DrawContent(dc, content);
    m_offscreen.Release();

    QPainter painter(this);
    m_offscreen.CopyTo(painter, {0, 0});
}

void ExchangeColorPicker(QWidget& dialog, bool saving, int controlId, ColorRef& colour)
{
    // The picker is found by its object name, the same number that GetControlId reads back. If
    // there is none, a debug build stops at the assertion and a release build leaves colour as it
    // was.
    auto* picker = dialog.findChild<CMyColorPicker*>(QString::number(controlId));
    Q_ASSERT(picker);
    if (!picker)
        return;
    if (saving)
        colour = picker->GetCurrentColor();
    else
        picker->SetCurrentColor(colour);
}
