// SPDX-License-Identifier: GPL-3.0-or-later
#include "CThumbnailsView.h"

#include "AppSettings.h"
#include "BitmapMsg.h"
#include "CDIB.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "CommandIds.h"
#include "DevicePixels.h"
#include "ModalWatcher.h"
#include "SystemColors.h"
#include "TestSupport.h"
#include "ThreadCounter.h"
#include "ThumbnailLayout.h"
#include "ThumbnailWorker.h"
#include "WorkerResultEvent.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

/// The thumbnail renderer of the tests: records each call with the thread that made it, fails
/// chosen pages and can hold every render until opened. Shared with the workers, which may
/// outlive the test.
struct ThumbnailRecorder
{
    struct Call
    {
        int page;
        int rotate;
        Size size;
        // Groups the calls by worker, since the order of pages is only fixed within one thread.
        std::thread::id thread;
    };

    // Guards calls and held, which the test thread and the workers use at the same time.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Call> calls;
    // Tests fill this without taking the lock, so it has to be done before MakePane, while no
    // worker can be reading it.
    std::set<int> failing;
    bool held = false;

    void SetHeld(bool value)
    {
        {
            std::lock_guard guard(lock);
            held = value;
        }
        // Notified after the guard is gone, so that a woken render does not run straight into a
        // lock still held here.
        changed.notify_all();
    }
    // Returns a copy, so a test can walk through the calls while workers add more.
    std::vector<Call> Calls()
    {
        std::lock_guard guard(lock);
        return calls;
    }
    // Failed renders count too, because a call is recorded before its outcome is decided.
    int CallsOf(int page)
    {
        int n = 0;
        for (const Call& call : Calls())
            n += call.page == page ? 1 : 0;
        return n;
    }
    std::unique_ptr<CDIB> Render(int page, Size size, int rotate)
    {
        std::unique_lock guard(lock);
        // Recorded before the wait, so a test can see that a render has begun while it is still
        // held.
        calls.push_back({page, rotate, size, std::this_thread::get_id()});
        // The wait releases the lock while it sleeps. Without that, a second worker could not
        // record its call and SetHeld could never open the gate.
        changed.wait(guard, [this] { return !held; });
        if (failing.count(page))
            return {};
        auto dib = CDIB::Create(BitmapInfoHeader::Make(size.cx, size.cy, 24));
        // Fills whole rows by their stride, padding included, so no byte of the bitmap is left
        // unset.
        std::fill(dib->GetBits(), dib->GetBits() + dib->GetRowStride() * size.cy, 0x40);
        return dib;
    }
    static PageRenderFunction Function(const std::shared_ptr<ThumbnailRecorder>& recorder)
    {
        // The decoded page and the display settings are dropped here, so the outcome of a render
        // depends on the page number and the size alone. The lambda holds its own share of the
        // recorder.
        return [recorder](int page, const DecodedPage*, Size size, const DisplaySettings&, int,
                          int rotate) { return recorder->Render(page, size, rotate); };
    }
};

/// What the page view hears from the pane.
class ChosenRecorder : public Observer
{
public:
    void OnNotification(Observable*, const Message* message) override
    {
        if (message->code == NOTE_THUMBNAIL_CHOSEN)
            pages.push_back(static_cast<const PageMsg*>(message)->page);
    }
    std::vector<int> pages;
};

