// SPDX-License-Identifier: GPL-3.0-or-later
// What a page's file is made of, told in DjVuLibre's message form from its chunk headers.
#pragma once

#include <QtGlobal>
#include <string>

class QIODevice;

/// Describes the page file whose FORM starts at offset (a page form of a bundle, or a file of
/// its own with its "AT&T" magic) the way DjVuLibre describes a decoded page: one line per
/// message, an identifier and its values separated by tabs. First the header
/// ("DjVuFile.djvu_header" width height dpi version, from the INFO chunk; "DjVuFile.IW44_header"
/// for an IW44 image), then one line per chunk in file order (for example "DjVuFile.fg_mask"
/// width height dpi size chunk), then "DjVuFile.ratio" ratio size. Sizes are in kilobytes
/// (bytes / 1024); the ratio is width × height × 3 over the bytes of the page's FORM (its
/// header included, and the magic when the page is a file of its own). A layer's dpi is the
/// page's divided by the page's width over the layer's, rounded. Values that no chunk header
/// holds (the connected components of a foreground colour chunk, the shapes of a dictionary)
/// are "?". Only headers are read, so a damaged file gives the chunks the walk reached. Empty
/// when there is no page form at offset.
std::string DescribePageFile(QIODevice& device, qint64 offset);
