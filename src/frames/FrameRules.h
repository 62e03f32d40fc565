// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the main frame's boxes and status panes, on plain values.
#pragma once

#include "DisplaySettings.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

/// The page an entry of the page box asks for (0-based), or none. A text that does not begin
/// with "0" and starts with a number is that page number alone; otherwise the first page whose
/// name begins with the text (or with the text without its leading "#"s) is taken, and failing
/// that the number the text starts with. pageNames holds the page names in page order.
std::optional<int> FindPageForBoxText(const QString& text, const std::vector<QString>& pageNames);

/// A zoom asked for in the zoom box: a zoom type (a fitted type by its name, ZoomCustom for a
/// percentage) and the percentage (100 for the named types).
struct ZoomRequest
{
    int zoomType = ZoomCustom;
    double zoom = 100.0;
};
/// The name of a fitted zoom type (strings IDS_ZOOM_FIT_WIDTH … IDS_ZOOM_STRETCH); empty for the
/// custom zoom and values that are no zoom type.
QString ZoomTypeName(int zoomType);
/// The zoom a text of the zoom box names: one of the fitted zooms by name, or the number the
/// text starts with ("150%" reads as 150), written as locale shows numbers ("112,5%" with a
/// decimal comma) or with a decimal point; none when it names nothing.
std::optional<ZoomRequest> ParseZoomBoxText(const QString& text,
                                            const QLocale& locale = QLocale::system());
/// The items of the zoom box: five percentages and the names of the fitted zooms.
QStringList ZoomBoxItems();

/// The first word of text: its first run of characters between white space, without the
/// punctuation at its ends; empty when there is none.
QString FirstWord(const QString& text);

/// The leading integer of text as "%d" reads it (white space, a sign, digits), or none.
std::optional<int> ReadLeadingInt(const QString& text);

/// The page-name pane's text for the page's file name: ".djvu" removed, cut before its last
/// "_" unless that is the first character, with two spaces on each side; empty for no name.
QString PageNamePaneText(const QString& pageName);
/// The page-number pane's text (string ID_INDICATOR_PAGE) for a 0-based page of pageCount pages.
QString PageNumberPaneText(int page, int pageCount);
/// The page-size pane's text (string ID_INDICATOR_SIZE): the page's size in pixels at dpi, turned
/// by rotation quarter turns, in the unit of the "units" setting (0 cm, 1 mm, 2 in), each dimension
/// rounded to hundredths.
QString PageSizePaneText(int width, int height, int dpi, int rotation, int units);
/// The display-mode pane's text for a display mode; empty for colour.
QString DisplayModePaneText(int displayMode);
/// Whether the adjustments pane shows for settings: inversion, or adjustments that change
/// something.
bool HasActiveAdjustments(const DisplaySettings& settings);
/// The adjustments pane's tooltip: the active brightness, contrast and gamma, joined by ", ".
QString AdjustmentsTooltip(const DisplaySettings& settings);
