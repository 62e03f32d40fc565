// SPDX-License-Identifier: GPL-3.0-or-later
// The palette window that a colour picker drops down.
#pragma once

#include "COffscreenDC.h"
#include "ColorPopupLayout.h"
#include "Geometry.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

/// The drop-down of a colour picker (its owner and parent): 40 named colours in rows of 8 and,
/// when a text is set for it, an entry for further colours, which opens the colour dialog. It
/// behaves like a menu: a popup window that takes the mouse and the keyboard while it is open
/// but not the focus, which stays with its picker. The pointer or the arrow keys make an entry
/// hot (each change is reported), Enter, Space or a release over a hot entry accept, Esc, F4, a
/// release elsewhere or a press outside cancel. It opens again and again; its window is kept
/// hidden between uses. Main thread.
class CMyColorPopup : public QWidget
{
    Q_OBJECT

public:
    /// One palette entry: its colour and its name (also its cell's tooltip).
    struct Entry
    {
        ColorRef colour;
        QString name;
    };

    explicit CMyColorPopup(QWidget* picker);
    ~CMyColorPopup() override;

    /// The text of the further-colours entry; empty: no such entry.
    void SetMoreColorsText(const QString& text);
    /// The section of the settings store that keeps the colour dialog's custom colours; empty:
    /// they are not kept and start white.
    void SetCustomColorsSection(const QString& section);
    /// Replaces the palette names in palette order; entries beyond the names keep theirs.
    void SetColorNames(const QStringList& names);
    const std::vector<Entry>& GetEntries() const { return m_entries; }

    /// Opens for button (screen coordinates) and colour, the initial colour: the entry of that
    /// colour is the current one (the further-colours entry for any other colour).
    void Open(const QRect& button, ColorRef colour);
    bool IsOpen() const { return m_open; }
    /// Ends the popup once (an ended popup ignores it): accepted with the hot entry's colour,
    /// or from the colour dialog when the further-colours entry is hot; otherwise cancelled
    /// with the initial colour.
    void End(bool accepted);

    int GetHotIndex() const { return m_hot; }
    int GetCurrentIndex() const { return m_current; }
    /// Makes index hot (an index that is no entry counts as the further-colours entry);
    /// reports the new colour unless it was hot already.
    void SetHotIndex(int index);
    const ColorPopupGeometry& GetGeometry() const { return m_geometry; }

signals:
    /// The hot entry changed: its colour, or the initial colour while no palette entry is hot.
    void SelectionChanged(ColorRef colour);
    /// The user chose colour.
    void Accepted(ColorRef colour);
    /// The popup was dismissed; colour is the initial colour.
    void Cancelled(ColorRef colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The mouse, captured while the popup is open: moves anywhere, presses outside.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The keys while the popup is open (the popup has the keyboard, its picker the focus).
    void keyPressEvent(QKeyEvent* event) override;
    // The platform closes the popup (a press outside, another window activated): cancelled.
    void hideEvent(QHideEvent* event) override;
    // The tip of the palette cell under the pointer.
    bool event(QEvent* event) override;

private:
    /// The colour dialog for further colours, starting at the initial colour; none when the
    /// user cancels it.
    std::optional<ColorRef> ChooseFurtherColor();
    void LayOut();
    void PaintEntryFrame(QPainter& dc, const Rect& frame, bool hot) const;
    void UpdateEntry(int index);
    Rect EntryRect(int index) const;

    std::vector<Entry> m_entries;
    QString m_moreColorsText;
    QString m_customColorsSection;
    ColorPopupGeometry m_geometry;
    int m_hot = kNoColorEntry;
    int m_current = kNoColorEntry;
    ColorRef m_initialColor = 0;
    ColorRef m_resultColor = 0;
    bool m_open = false;
    COffscreenDC m_offscreen;
};
