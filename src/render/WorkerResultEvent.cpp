// SPDX-License-Identifier: GPL-3.0-or-later
// A worker's result on its way to the receiving window's thread.
#include "WorkerResultEvent.h"

#include "Notification.h"

#include <QCoreApplication>

WorkerResultEvent::WorkerResultEvent(QEvent::Type type, int page, std::unique_ptr<CDIB> bitmap)
    : QEvent(type), m_page(page), m_bitmap(std::move(bitmap))
{
}

WorkerResultEvent::~WorkerResultEvent() = default;

bool WorkerResultEvent::Post(QObject* receiver, const Message& message)
{
    QEvent::Type type = QEvent::None;
    int page = -1;
    std::unique_ptr<CDIB> bitmap;
    switch (message.code) {
    case NOTE_PAGE_READY:
        type = kPageReadyEvent;
        page = static_cast<const PageMsg&>(message).page;
        break;
    case NOTE_PAGE_BITMAP:
    case NOTE_THUMBNAIL_BITMAP: {
        const auto& bitmapMessage = static_cast<const BitmapMsg&>(message);
        type = message.code == NOTE_PAGE_BITMAP ? kPageBitmapEvent : kThumbnailBitmapEvent;
        page = bitmapMessage.page;
        bitmap.reset(bitmapMessage.dib);
        break;
    }
    default:
        return false;
    }
    // The event queue takes the event (and with it the bitmap), also when it is never
    // delivered.
    QCoreApplication::postEvent(receiver, new WorkerResultEvent(type, page, std::move(bitmap)));
    return true;
}
