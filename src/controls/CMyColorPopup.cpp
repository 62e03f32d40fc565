// SPDX-License-Identifier: GPL-3.0-or-later
// The palette window that a colour picker drops down.
#include "CMyColorPopup.h"

#include "DrawingFunctions.h"
#include "SettingsStore.h"
#include "SystemColors.h"

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <algorithm>
#include <array>

namespace {

constexpr int kColumns = 8;
constexpr int kEdge = 2; // the edge width of the popup's frame
// A cell holds a swatch inset by 3 and the entry frame around it.
constexpr int kCell = std::max(18, 2 * kEdge + 7);
// Weights of the selection colour over the menu colour in the hot and the current entry.
constexpr int kHotWeight = 200;
constexpr int kCurrentWeight = 50;

// clang-format off
const std::array<CMyColorPopup::Entry, 40> kPalette = {{
    {MakeColor(0, 0, 0), QStringLiteral("Black")},
    {MakeColor(153, 51, 0), QStringLiteral("Brown")},
    {MakeColor(51, 51, 0), QStringLiteral("Olive Green")},
    {MakeColor(0, 51, 0), QStringLiteral("Dark Green")},
    {MakeColor(0, 51, 102), QStringLiteral("Dark Teal")},
    {MakeColor(0, 0, 128), QStringLiteral("Dark Blue")},
    {MakeColor(51, 51, 153), QStringLiteral("Indigo")},
    {MakeColor(51, 51, 51), QStringLiteral("Gray-80%")},
    {MakeColor(128, 0, 0), QStringLiteral("Dark Red")},
    {MakeColor(255, 102, 0), QStringLiteral("Orange")},
    {MakeColor(128, 128, 0), QStringLiteral("Dark Yellow")},
    {MakeColor(0, 128, 0), QStringLiteral("Green")},
    {MakeColor(0, 128, 128), QStringLiteral("Teal")},
    {MakeColor(0, 0, 255), QStringLiteral("Blue")},
    {MakeColor(102, 102, 153), QStringLiteral("Blue-Gray")},
    {MakeColor(128, 128, 128), QStringLiteral("Gray-50%")},
    {MakeColor(255, 0, 0), QStringLiteral("Red")},
    {MakeColor(255, 153, 0), QStringLiteral("Light Orange")},
    {MakeColor(153, 204, 0), QStringLiteral("Lime")},
    {MakeColor(51, 153, 102), QStringLiteral("Sea Green")},
    {MakeColor(51, 204, 204), QStringLiteral("Aqua")},
    {MakeColor(51, 102, 255), QStringLiteral("Light Blue")},
    {MakeColor(128, 0, 128), QStringLiteral("Violet")},
    {MakeColor(153, 153, 153), QStringLiteral("Gray-40%")},
    {MakeColor(255, 0, 255), QStringLiteral("Pink")},
    {MakeColor(255, 204, 0), QStringLiteral("Gold")},
    {MakeColor(255, 255, 0), QStringLiteral("Yellow")},
    {MakeColor(0, 255, 0), QStringLiteral("Bright Green")},
    {MakeColor(0, 255, 255), QStringLiteral("Turquoise")},
    {MakeColor(0, 204, 255), QStringLiteral("Sky Blue")},
    {MakeColor(153, 51, 102), QStringLiteral("Plum")},
    {MakeColor(192, 192, 192), QStringLiteral("Gray-25%")},
    {MakeColor(255, 153, 204), QStringLiteral("Rose")},
    {MakeColor(255, 204, 153), QStringLiteral("Tan")},
    {MakeColor(255, 255, 153), QStringLiteral("Light Yellow")},
    {MakeColor(204, 255, 204), QStringLiteral("Light Green")},
    {MakeColor(204, 255, 255), QStringLiteral("Light Turquoise")},
    {MakeColor(153, 204, 255), QStringLiteral("Pale Blue")},
    {MakeColor(204, 153, 255), QStringLiteral("Lavender")},
    {MakeColor(255, 255, 255), QStringLiteral("White")},
}};
// clang-format on

QFont MenuFont()
{
    // The font that the application uses for its menus, so the further-colours entry looks like a
    // menu item.
    return QApplication::font("QMenu");
}

} // namespace

