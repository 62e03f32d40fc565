// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's own area-averaging reduction of page images (scale method 1).
#pragma once

#include "PageImage.h"

/// The image reduced to width × height by a separable box filter in 12-bit fixed point,
/// vertical pass first; each colour byte is filtered on its own. When a working row cannot be
/// allocated the result has the target size but keeps its zero bytes.
ColorImage ReducePixmap(const ColorImage& image, int width, int height);

/// The grey image reduced the same way after its levels are turned into darkness values
/// (white 0 … black 255); the result has 256 grey levels, which are those darkness values.
GreyImage ReduceBitmap(const GreyImage& image, int width, int height);

/// Grey level j of a grays-level image (0 white) as darkness 0 … 255, read from black down the
/// palette ramp.
int GreyLevelDarkness(int level, int grays);
