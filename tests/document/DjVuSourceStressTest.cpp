// SPDX-License-Identifier: GPL-3.0-or-later
// Several threads decoding, rendering and querying the same pages of one document at once:
// pages with shared dictionaries (the English DjVuLibre book) and with shared annotations
// (the Russian one). Every decode must succeed and every answer must equal the one a single
// thread gets.
#include "DecodedPage.h"
#include "DjVuSource.h"
#include "DocumentFile.h"
#include "LibraryDocument.h"
#include "RefCount.h"
#include "TestSupport.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <libdjvu/ddjvuapi.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The walk below steps by kPages - 1 in odd threads. That number has no common factor with kPages,
// so each pass still reaches each page once, whatever count is set here.
constexpr int kPages = 6;  // the first pages of the book, all with text
constexpr int kRounds = 2; // passes of each thread over those pages

/// Draws a small picture of the page, as a thumbnail worker would, from several threads at once.
bool RenderSmall(const DecodedPage& page)
{
    ddjvu_format_t* format = ddjvu_format_create(DDJVU_FORMAT_BGR24, 0, nullptr);
    ddjvu_format_set_row_order(format, 1);
    // Integer division rounds down: a page of 2550 by 3300 pixels becomes 159 by 206.
    ddjvu_rect_t pageRect{0, 0, static_cast<unsigned>(page.Width() / 16),
                          static_cast<unsigned>(page.Height() / 16)};
    const ddjvu_rect_t renderRect = pageRect;
    // Three bytes per pixel, rounded up to a multiple of four: 159 pixels need 477 bytes and get
    // 480, while 160 pixels need exactly 480. The renderer is given the same row size, so the
    // buffer and its stride must change together.
    const unsigned long rowSize = (pageRect.w * 3 + 3) & ~3u;
    std::vector<char> pixels(rowSize * pageRect.h);
    // The page and render rectangles are equal, so the whole reduced page is drawn. The library
    // returns zero when it has no image to draw.
    const int result = ddjvu_page_render(page.Handle(), DDJVU_RENDER_COLOR, &pageRect, &renderRect,
                                         format, rowSize, pixels.data());
    ddjvu_format_release(format);
    return result != 0;
}

// Worker threads only increment these, and the main thread reads them after joining. The decodes
// field counts attempts, failed ones included.
struct Counters
{
    std::atomic<int> decodes{0};
    std::atomic<int> failedDecodes{0};
    std::atomic<int> failedRenders{0};
    std::atomic<int> queries{0};
    std::atomic<int> wrongTexts{0};
    std::atomic<int> wrongAnnotations{0};
    std::atomic<int> missingSharedAnnotations{0};
};

class SourceStress : public ::testing::TestWithParam<const char*>
{
};