// Open shows the palette, the pointer and the keys move m_hot through SetHotIndex, and End closes
// it and reports exactly one of Accepted and Cancelled. The entries are copied from kPalette so
// that SetColorNames renames them for this palette alone.
CMyColorPopup::CMyColorPopup(QWidget* picker)
    : QWidget(picker, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      m_entries(kPalette.begin(), kPalette.end())
{
    // Like a menu: shown without taking the activation, a click outside it only closes it
    // (and does not reach the picker under the pointer, which would drop it down again).
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoMouseReplay);
    // The focus stays with the picker, whose focusOutEvent relies on that to tell a real loss of
    // focus from the palette opening.
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events would arrive only while a mouse button is held, and hovering
    // would not change the hot entry.
    setMouseTracking(true);
    // The font has to be set before LayOut, which measures the further-colours text with it.
    setFont(MenuFont());
    LayOut();
}

CMyColorPopup::~CMyColorPopup() = default;

// An empty text removes the further-colours entry and any other adds it, so the window's size has
// to be worked out again.
void CMyColorPopup::SetMoreColorsText(const QString& text)
{
    m_moreColorsText = text;
    LayOut();
}

void CMyColorPopup::SetCustomColorsSection(const QString& section)
{
    m_customColorsSection = section;
}

void CMyColorPopup::SetColorNames(const QStringList& names)
{
    // Stops at the shorter of the two lists: three names replace those of the first three entries,
    // and the other 37 stay as they are.
    for (std::size_t i = 0; i < m_entries.size() && i < static_cast<std::size_t>(names.size()); ++i)
        m_entries[i].name = names[static_cast<qsizetype>(i)];
}

void CMyColorPopup::LayOut()
{
    // Stays without a value when there is no text, which tells LayOutColorPopup to leave out the
    // further-colours entry. The 40 colours in 8 columns make 5 rows.
    std::optional<Size> moreText;
    if (!m_moreColorsText.isEmpty()) {
        const QSize text = QFontMetrics(font()).size(Qt::TextSingleLine, m_moreColorsText);
        moreText = Size{text.width(), text.height()};
    }
    m_geometry =
        LayOutColorPopup(static_cast<int>(m_entries.size()), kColumns, kEdge, kCell, moreText);
    resize(m_geometry.size.cx, m_geometry.size.cy);
}

void CMyColorPopup::Open(const QRect& button, ColorRef colour)
{
    // Both start with the button's colour, so closing before an entry was ever hot reports that
    // colour.
    m_initialColor = colour;
    m_resultColor = colour;
    // m_current marks the entry of the button's colour and stays put while the palette is open,
    // whereas m_hot follows the pointer and the keys. White, the last colour, gives 39; a colour
    // outside the palette marks the further-colours entry if there is one.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [colour](const Entry& entry) { return entry.colour == colour; });
    if (it != m_entries.end())
        m_current = static_cast<int>(it - m_entries.begin());
    else
        m_current = m_geometry.HasMoreColors() ? kMoreColorsEntry : kNoColorEntry;
    // Set directly and not through SetHotIndex, so opening emits no SelectionChanged.
    m_hot = kNoColorEntry;
    LayOut();

    // The work area of the screen that holds the button's centre.
    QScreen* screen = QGuiApplication::screenAt(button.center());
    if (!screen)
        screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // The available geometry leaves out what the desktop reserves, such as task bars and docks.
    const Point at = PlaceColorPopup(Rect::FromQRect(button), m_geometry.size,
                                     Rect::FromQRect(screen->availableGeometry()));
    move(at.x, at.y);
    // End does nothing while this is false, so it is set before the window can receive its first
    // event.
    m_open = true;
    // Shown as a popup window: the platform gives it the mouse and the keyboard.
    show();
    raise();
    update();
}

// Whatever closes the palette comes through here: a choice, a key, a click outside, the picker
// losing the focus or the window being hidden.
void CMyColorPopup::End(bool accepted)
{
    if (!m_open)
        return;
    // Cleared before hide(), because hide() leads to hideEvent, which calls End(false). That inner
    // call has to return at the test above, or a choice would be reported as cancelled first.
    m_open = false;
    hide();
    QToolTip::hideText();
    if (!accepted) {
        m_resultColor = m_initialColor;
    } else if (m_hot == kMoreColorsEntry) {
        // The palette is already hidden while the dialog runs, and the picker still counts as
        // dropped down because no signal has been sent. If the picker loses the focus to the
        // dialog, its End(false) finds m_open false and does nothing.
        const std::optional<ColorRef> chosen = ChooseFurtherColor();
        // Leaving the dialog without a choice turns the acceptance into a cancellation with the
        // opening colour.
        accepted = chosen.has_value();
        m_resultColor = chosen.value_or(m_initialColor);
    }
    if (accepted)
        emit Accepted(m_resultColor);
    else
        emit Cancelled(m_resultColor);
}

