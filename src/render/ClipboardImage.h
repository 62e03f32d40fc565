// SPDX-License-Identifier: GPL-3.0-or-later
// A bitmap in the form the clipboard gets it.
#pragma once

#include <QImage>

class CDIB;

/// bitmap as an image for the clipboard, keeping its palette where it has one: reduced to a
/// 1-bit image when two palette colours suffice (as ReduceColors does), an 8-bit indexed image
/// for the other palette bitmaps (images have no 4-bit form), 32-bit colour for 24-bit bitmaps.
/// A null image for a bitmap without pixels.
QImage ToClipboardImage(const CDIB& bitmap);
