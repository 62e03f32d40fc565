// SPDX-License-Identifier: GPL-3.0-or-later
// A worker's result on its way to the receiving window's thread.
#pragma once

#include "AppEvents.h"
#include "CDIB.h"
#include "DisplaySettings.h"

#include <QEvent>
#include <memory>

class QObject;
struct Message;

/// A page-ready, page-bitmap or thumbnail-bitmap result posted from a worker thread to a
/// window's thread (kPageReadyEvent, kPageBitmapEvent, kThumbnailBitmapEvent). The event owns
/// the bitmap until the receiver takes it, so a bitmap that can no longer be delivered (its
/// receiver was destroyed first, or the application ended with the event still queued) is
/// freed with the event. Receivers recognise the event with FromEvent.
class WorkerResultEvent : public QEvent
{
public:
    WorkerResultEvent(QEvent::Type type, int page, std::unique_ptr<CDIB> bitmap, int rotate = 0,
                      const DisplaySettings& settings = {}, int displayMode = Color, int count = 1);
    ~WorkerResultEvent() override;

    /// event as a worker result, or none when it is another event. Receivers call it first in
    /// their event handler, before they look at the event in any other way.
    static WorkerResultEvent* FromEvent(QEvent* event);

    int GetPage() const { return m_page; }
    /// The pages from GetPage on that a page-ready result is about (PageMsg::count).
    int GetCount() const { return m_count; }
    /// The bitmap, or none when the page could not be made or the result carries none.
    const CDIB* GetBitmap() const { return m_bitmap.get(); }
    /// Hands the bitmap over to the receiver.
    std::unique_ptr<CDIB> TakeBitmap() { return std::move(m_bitmap); }
    /// The rotation, display settings and display mode of the job that made a bitmap.
    int GetRotation() const { return m_rotate; }
    const DisplaySettings& GetSettings() const { return m_settings; }
    int GetDisplayMode() const { return m_displayMode; }

    /// Posts a worker's notification (NOTE_PAGE_READY, NOTE_PAGE_BITMAP or
    /// NOTE_THUMBNAIL_BITMAP) to receiver as its event; the event takes the bitmap out of a
    /// bitmap notification. false, with nothing taken, for any other code. Called on the
    /// worker thread from the receiver's OnNotification; receiver must outlive the call (its
    /// owner stops the worker before destroying it).
    static bool Post(QObject* receiver, const Message& message);

private:
    /// Makes the handover of everything the worker did before posting visible to the
    /// receiving thread, for the thread sanitizer too (see the implementation).
    static void Received();

    int m_page;
    int m_count;
    std::unique_ptr<CDIB> m_bitmap;
    int m_rotate;
    DisplaySettings m_settings;
    int m_displayMode;
};