std::optional<ColorRef> CMyColorPopup::ChooseFurtherColor()
{
    // The section's custom colours, all white without one; what Qt keeps of its own elsewhere
    // is not used.
    CustomColors custom;
    // White stands in every slot unless a section is set and its stored colours replace the whole
    // array.
    custom.fill(MakeColor(255, 255, 255));
    if (!m_customColorsSection.isEmpty())
        custom = SettingsStore().ReadCustomColors(m_customColorsSection);
    // Qt keeps one set of custom colours for the whole program, so all slots are written before
    // each use; otherwise those of another section could show up here.
    for (int i = 0; i < kCustomColorCount; ++i)
        QColorDialog::setCustomColor(i, ToQColor(custom[static_cast<std::size_t>(i)]));

    // The parent is the picker and not this window, which is hidden by now.
    QColorDialog dialog(ToQColor(m_initialColor), parentWidget());
    // Qt's own dialog shows and edits the custom colours set above; a native one need not use
    // them.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    const QColor chosen = dialog.currentColor();

    // Saved whether or not the dialog was confirmed, so custom colours defined before cancelling
    // are kept for the next time.
    if (!m_customColorsSection.isEmpty()) {
        for (int i = 0; i < kCustomColorCount; ++i) {
            const QColor colour = QColorDialog::customColor(i);
            custom[static_cast<std::size_t>(i)] =
                MakeColor(colour.red(), colour.green(), colour.blue());
        }
        SettingsStore().WriteCustomColors(m_customColorsSection, custom);
    }
    if (!confirmed)
        return std::nullopt;
    return MakeColor(chosen.red(), chosen.green(), chosen.blue());
}

// The single place where the hot entry changes while the palette is open; it keeps m_resultColor
// in step with m_hot, and End reports that colour.
void CMyColorPopup::SetHotIndex(int index)
{
    // Any other index outside the palette means the further-colours entry: with 40 colours, 40
    // becomes kMoreColorsEntry.
    if (index != kNoColorEntry && (index < 0 || index >= static_cast<int>(m_entries.size())))
        index = kMoreColorsEntry;
    // Moving the pointer within one cell ends here, without repainting or repeating the signal.
    if (index == m_hot)
        return;
    const int before = m_hot;
    m_hot = index;
    // Only the entry that was hot and the one that becomes hot are repainted. For kNoColorEntry
    // the rectangle is empty and UpdateEntry does nothing.
    UpdateEntry(before);
    UpdateEntry(index);
    // Both special indices have to be negative, because anything from 0 up is read from m_entries.
    // They stand for no colour of their own, so the opening colour is reported.
    m_resultColor = index >= 0 ? m_entries[static_cast<std::size_t>(index)].colour : m_initialColor;
    emit SelectionChanged(m_resultColor);
}

Rect CMyColorPopup::EntryRect(int index) const
{
    if (index >= 0 && index < static_cast<int>(m_entries.size()))
        return m_geometry.Cell(index);
    if (index == kMoreColorsEntry)
        return m_geometry.moreColors;
    return {};
}

void CMyColorPopup::UpdateEntry(int index)
{
    const Rect rect = EntryRect(index);
    if (!rect.IsEmpty())
        update(rect.ToQRect());
}

void CMyColorPopup::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    SetHotIndex(m_geometry.EntryAt({at.x(), at.y()}, static_cast<int>(m_entries.size())));
}

void CMyColorPopup::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A press inside chooses nothing yet; the choice is made on release, so the pointer can still
    // be dragged to another entry.
    if (!rect().contains(event->position().toPoint()))
        End(false);
}

void CMyColorPopup::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Other buttons neither choose nor close when released.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // The hot entry may come from the keyboard or an earlier position, so it is taken afresh from
    // the place of the release.
    SetHotIndex(m_geometry.EntryAt({at.x(), at.y()}, static_cast<int>(m_entries.size())));
    // Releasing between the entries or outside the window cancels.
    End(rect().contains(at) && m_hot != kNoColorEntry);
}

void CMyColorPopup::keyPressEvent(QKeyEvent* event)
{
    const int count = static_cast<int>(m_entries.size());
    // MoveColorEntry works out the next entry from the hot one, the number of colours and the
    // columns; SetHotIndex then repaints and signals just as it does for the mouse.
    const auto move = [&](ColorPopupKey key) {
        SetHotIndex(MoveColorEntry(m_hot, key, count, kColumns, m_geometry.HasMoreColors()));
    };
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // With no entry hot this accepts the opening colour; with the further-colours entry hot it
        // opens the dialog.
        End(true);
        break;
    case Qt::Key_Escape:
    case Qt::Key_F4:
        End(false);
        break;
    case Qt::Key_Left:
        move(ColorPopupKey::Left);
        break;
    case Qt::Key_Right:
        move(ColorPopupKey::Right);
        break;
    case Qt::Key_Up:
        move(ColorPopupKey::Up);
        break;
    case Qt::Key_Down:
        move(ColorPopupKey::Down);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

// The window can also be hidden from outside, as when Qt closes a popup after a click elsewhere.
// Ending it here makes sure the picker hears of it and does not stay pressed; after a hide() from
// End itself the call has no effect.
void CMyColorPopup::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    End(false);
}

