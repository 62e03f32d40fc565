// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry of the colour popup: its cells and further-colours entry, where it opens beside
// its button, and how the arrow keys move through its entries.
#pragma once

#include "Geometry.h"

#include <optional>

/// Entry indices of the colour popup besides the palette entries 0 … count − 1.
constexpr int kNoColorEntry = -1;
constexpr int kMoreColorsEntry = -2;

/// Where the parts of a colour popup lie, in its own coordinates.
struct ColorPopupGeometry
{
    Size size;
    Rect grid;       // the palette cells, row by row
    Rect moreColors; // the further-colours entry; empty when there is none
    int cell = 0;
    int columns = 0;
    int rows = 0;

    bool HasMoreColors() const { return !moreColors.IsEmpty(); }
    /// The cell of palette entry index.
    Rect Cell(int index) const;
    /// The entry at point: a palette entry of the count there are, the further-colours entry,
    /// or none.
    int EntryAt(Point point, int count) const;
};

/// Lays out count palette entries in rows of columns cells of cell pixels inside an edge of
/// edge pixels, with a further-colours entry below them for a text of moreText's size in the
/// popup's font (none: no such entry).
ColorPopupGeometry LayOutColorPopup(int count, int columns, int edge, int cell,
                                    std::optional<Size> moreText);

/// The top-left corner of a popup of size for button (screen coordinates) on a screen whose
/// work area is workArea: below the button, kept inside the work area sideways, and above the
/// button when it would leave the bottom, unless it then leaves the top.
Point PlaceColorPopup(const Rect& button, Size size, const Rect& workArea);

/// The arrow keys of the popup: Left and Up step back, Right and Down on.
enum class ColorPopupKey
{
    Left,
    Right,
    Up,
    Down,
};

/// The entry that key leads to from entry hot, with count palette entries in rows of columns
/// and a further-colours entry when hasMore. Stepping back before the first entry leads to the
/// further-colours entry (else the last entry), stepping on past the last entry to it (else the
/// first entry); from the further-colours entry back is the last entry, on the first one.
int MoveColorEntry(int hot, ColorPopupKey key, int count, int columns, bool hasMore);