/// The five-page book (500 × 700 pixels: pictures of 78 × 110) in a page view and a
/// thumbnails pane that follow each other, as the document window wires them.
class ThumbnailsViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetAppSettings() = AppSettings();
        GetAppSettings().restoreView = false;
        // Off, so that only visible pages are rendered and the calls can be counted exactly. A
        // test that wants the others too turns it on before MakePane.
        GetAppSettings().genAllThumbs = false;
        m_document = std::make_unique<CDjVuDoc>();
        test::ModalWatcher watcher;
        ASSERT_TRUE(m_document->OnOpenDocument(test::FixturePath("book.djvu")));
        m_view = std::make_unique<CDjVuView>(m_document.get(), &m_application, nullptr);
        m_view->resize(400, 400);
        m_view->OnInitialUpdate();
    }
    void TearDown() override
    {
        // Held renders have to be let go first, or their threads would sleep on and the wait for
        // their end below would fail.
        m_recorder->SetHeld(false);
        DropPane();
        // The view was built on a bare pointer to the document, so it goes before the document
        // does.
        m_view.reset();
        m_document.reset();
        EXPECT_TRUE(WaitForThreadsEndedFor(30s));
    }

    void DropPane()
    {
        // The view keeps the pane as an observer and must forget it before it is destroyed, or its
        // next message would go to a dead object. With no pane this does nothing, so TearDown can
        // call it in any case.
        if (m_pane)
            m_view->RemoveObserver(m_pane.get());
        m_pane.reset();
    }
    /// The pane at size, shown unless hidden; ready with ready (the view announced itself).
    CThumbnailsView& MakePane(Size size, bool shown = true, bool ready = true)
    {
        // Replaces any earlier pane without taking it off the view's observers, so a test that
        // makes a second one calls DropPane first.
        m_pane = std::make_unique<CThumbnailsView>(m_document->GetSource(), &m_application);
        // Set before the pane is shown or told that the view is ready, so no page can go to
        // another renderer.
        m_pane->SetPageRenderer(ThumbnailRecorder::Function(m_recorder));
        m_pane->resize(size.cx, size.cy);
        if (shown)
            m_pane->show();
        m_pane->OnInitialUpdate();
        // The two observe each other: a click in the pane moves the view, and the view's answer
        // marks the current page in the pane. This has to be in place before the ready message
        // below, which the pane would otherwise miss.
        m_view->AddObserver(m_pane.get());
        m_pane->AddObserver(m_view.get());
        m_pane->AddObserver(&m_chosen);
        if (ready)
            m_view->Notify(DocumentMsg(NOTE_VIEW_READY, m_document.get()));
        return *m_pane;
    }
    bool WaitDone(const std::vector<int>& pages)
    {
        return test::WaitUntil(
            [&] {
                for (int page : pages) {
                    // A page that failed is done as well, so this alone does not mean that there
                    // is a picture.
                    if (!m_pane->GetEntry(page).done)
                        return false;
                }
                return true;
            },
            60s);
    }
    /// Lets every posted result arrive.
    void Settle()
    {
        // The condition is never met, so this takes the full 200 ms. Tests use it before they
        // check that something did not happen.
        test::WaitUntil([] { return false; }, 200ms);
    }

    Observable m_application;
    std::shared_ptr<ThumbnailRecorder> m_recorder = std::make_shared<ThumbnailRecorder>();
    ChosenRecorder m_chosen;
    std::unique_ptr<CDjVuDoc> m_document;
    std::unique_ptr<CDjVuView> m_view;
    std::unique_ptr<CThumbnailsView> m_pane;
};

TEST_F(ThumbnailsViewTest, VisiblePicturesFirstFromTheTopThenTheRestOutwards)
{
    GetAppSettings().genAllThumbs = true;
    // While renders are held, a worker can record just one call, so two calls mean that two
    // workers are running side by side.
    m_recorder->SetHeld(true);
    // One column, three rows visible: pages 0–2 in the foreground, 3 and 4 behind them.
    CThumbnailsView& pane = MakePane({130, 300});
    EXPECT_EQ(pane.GetColumns(), 1);
    ASSERT_TRUE(test::WaitUntil([&] { return m_recorder->Calls().size() == 2; }, 30s));
    m_recorder->SetHeld(false);
    ASSERT_TRUE(WaitDone({0, 1, 2, 3, 4}));

    std::map<std::thread::id, std::vector<int>> byWorker;
    for (const ThumbnailRecorder::Call& call : m_recorder->Calls())
        byWorker[call.thread].push_back(call.page);
    // A set, because it is not known which thread got which list. The order inside each list still
    // counts.
    std::set<std::vector<int>> orders;
    for (const auto& [thread, pages] : byWorker)
        orders.insert(pages);
    EXPECT_EQ(orders, (std::set<std::vector<int>>{{0, 1, 2}, {3, 4}}));

    const CThumbnailsView::Entry& entry = pane.GetEntry(0);
    ASSERT_TRUE(entry.picture);
    // The page is 500 by 700, so a height of 110 gives 110 × 500 / 700 = 78.57, which is cut to
    // 78.
    EXPECT_EQ(entry.image.Width(), 78);
    EXPECT_EQ(entry.image.Height(), 110);
}

TEST_F(ThumbnailsViewTest, NothingIsAskedForBeforeTheViewIsReadyOrWhileHidden)
{
    GetAppSettings().genAllThumbs = true;
    CThumbnailsView& pane = MakePane({130, 300}, true, false);
    Settle();
    // Being shown is not enough, even with all thumbnails wanted: the ready message has not been
    // sent.
    EXPECT_TRUE(m_recorder->Calls().empty());
    EXPECT_FALSE(pane.IsReady());

    DropPane();
    MakePane({130, 300}, false, true);
    // Scrolling a hidden pane must not start any renders either.
    m_pane->EnsureVisible(4);
    Settle();
    EXPECT_TRUE(m_recorder->Calls().empty());

    // Showing the pane has to start the work by itself, as the ready message came earlier and is
    // not repeated.
    m_pane->show();
    EXPECT_TRUE(WaitDone({0, 1, 2, 3, 4}));
}