TEST_P(SourceStress, ParallelDecodesAndQueriesAgreeWithOneThread)
{
    const QString path = test::RealDocumentPath(QString::fromLatin1(GetParam()));
    if (path.isEmpty())
        GTEST_SKIP() << GetParam() << " is not installed";
    // The source and the library document are separate objects over one file, so both decoding
    // paths are exercised side by side.
    RefPtr<DjVuSource> source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(path));
    ASSERT_TRUE(source);
    std::optional<DocumentFile> file = DocumentFile::Open(path);
    ASSERT_TRUE(file);
    std::shared_ptr<LibraryDocument> document =
        LibraryDocument::Open(path, std::make_shared<const DocumentFile>(std::move(*file)));
    ASSERT_TRUE(document);
    ASSERT_GE(document->PageCount(), kPages);

    // What one thread gets, to compare with.
    std::vector<SExpr> texts;
    std::vector<SExpr> annotations;
    for (int page = 0; page < kPages; ++page) {
        // A missing answer becomes nil here, which the assertion below rejects for text. For
        // annotations nil is a valid expectation, but in the threads a missing answer still counts
        // as wrong.
        texts.push_back(document->PageText(page, false).value_or(SExpr()));
        annotations.push_back(document->PageAnnotations(page).value_or(SExpr()));
        ASSERT_FALSE(texts.back().IsNil()) << page;
    }
    // Pages that include shared annotations start with them.
    const bool shared = !annotations.front().IsNil();
    // One flag stands for all the pages later, so the pages have to agree with the first one.
    for (const SExpr& a : annotations)
        EXPECT_EQ(!a.IsNil(), shared);

    // The lower bound also covers a hardware count of zero, which the standard allows when it is
    // unknown. Two cores give 4 threads, 64 give 8.
    const int threadCount =
        static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 4u, 8u));
    Counters counters;
    // Holds the threads back until the last has started, so that their first requests collide.
    std::latch start(threadCount);
    std::vector<std::thread> threads;
    struct Owner : Observer
    {
        void OnNotification(Observable*, const Message*) override {}
    };
    // Sized before any thread starts and never resized, because the source is handed the addresses
    // of these elements.
    std::vector<Owner> owners(static_cast<std::size_t>(threadCount));
    for (int t = 0; t < threadCount; ++t) {
        // The index is captured by value since the loop goes on changing it; the rest is shared by
        // reference and outlives the join.
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) {
                // Thread 2 visits 2, 3, 4, 5, 0, 1 and thread 1 visits 1, 0, 5, 4, 3, 2.
                for (int i = 0; i < kPages; ++i) {
                    // Threads walk the pages in different orders, so they meet on all of them.
                    const int page = (i * (t % 2 == 0 ? 1 : kPages - 1) + t) % kPages;
                    // Mixes requests that hold the image with ones that do not: thread 0 is an
                    // owner in round 0, thread 2 in round 1, thread 1 in neither.
                    Observer* owner =
                        (t + round) % 3 == 0 ? &owners[static_cast<std::size_t>(t)] : nullptr;

                    std::shared_ptr<DecodedPage> sharedPage = source->GetPage(page, owner);
                    ++counters.decodes;
                    if (!sharedPage)
                        ++counters.failedDecodes;
                    else if (!RenderSmall(*sharedPage))
                        ++counters.failedRenders;

                    std::shared_ptr<DecodedPage> own = document->DecodePage(page);
                    ++counters.decodes;
                    if (!own)
                        ++counters.failedDecodes;

                    const std::optional<SExpr> text = document->PageText(page, false);
                    const std::optional<SExpr> anno = document->PageAnnotations(page);
                    counters.queries += 2;
                    if (!text || !(*text == texts[static_cast<std::size_t>(page)]))
                        ++counters.wrongTexts;
                    if (!anno || !(*anno == annotations[static_cast<std::size_t>(page)]))
                        ++counters.wrongAnnotations;
                    if (shared && (!anno || anno->IsNil()))
                        ++counters.missingSharedAnnotations;
                    // The result is dropped; the call makes record loading compete with the
                    // decodes, and the records are checked after the join.
                    source->GetPageInfo(page, true, true);
                }
            }
            // Dropping a hold the thread never had does nothing, so each thread can release all
            // pages without tracking which it owned.
            for (int page = 0; page < kPages; ++page)
                source->DropPageHold(page, &owners[static_cast<std::size_t>(t)]);
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // Two decodes per step: 4 threads, 2 rounds and 6 pages make 96, and 8 threads make 192.
    EXPECT_EQ(counters.decodes.load(), threadCount * kRounds * kPages * 2);
    EXPECT_EQ(counters.failedDecodes.load(), 0);
    EXPECT_EQ(counters.failedRenders.load(), 0);
    EXPECT_EQ(counters.wrongTexts.load(), 0);
    EXPECT_EQ(counters.wrongAnnotations.load(), 0);
    EXPECT_EQ(counters.missingSharedAnnotations.load(), 0);
    RecordProperty("decodes", counters.decodes.load());
    RecordProperty("queries", counters.queries.load());

    // The records gathered meanwhile are the single-thread ones.
    for (int page = 0; page < kPages; ++page) {
        const PageRecord info = source->GetPageInfo(page, true, true);
        EXPECT_TRUE(info.textLoaded);
        // The flag stays false for pages without annotations, even though they were asked for.
        EXPECT_EQ(info.annotationsLoaded, shared);
        for (const auto& owner : owners)
            EXPECT_FALSE(source->HoldsDecodedPage(page, &owner));
    }
}

INSTANTIATE_TEST_SUITE_P(RealDocuments, SourceStress,
                         ::testing::Values("djvulibre-book-en.djvu", "djvulibre-book-ru.djvu"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may not contain the hyphens and dots of the file names,
                             // so the index picks a name. The order must match the values above.
                             return std::string(info.index == 0 ? "SharedDictionaries"
                                                                : "SharedAnnotations");
                         });

} // namespace
