// SPDX-License-Identifier: GPL-3.0-or-later
// The images of the bookmark and page-index trees.
#pragma once

#include "CMyTreeCtrl.h"

/// Images 0 and 1 of bitmap 152, 16 × 16: every item shows the first, the selected one the
/// second.
TreeImageList BookmarkImages();