TEST_F(ThumbnailsViewTest, AFailedPageKeepsItsOutlineAndIsAskedAgainOnlyAfterARotation)
{
    m_recorder->failing = {1};
    // High enough for all five rows, so every page is asked for although genAllThumbs is off.
    CThumbnailsView& pane = MakePane({130, 700});
    ASSERT_TRUE(WaitDone({0, 1, 2, 3, 4}));
    EXPECT_FALSE(pane.GetEntry(1).picture);
    // Without a picture the image rectangle is the whole box, which is what the outline follows.
    EXPECT_EQ(pane.GetEntry(1).image, pane.GetEntry(1).box);
    pane.UpdateVisiblePages();
    m_application.Notify(Message(NOTE_OPTIONS_CHANGED)); // the settings stay the same
    Settle();
    // Neither the update nor the options message may ask again for a page that is done, even one
    // that failed.
    EXPECT_EQ(m_recorder->CallsOf(1), 1);

    m_view->OnCommand(ID_ROTATE_LEFT);
    EXPECT_EQ(pane.GetRotation(), 1);
    // The rotation must have cleared the done marks by now, or this wait would end at once on the
    // old ones.
    ASSERT_TRUE(WaitDone({0, 1, 2, 3, 4}));
    EXPECT_EQ(m_recorder->CallsOf(1), 2);
}

TEST(ThumbnailsOnScalingScreens, PicturesAreMadeAtDevicePixelsAndTakeTheirLogicalPlace)
{
    // Qt reads QT_SCALE_FACTOR when the application starts, so each ratio needs a process of its
    // own.
    for (const char* ratio : {"2", "1.5"}) {
        EXPECT_TRUE(test::RunChildTest(
            QStringLiteral("ThumbnailsViewTest.DISABLED_AtTheScreensDevicePixelRatio"),
            {{QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(ratio)}}))
            << ratio;
    }
}

// A child process whose screens scale the interface by QT_SCALE_FACTOR.
TEST_F(ThumbnailsViewTest, DISABLED_AtTheScreensDevicePixelRatio)
{
    const double ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    // Without the variable the ratio is 0 and the test stops here instead of passing at a scale of
    // 1.
    ASSERT_GT(ratio, 1.0);
    CThumbnailsView& pane = MakePane({130, 300});
    ASSERT_DOUBLE_EQ(pane.devicePixelRatioF(), ratio);
    ASSERT_TRUE(WaitDone({0, 1, 2}));
    // The expected size comes from fitting the page into the box already enlarged to device
    // pixels. Enlarging the finished 78 by 110 could differ by the fractions cut off.
    const Size fitted =
        ThumbnailWorker::FitThumbnail(500, 700, 0, DeviceSize(kThumbnailBox, ratio));
    ASSERT_FALSE(m_recorder->Calls().empty());
    for (const ThumbnailRecorder::Call& call : m_recorder->Calls()) {
        EXPECT_EQ(call.size.cx, fitted.cx);
        EXPECT_EQ(call.size.cy, fitted.cy);
    }
    // The same place as at one device pixel a pixel.
    EXPECT_EQ(pane.GetEntry(0).image.Width(), 78);
    EXPECT_EQ(pane.GetEntry(0).image.Height(), 110);
}

