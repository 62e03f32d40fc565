// SPDX-License-Identifier: GPL-3.0-or-later
// Merging page records.
#include "PageRecord.h"

// Fills the gaps of one record from another, group by group. A group is copied only when this
// record lacks it and the other has it, so values already loaded are never overwritten.
void PageRecord::Merge(const PageRecord& other)
{
    if (!infoLoaded && other.infoLoaded) {
        width = other.width;
        height = other.height;
        orientation = other.orientation;
        dpi = other.dpi;
        hasText = other.hasText;
        infoFailed = other.infoFailed;
        infoLoaded = true;
    }
    if (!textLoaded && other.textLoaded) {
        text = other.text;
        textLoaded = true;
    }
    if (!annotationsLoaded && other.annotationsLoaded) {
        annotations = other.annotations;
        links = other.links;
        annotationsLoaded = true;
    }
}
