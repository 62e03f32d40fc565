// SPDX-License-Identifier: GPL-3.0-or-later
// How logical sizes of the layout become device pixels on screens that scale the interface.
#pragma once

#include "Geometry.h"

/// The device pixels a picture of logical size needs on a screen of ratio device pixels per
/// logical pixel: each axis times ratio, rounded up, so that the picture covers every device
/// pixel its logical rectangle touches wherever the rectangle starts. A ratio of 1 (or one
/// that is not a positive number) leaves the size as it is; a positive side stays at least 1.
Size DeviceSize(Size logical, double ratio);

/// The device pixels that rect (logical, right and bottom exclusive) covers: its left and top
/// edges rounded down, its right and bottom edges rounded up.
Rect DeviceRect(const Rect& rect, double ratio);
