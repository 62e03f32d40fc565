// SPDX-License-Identifier: GPL-3.0-or-later
// What a page view keeps of one page of its document.
#pragma once

#include "CDIB.h"
#include "Geometry.h"
#include "PageRecord.h"
#include "ViewSelection.h"

#include <memory>

/// What the view keeps of one page.
struct ViewPage
{
    PageRecord info;              // copy of what the document source knows of the page
    bool laidOutWithInfo = false; // the last layout used the page's decoded information
    Point imageOrigin;            // document coordinates of the image's top-left
    Size displaySize;             // the page image on screen
    Rect cell;                    // the page's share of the document area
    std::unique_ptr<CDIB> bitmap; // owned; its size may differ from displaySize (stale)
    bool bitmapArrived = false;   // a result (even none) came since the bitmap was dropped
    PageSelection selection;      // the page's selected text
};
