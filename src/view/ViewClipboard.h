// SPDX-License-Identifier: GPL-3.0-or-later
// Handing the page view's selections to the clipboard and to X11's primary selection.
#pragma once

class QImage;
class QString;

/// Puts text (line ends CR LF, as the program extracts it) on the clipboard with the line ends
/// Linux programs expect, and makes it the primary selection too where the system has one.
void PutTextOnClipboard(const QString& text);
/// Offers text as the primary selection, which the middle button pastes, where the system has
/// one; the clipboard stays as it is.
void OfferPrimarySelection(const QString& text);
/// Puts image on the clipboard.
void PutImageOnClipboard(const QImage& image);
