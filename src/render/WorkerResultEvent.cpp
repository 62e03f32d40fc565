// SPDX-License-Identifier: GPL-3.0-or-later
// A worker's result on its way to the receiving window's thread.
#include "WorkerResultEvent.h"

#include "BitmapMsg.h"

#include <QCoreApplication>
#include <atomic>

namespace {

// Qt's event queue hands a posted event to the receiving thread under a lock of its own, and
// everything the worker wrote before posting (the event, the bitmap's pixels) is safely seen
// there. The thread sanitizer cannot see that lock, since Qt is not built with it, and would
// report every such read. Each event therefore also passes through this counter: raised with
// release order by the posting thread, read with acquire order by the thread that receives or
// deletes the event, which the sanitizer does see. It costs one atomic operation per result.
std::atomic<unsigned> g_handovers{0};

} // namespace

WorkerResultEvent::WorkerResultEvent(QEvent::Type type, int page, std::unique_ptr<CDIB> bitmap,
                                     int rotate, const DisplaySettings& settings, int displayMode,
                                     int count)
    : QEvent(type), m_page(page), m_count(count), m_bitmap(std::move(bitmap)), m_rotate(rotate),
      m_settings(settings), m_displayMode(displayMode)
{
    g_handovers.fetch_add(1, std::memory_order_acq_rel);
}

// On the receiving thread, or on whichever thread drops the event undelivered.
WorkerResultEvent::~WorkerResultEvent()
{
    Received();
}

void WorkerResultEvent::Received()
{
    g_handovers.load(std::memory_order_acquire);
}

WorkerResultEvent* WorkerResultEvent::FromEvent(QEvent* event)
{
    Received();
    const QEvent::Type type = event->type();
    if (type != kPageReadyEvent && type != kPageBitmapEvent && type != kThumbnailBitmapEvent)
        return nullptr;
    return static_cast<WorkerResultEvent*>(event);
}

bool WorkerResultEvent::Post(QObject* receiver, const Message& message)
{
    QEvent::Type type = QEvent::None;
    int page = -1;
    int count = 1;
    std::unique_ptr<CDIB> bitmap;
    int rotate = 0;
    DisplaySettings settings;
    int displayMode = Color;
    switch (message.code) {
    case NOTE_PAGE_READY:
        type = kPageReadyEvent;
        page = static_cast<const PageMsg&>(message).page;
        count = static_cast<const PageMsg&>(message).count;
        break;
    case NOTE_PAGE_BITMAP:
    case NOTE_THUMBNAIL_BITMAP: {
        const auto& bitmapMessage = static_cast<const BitmapMsg&>(message);
        type = message.code == NOTE_PAGE_BITMAP ? kPageBitmapEvent : kThumbnailBitmapEvent;
        page = bitmapMessage.page;
        bitmap = std::move(bitmapMessage.dib);
        rotate = bitmapMessage.rotate;
        settings = bitmapMessage.settings;
        displayMode = bitmapMessage.displayMode;
        break;
    }
    default:
        return false;
    }
    // The event queue takes the event (and with it the bitmap), also when it is never
    // delivered.
    QCoreApplication::postEvent(
        receiver,
        new WorkerResultEvent(type, page, std::move(bitmap), rotate, settings, displayMode, count));
    return true;
}
