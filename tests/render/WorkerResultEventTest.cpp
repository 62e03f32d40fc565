// SPDX-License-Identifier: GPL-3.0-or-later
// Worker results forwarded to a receiver's thread as posted events that own their bitmaps:
// what a page view or the thumbnails view does with its worker's notifications.
#include "WorkerResultEvent.h"

#include "BitmapMsg.h"
#include "DjVuSource.h"
#include "RefCount.h"
#include "RenderWorker.h"
#include "TestSupport.h"
#include "ThumbnailWorker.h"
#include "WorkerTestSupport.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

using test::CountedDIB;

using Receiver = test::ResultReceiver;
using test::Received;

// Runs both kinds of worker against one receiver and expects three results: a page-ready note for
// the decode job, a page bitmap and a thumbnail.
TEST(WorkerResultEvent, WorkerResultsArriveOnTheReceiversThreadWithTheirBitmaps)
{
    RefPtr<DjVuSource> source =
        RefPtr<DjVuSource>::Adopt(DjVuSource::Open(test::FixturePath(QStringLiteral("book.djvu"))));
    ASSERT_TRUE(source);
    Receiver receiver;
    auto* render = new RenderWorker(source.get(), &receiver);
    auto* thumbnails = new ThumbnailWorker(source.get(), &receiver, false);
    // Pausing first gets both jobs queued before the worker starts on either.
    render->Pause();
    render->AddDecodeJob(1);
    render->AddRenderJob(0, 0, {50, 70}, {}, Color);
    render->Resume();
    thumbnails->AddJob(2, 0, {});
    // The wait pumps this thread's events, without which the posted results would never reach the
    // receiver's handler.
    ASSERT_TRUE(test::WaitForWorkers([&receiver] { return receiver.received.size() == 3; }));
    // The workers were given the receiver's plain address, so they are stopped while it still
    // exists. They delete themselves, so the pointers must not be used afterwards.
    render->Stop();
    thumbnails->Stop();

    int bitmaps = 0;
    // Two threads deliver independently, so results are told apart by type, not by position.
    for (const Received& r : receiver.received) {
        EXPECT_TRUE(r.onOwnThread);
        if (r.type == kPageReadyEvent) {
            EXPECT_EQ(r.page, 1);
            EXPECT_FALSE(r.bitmap);
        } else if (r.type == kPageBitmapEvent) {
            EXPECT_EQ(r.page, 0);
            ASSERT_TRUE(r.bitmap);
            EXPECT_EQ(r.bitmap->GetWidth(), 50);
            ++bitmaps;
        } else {
            EXPECT_EQ(r.type, kThumbnailBitmapEvent);
            EXPECT_EQ(r.page, 2);
            ASSERT_TRUE(r.bitmap);
            EXPECT_EQ(r.bitmap->GetHeight(), 110);
            ++bitmaps;
        }
    }
    // With three results in all, two bitmaps leave exactly one page-ready event.
    EXPECT_EQ(bitmaps, 2);
}

TEST(WorkerResultEvent, BitmapsOfAReceiverDestroyedBeforeDeliveryAreFreed)
{
    auto receiver = std::make_unique<Receiver>();
    // Results posted from another thread that the receiver's thread never gets to handle.
    std::thread worker([&receiver] {
        for (int page = 0; page < 3; ++page) {
            // Pages 0 and 2 go as thumbnails and page 1 as a page bitmap, so both kinds are
            // covered. The message dies with each pass, so only the posted event can keep the
            // bitmap alive.
            const BitmapMsg message(page % 2 ? NOTE_PAGE_BITMAP : NOTE_THUMBNAIL_BITMAP, page,
                                    std::make_unique<CountedDIB>(Size{8, 8}, page));
            receiver->OnNotification(nullptr, &message);
        }
    });
    worker.join();
    EXPECT_EQ(CountedDIB::Live(), 3);
    // Destroying a QObject removes the events still posted to it, and deleting those events must
    // free their bitmaps.
    receiver.reset();
    EXPECT_EQ(CountedDIB::Live(), 0);
    QCoreApplication::processEvents();
}

TEST(WorkerResultEvent, OtherNotificationsAreNotPosted)
{
    Receiver receiver;
    const BitmapMsg unknown(NOTE_PAGE_CHANGED, 3, std::make_unique<CountedDIB>(Size{8, 8}, 0));
    EXPECT_FALSE(WorkerResultEvent::Post(&receiver, unknown));
    // Gives an event posted despite the false result the chance to arrive and be noticed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(receiver.received.empty());
    // Not taken: it is still the message's.
    EXPECT_TRUE(unknown.dib);
    EXPECT_EQ(CountedDIB::Live(), 1);
}

} // namespace