bool CMyColorPopup::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = m_geometry.EntryAt({help->pos().x(), help->pos().y()},
                                             static_cast<int>(m_entries.size()));
        // Only the colours have a tooltip; the further-colours entry already shows its text.
        if (index >= 0) {
            // The cell is passed along so that the tooltip disappears once the pointer leaves it.
            QToolTip::showText(help->globalPos(), m_entries[static_cast<std::size_t>(index)].name,
                               this, m_geometry.Cell(index).ToQRect());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void CMyColorPopup::PaintEntryFrame(QPainter& dc, const Rect& frame, bool hot) const
{
    // Flat menus: a one-pixel frame in the shadow colour around a blend of the menu and the
    // selection colour, strong for the hot entry, faint for the current one.
    const ColorRef menu = GetSystemColor(SystemColor::Menu);
    const ColorRef selection = GetSystemColor(SystemColor::MenuHighlight);
    FrameRectangle(dc, frame, GetSystemColor(SystemColor::ButtonShadow));
    const Rect inside{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
    dc.fillRect(inside.ToQRect(),
                ToQColor(BlendColors(menu, selection, hot ? kHotWeight : kCurrentWeight)));
}

// Paints all entries into m_offscreen and copies the result at the end, which avoids flicker while
// the hot entry changes.
void CMyColorPopup::paintEvent(QPaintEvent*)
{
    const Size size{width(), height()};
    if (!m_offscreen.Create(size, devicePixelRatioF()))
        return;
    COffscreenDC& dc = m_offscreen;
    const QColor menu = GetSystemQColor(SystemColor::Menu);
    dc.fillRect(QRect(0, 0, size.cx, size.cy), menu);
    FrameRectangle(dc, {0, 0, size.cx, size.cy}, GetSystemColor(SystemColor::GrayText));

    const ColorRef shadow = GetSystemColor(SystemColor::ButtonShadow);
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
        const Rect cell = m_geometry.Cell(i);
        // An entry that is both hot and current gets the strong colour, and the current one keeps
        // its faint frame while another is hot.
        if (i == m_hot || i == m_current)
            PaintEntryFrame(dc, cell, i == m_hot);
        // A cell of 18 pixels leaves a swatch of 12, of which the frame takes one on each side and
        // the colour fills 10.
        const Rect swatch{cell.left + 3, cell.top + 3, cell.right - 3, cell.bottom - 3};
        FrameRectangle(dc, swatch, shadow);
        dc.fillRect(QRect(swatch.left + 1, swatch.top + 1, swatch.Width() - 2, swatch.Height() - 2),
                    ToQColor(m_entries[static_cast<std::size_t>(i)].colour));
    }

    if (m_geometry.HasMoreColors()) {
        const Rect entry = m_geometry.moreColors;
        // Two pixels in from the entry's edge, which keeps the frame clear of the dividing line
        // drawn along the entry's top.
        const Rect frame{entry.left + 2, entry.top + 2, entry.right - 2, entry.bottom - 2};
        const bool hot = m_hot == kMoreColorsEntry;
        if (hot || m_current == kMoreColorsEntry)
            PaintEntryFrame(dc, frame, hot);
        const Rect text{frame.left + 3, frame.top + 3, frame.right - 3, frame.bottom - 3};
        dc.setFont(font());
        // The hot background is mostly the selection colour, so the text changes to the colour
        // that goes with it; the faint current background keeps the menu's text colour.
        dc.setPen(GetSystemQColor(hot ? SystemColor::HighlightText : SystemColor::MenuText));
        dc.drawText(text.ToQRect(), Qt::AlignCenter | Qt::TextSingleLine, m_moreColorsText);
        // The line that parts the entry from the palette.
        dc.fillRect(QRect(entry.left + 2, entry.top, entry.Width() - 4, 1),
                    GetSystemQColor(SystemColor::GrayText));
    }
    m_offscreen.Release();
    QPainter painter(this);
    m_offscreen.CopyTo(painter, {0, 0});
}