TEST_F(ThumbnailsViewTest, RotationMakesOnlyTheVisiblePicturesAgain)
{
    CThumbnailsView& pane = MakePane({130, 300});
    ASSERT_TRUE(WaitDone({0, 1, 2}));
    EXPECT_EQ(m_recorder->Calls().size(), 3u);

    m_view->OnCommand(ID_ROTATE_LEFT);
    ASSERT_TRUE(WaitDone({0, 1, 2}));
    // Leaves time for renders of hidden pages to turn up, which would then spoil the list below.
    Settle();
    std::vector<int> rotated;
    for (const ThumbnailRecorder::Call& call : m_recorder->Calls()) {
        if (call.rotate == 1)
            rotated.push_back(call.page);
    }
    EXPECT_EQ(rotated, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(pane.GetEntry(3).done);
    // A quarter turn lays the page on its side.
    EXPECT_EQ(pane.GetEntry(0).image.Width(), 100);
    EXPECT_EQ(pane.GetEntry(0).image.Height(), 71);
}

TEST_F(ThumbnailsViewTest, OnlyAPictureOfTheCurrentRotationAndSettingsIsTakenIn)
{
    m_recorder->SetHeld(true);
    CThumbnailsView& pane = MakePane({130, 300});
    DisplaySettings settings = GetAppSettings().displaySettings;
    DisplaySettings brighter = settings;
    brighter.adjust = true;
    brighter.brightness = 20;
    struct Case
    {
        int rotate;
        DisplaySettings settings;
        bool taken;
    };
    // The picture that is taken comes last, because it marks the page as done and would hide a
    // wrong acceptance after it.
    const Case cases[] = {{1, settings, false}, {0, brighter, false}, {0, settings, true}};
    for (const Case& c : cases) {
        auto bitmap = CDIB::Create(BitmapInfoHeader::Make(78, 110, 24));
        // Page 4 is out of sight and the pane's own renders are held, so only these events can
        // change its entry. sendEvent returns after delivery, so the checks need no wait.
        WorkerResultEvent event(kThumbnailBitmapEvent, 4, std::move(bitmap), c.rotate, c.settings);
        QApplication::sendEvent(&pane, &event);
        EXPECT_EQ(pane.GetEntry(4).done, c.taken) << c.rotate;
        EXPECT_EQ(pane.GetEntry(4).picture != nullptr, c.taken) << c.rotate;
    }
}

TEST_F(ThumbnailsViewTest, ResizingKeepsTheTopPictureInItsPlace)
{
    CThumbnailsView& pane = MakePane({130, 150});
    // A copy, since the resize lays out the entries again.
    const Rect box = pane.GetEntry(2).box;
    pane.ScrollToPosition({0, box.top + 10});
    pane.resize(250, 150);
    ASSERT_EQ(pane.GetColumns(), 2);
    // With two columns page 2 moves up from the third row to the second. The scroll position
    // follows it and keeps the 10 pixels by which its box was cut off.
    EXPECT_EQ(pane.GetScrollPosition().y, pane.GetEntry(2).box.top + 10);
    EXPECT_EQ(pane.GetScrollPosition().x, 0);
}

TEST_F(ThumbnailsViewTest, ArrowKeysStopAtTheEdgesOfTheGrid)
{
    CThumbnailsView& pane = MakePane({250, 600});
    ASSERT_EQ(pane.GetColumns(), 2); // rows 0 1 / 2 3 / 4
    struct Case
    {
        int from;
        Qt::Key key;
        int to;
    };
    // clang-format off
    const Case cases[] = {
        {-1, Qt::Key_Left, 4}, {-1, Qt::Key_Up, 4}, {-1, Qt::Key_Right, 0}, {-1, Qt::Key_Down, 0},
        {0, Qt::Key_Left, 0}, {4, Qt::Key_Right, 4}, {1, Qt::Key_Left, 0}, {3, Qt::Key_Right, 4},
        {1, Qt::Key_Up, 1}, {3, Qt::Key_Up, 1}, {2, Qt::Key_Down, 4}, {3, Qt::Key_Down, 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Page -1 stands for no selection; from there Left and Up enter at the last page, Right
        // and Down at the first.
        pane.SelectPage(c.from);
        QTest::keyClick(&pane, c.key);
        // Up and Down step by the 2 columns: 2 goes to 4, but 3 would go to 5, which does not
        // exist, so it stays. Left and Right step by one and cross rows, as from 3 to 4.
        EXPECT_EQ(pane.GetSelectedPage(), c.to) << c.from << " key " << c.key;
    }
    EXPECT_TRUE(m_chosen.pages.empty());
    pane.SelectPage(3);
    QTest::keyClick(&pane, Qt::Key_Return);
    QTest::keyClick(&pane, Qt::Key_Space);
    // Both keys report the page, the second time as well, although it is selected already.
    EXPECT_EQ(m_chosen.pages, (std::vector<int>{3, 3}));
}

TEST_F(ThumbnailsViewTest, AClickOnAPictureGoesThereAndOneOnTheMarginOnlyClearsTheSelection)
{
    CThumbnailsView& pane = MakePane({250, 600});
    const CThumbnailsView::Entry& entry = pane.GetEntry(3);
    // The entry's rectangles serve directly as viewport points, which holds only because the pane
    // is not scrolled. The right button selects without choosing.
    QTest::mouseClick(pane.viewport(), Qt::RightButton, {},
                      QPoint(entry.box.left + 50, entry.box.top + 50));
    EXPECT_EQ(pane.GetSelectedPage(), 3);
    EXPECT_TRUE(m_chosen.pages.empty());

    // One pixel inside the corner of the cell lies on the margin around the box, so the click hits
    // no picture.
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {},
                      QPoint(entry.cell.left + 1, entry.cell.top + 1));
    EXPECT_EQ(pane.GetSelectedPage(), -1);
    EXPECT_TRUE(m_chosen.pages.empty());
    EXPECT_EQ(m_view->GetCurrentPage(), 0);

    const Rect label = entry.label;
    // The label belongs to its picture, so a click there chooses the page too.
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, QPoint(label.left + 2, label.top + 2));
    EXPECT_EQ(pane.GetSelectedPage(), 3);
    EXPECT_EQ(m_chosen.pages, (std::vector<int>{3}));
    // The view went there and told the pane, which marks the page as current.
    EXPECT_EQ(m_view->GetCurrentPage(), 3);
    EXPECT_EQ(pane.GetCurrentPage(), 3);
}

