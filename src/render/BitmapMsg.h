// SPDX-License-Identifier: GPL-3.0-or-later
// The notification record that carries a page bitmap or a thumbnail from a worker.
#pragma once

#include "CDIB.h"
#include "DisplaySettings.h"
#include "Notification.h"

#include <memory>
#include <utility>

/// NOTE_PAGE_BITMAP, NOTE_THUMBNAIL_BITMAP: a page and its bitmap (none when the page could not
/// be made). Observers get the record as a const message and take the bitmap out of it
/// (std::move(message.dib)); a bitmap nobody takes is deleted with the record. The bitmap
/// carries the rotation, settings and display mode of the job that made it, so that the
/// receiver can tell one made for an earlier rotation, earlier settings or another mode.
struct BitmapMsg : Message
{
    BitmapMsg(std::uint32_t c, int p, std::unique_ptr<CDIB> d, int r = 0,
              const DisplaySettings& s = {}, int m = Color)
        : Message(c), page(p), dib(std::move(d)), rotate(r), settings(s), displayMode(m)
    {
    }
    int page;
    mutable std::unique_ptr<CDIB> dib;
    int rotate;               // quarter turns of the job
    DisplaySettings settings; // of the job
    int displayMode;          // of the job
};