TEST_F(ThumbnailsViewTest, SelectionAndCurrentPageArePaintedInTheirColours)
{
    CThumbnailsView& pane = MakePane({250, 600});
    ASSERT_TRUE(WaitDone({0, 1, 2, 3, 4}));
    m_view->GoToPage(1);
    ASSERT_EQ(pane.GetCurrentPage(), 1);
    // The selected page differs from the current one, so the frame colours and the plate colour
    // are tested apart.
    pane.SelectPage(2);
    pane.clearFocus();
    ASSERT_FALSE(pane.hasFocus());
    const auto pixel = [&](int x, int y) {
        // Grabs the viewport anew for each pixel, so a change of focus is seen. The mask drops the
        // alpha byte and leaves red, green and blue to compare.
        return pane.viewport()->grab().toImage().pixelColor(x, y).rgb() & 0xFFFFFF;
    };
    const auto colour = [](SystemColor c) { return GetSystemQColor(c).rgb() & 0xFFFFFF; };
    const Rect image = pane.GetEntry(2).image;
    const int y = image.top + 20;

    // Without the focus: the frame line, then the button-face selection.
    EXPECT_EQ(pixel(image.left - 1, y), colour(SystemColor::WindowFrame));
    EXPECT_EQ(pixel(image.left - 2, y), colour(SystemColor::ButtonFace));
    EXPECT_EQ(pixel(image.left - 4, y), colour(SystemColor::ButtonFace));
    EXPECT_EQ(pixel(image.left - 5, y), colour(SystemColor::Window));
    // The shadow on the right of an unselected picture.
    const Rect other = pane.GetEntry(3).image;
    EXPECT_EQ(pixel(other.right + 1, other.top + 20), colour(SystemColor::ButtonShadow));

    pane.setFocus();
    ASSERT_TRUE(test::WaitUntil([&] { return pane.hasFocus(); }, 5s));
    // With the focus the highlight takes all four pixels beside the picture, including the first,
    // which held the frame line before.
    for (int d = 1; d <= 4; ++d)
        EXPECT_EQ(pixel(image.left - d, y), colour(SystemColor::Highlight)) << d;
    EXPECT_EQ(pixel(image.left - 5, y), colour(SystemColor::Window));

    // The current page's plate is filled with the highlight colour, the others are not.
    const Rect current = pane.GetEntry(1).label;
    EXPECT_EQ(pixel(current.left + 2, current.top + 2), colour(SystemColor::Highlight));
    const Rect plain = pane.GetEntry(4).label;
    EXPECT_EQ(pixel(plain.left + 2, plain.top + 2), colour(SystemColor::Window));
    EXPECT_EQ(pixel(plain.left, plain.top + 2), colour(SystemColor::WindowFrame));
}

} // namespace

namespace {

TEST_F(ThumbnailsViewTest, WhileFullScreenShowsThePaneAsksForNothing)
{
    CThumbnailsView& pane = MakePane({130, 300}, true, false);
    pane.PauseWorkers();
    // The ready message arrives while the pane is paused, so it must be remembered without
    // starting any work.
    m_view->Notify(DocumentMsg(NOTE_VIEW_READY, m_document.get()));
    pane.EnsureVisible(4);
    Settle();
    EXPECT_TRUE(m_recorder->Calls().empty());

    pane.ResumeWorkers();
    // The work begins with what is visible at the time of resuming. Scrolling to page 4 has put
    // pages 2 to 4 in view, so the three at the top are not what is awaited.
    EXPECT_TRUE(WaitDone({2, 3, 4}));
}

} // namespace
